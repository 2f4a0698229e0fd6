// Drawing and dragging of the letterhead zone canvas.
#include "settings/views/LetterheadZoneCanvas.h"

#include "pdf/settings/LetterheadZoneRules.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Together with the page height this gives the proportions that pageRect() and heightForWidth()
// both keep; they must use the same pair, or the page would no longer fill the height the layout
// grants it.
constexpr double pageWidthMM = 210;
constexpr double pageHeightMM = LetterheadZoneRules::pageHeightMM;

// The address window of a DIN 5008 letter, in millimetres from the page's top-left corner.
constexpr QRectF addressWindowMM(20, 45, 85, 45);

} // namespace

LetterheadZoneCanvas::LetterheadZoneCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("letterheadZoneCanvas"));
    setMaximumWidth(int(maximumWidth));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without tracking, move events would come only while a button is held, and the cursor could
    // not change when the pointer merely passes over a handle.
    setMouseTracking(true);
}

// Leaves the press and drag state alone, so new content may arrive in the middle of a drag. The
// canvas never changes the zone values itself: it reports drags by signal and draws whatever
// content it is given next.
void LetterheadZoneCanvas::setContent(const Content& content)
{
    m_content = content;
    update();
}

QRectF LetterheadZoneCanvas::pageRect() const
{
    // The last bound is the width at which the page just fits the height: a widget 400 wide and
    // 297 high gets a page 210 wide. The page sits at the top left, so page and widget coordinates
    // share their origin.
    const double width = std::min({ double(this->width()), maximumWidth, height() * pageWidthMM / pageHeightMM });
    return QRectF(0, 0, width, width * pageHeightMM / pageWidthMM);
}

double LetterheadZoneCanvas::scale() const
{
    // Points per millimetre; at the full 420 points the A4 page is 594 high and the scale is 2. A
    // widget without height gives 0, so callers must check before dividing by it.
    return pageRect().height() / pageHeightMM;
}

double LetterheadZoneCanvas::topLineY() const
{
    return scale() * m_content.topMM;
}

double LetterheadZoneCanvas::bottomLineY() const
{
    // The bottom value counts upwards from the lower page edge: 33.5 mm at scale 2 on a page 594
    // high puts the line at 527.
    return pageRect().height() - scale() * m_content.bottomMM;
}

QRectF LetterheadZoneCanvas::handleRect(Handle handle) const
{
    const double line = handle == Handle::top ? topLineY() : bottomLineY();
    // The band is centred on the line and is much taller than the line drawn, which makes it easy
    // to grab: a line at 186 takes presses from 174 to 198.
    return QRectF(0, line - handleHeight / 2, pageRect().width(), handleHeight);
}

int LetterheadZoneCanvas::heightForWidth(int width) const
{
    // Rounded up, because a height cut short would make pageRect() narrow the page: 200 wide needs
    // 282.86, so 283.
    return int(std::ceil(std::min(double(width), maximumWidth) * pageHeightMM / pageWidthMM));
}

QSize LetterheadZoneCanvas::sizeHint() const
{
    return QSize(int(maximumWidth), heightForWidth(int(maximumWidth)));
}

QSize LetterheadZoneCanvas::minimumSizeHint() const
{
    return QSize(200, heightForWidth(200));
}

void LetterheadZoneCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page = pageRect();
    const double s = scale();
    const QColor secondary = DesignTokens::secondary();
    const QColor accent = DesignTokens::accent();

    QPainterPath clip;
    clip.addRoundedRect(page, 6, 6);
    // Picture, zones, window and handles are clipped to the rounded page; the border is drawn
    // after the restore, on top of them.
    painter.save();
    painter.setClipPath(clip);
    // A null image counts as no picture, and the page is then drawn as a lightly tinted blank
    // sheet.
    if (m_content.picture && !m_content.picture->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(page, *m_content.picture);
    } else {
        painter.fillRect(page, Qt::white);
        painter.fillRect(page, DesignTokens::withOpacity(secondary, 0.06));
    }
    const QColor zone = DesignTokens::withOpacity(accent, 0.10);
    // The lower limit of 0 keeps a line above the page from producing a rectangle of negative
    // height.
    painter.fillRect(QRectF(0, 0, page.width(), std::max(0.0, topLineY())), zone);
    const double bottomY = bottomLineY();
    painter.fillRect(QRectF(0, bottomY, page.width(), std::max(0.0, page.height() - bottomY)), zone);

    if (m_content.showsAddressWindow) {
        const QRectF window(addressWindowMM.x() * s, addressWindowMM.y() * s, addressWindowMM.width() * s,
            addressWindowMM.height() * s);
        QPen dashed(DesignTokens::withOpacity(secondary, 0.8), 1);
        dashed.setDashPattern({ 4, 3 });
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // Half a point of inset keeps the one-point line within the window's bounds.
        painter.drawRoundedRect(window.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

        const QString caption = LocalizedStrings::text(QStringLiteral("letterhead.zone.addressWindow"));
        const QFont font = ScaledFont::font(FontSpec(TextStyle::Caption2, QFont::Medium));
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF textSize(metrics.horizontalAdvance(caption), metrics.height());
        // The caption gets 6 points of room on either side and 2 above and below, centred in the
        // window.
        const QRectF capsule(window.center().x() - textSize.width() / 2 - 6, window.center().y() - textSize.height() / 2 - 2,
            textSize.width() + 12, textSize.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(Qt::white, 0.65));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(secondary);
        painter.drawText(capsule, Qt::AlignCenter, caption);
    }

    paintHandle(painter, topLineY(), m_content.topMM);
    // Painted after the top handle and so in front of it, matching the order in which
    // mousePressEvent tests the two bands.
    paintHandle(painter, bottomY, m_content.bottomMM);
    painter.restore();

    painter.setPen(QPen(DesignTokens::withOpacity(secondary, 0.2), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(page.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// The line is placed by lineY, in points; valueMM only supplies the label, so the caller must pass
// a matching pair.
void LetterheadZoneCanvas::paintHandle(QPainter& painter, double lineY, double valueMM) const
{
    const QColor accent = DesignTokens::accent();
    const double width = pageRect().width();
    painter.fillRect(QRectF(0, lineY - 1, width, 2), accent);

    const QString text = LetterheadZoneRules::mmText(valueMM);
    const QFont font = ScaledFont::font(FontSpec(TextStyle::Caption2, QFont::DemiBold, true));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double capsuleHeight = metrics.height() + 4;
    const QRectF capsule(6, lineY - capsuleHeight / 2, metrics.horizontalAdvance(text) + 14, capsuleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(capsule, capsuleHeight / 2, capsuleHeight / 2);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, text);
}

void LetterheadZoneCanvas::mousePressEvent(QMouseEvent* event)
{
    // Every press starts from a clean state, including one with another button.
    m_pressed.reset();
    m_dragging = false;
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The bottom handle lies in front where both bands overlap.
    const QPointF point = event->position();
    if (handleRect(Handle::bottom).contains(point))
        m_pressed = Handle::bottom;
    else if (handleRect(Handle::top).contains(point))
        m_pressed = Handle::top;
    // Moves are measured from this fixed point, so each signal carries the whole translation and
    // not the step since the last one.
    m_pressPoint = point;
    event->accept();
}

void LetterheadZoneCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        const QPointF point = event->position();
        const bool overHandle = handleRect(Handle::top).contains(point) || handleRect(Handle::bottom).contains(point);
        setCursor(overHandle ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    const QPointF translation = event->position() - m_pressPoint;
    // The threshold counts only until the drag has begun. After that, moves back to the starting
    // point are reported too, so a handle can return to where it was.
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < 1)
        return;
    m_dragging = true;
    Q_EMIT handleDragged(*m_pressed, translation.y());
}

void LetterheadZoneCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The state is copied and cleared before the signal, so a receiver meets a canvas at rest. A
    // press without movement emits nothing.
    const std::optional<Handle> pressed = m_pressed;
    const bool dragged = m_dragging;
    m_pressed.reset();
    m_dragging = false;
    if (pressed && dragged)
        Q_EMIT handleReleased(*pressed);
    event->accept();
}
