// The dashboard's figure card.
#include "reports/views/KPICardView.h"

#include "store/LocalizedStrings.h"

#include "reports/views/ReportStyle.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/views/BandedPainting.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SpringAnimation.h"
#include "ui/views/SymbolIcon.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

namespace {

constexpr double cornerRadius = 16;
// Room around the card for the shadow and the hover growth.
constexpr int margin = 6;

QFont valueFont(bool compact)
{
    return ReportStyle::sizedFont(compact ? 20 : 28, QFont::Bold);
}

QFont cardTitleFont()
{
    QFont font = ReportStyle::sizedFont(12, QFont::Medium);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

QFont detailFont()
{
    return ReportStyle::sizedFont(11, QFont::Medium);
}

// The title broken into lines as wide as the card's content: between words, and inside a word only
// where that word alone is wider. Returns the height of its lines.
double layOutTitle(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

KPICardView::KPICardView(const QString& title, double value, const QString& icon, const QColor& color, bool isCurrency,
    std::optional<QString> detail, const QColor& detailColor, bool showsDisclosure, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_value(value)
    , m_icon(icon)
    , m_color(color)
    , m_isCurrency(isCurrency)
    , m_detail(std::move(detail))
    , m_detailColor(detailColor)
    , m_showsDisclosure(showsDisclosure)
    , m_animation(new QVariantAnimation(this))
{
    setText(title);
    setAccessibleName(title + QStringLiteral(": ") + formattedValue(value, isCurrency));
    setCursor(showsDisclosure ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(showsDisclosure ? Qt::StrongFocus : Qt::NoFocus);
    // Cards of one grid row share the height of the tallest.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setAttribute(Qt::WA_Hover);
    const SpringAnimation spring = SpringAnimation::quickSpring();
    m_animation->setDuration(spring.durationMs());
    m_animation->setEasingCurve(spring.curve());
    // The type grows with the app's text size, and the card with it.
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] {
        updateGeometry();
        update();
    });
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& lift) {
        m_lift = lift.toDouble();
        update();
    });
}

QString KPICardView::formattedValue(double value, bool isCurrency)
{
    if (isCurrency)
        return CurrencyStore::format(value);
    // Counts only; anything outside the integer range is shown as zero rather than overflowing.
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole <= double(std::numeric_limits<qint64>::min())
        || whole >= double(std::numeric_limits<qint64>::max()))
        return LocalizedStrings::count(0);
    return LocalizedStrings::count(whole);
}

void KPICardView::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

// Cards of one row take equal widths: a wide value shrinks inside its card rather than widening it.
QSize KPICardView::sizeHint() const
{
    const int padding = m_compact ? 12 : 16;
    const int width = 2 * padding + 120 + 2 * margin;
    return { width, heightForWidth(width) };
}

QSize KPICardView::minimumSizeHint() const
{
    return { 10, sizeHint().height() };
}

bool KPICardView::hasHeightForWidth() const
{
    return true;
}

// The title takes as many lines as the width leaves it; the card grows with them.
int KPICardView::heightForWidth(int width) const
{
    const int padding = m_compact ? 12 : 16;
    const QFontMetrics value(valueFont(m_compact));
    const int content = 36 + 10 + value.height() + int(std::ceil(ownTextBlock(width).belowValue));
    const int height = std::max(m_compact ? 100 : 130, content + 2 * padding);
    return height + 2 * margin;
}

QRectF KPICardView::contentRect() const
{
    const double padding = m_compact ? 12 : 16;
    return QRectF(rect()).adjusted(margin + padding, margin + padding, -margin - padding, -margin - padding);
}

KPICardView::TextBlock KPICardView::ownTextBlock(int cardWidth) const
{
    const double padding = m_compact ? 12 : 16;
    const double contentWidth = std::max(1.0, cardWidth - 2.0 * margin - 2 * padding);
    QTextLayout title(m_title, cardTitleFont());
    double below = 3 + layOutTitle(title, contentWidth);
    if (m_detail)
        below += 3 + QFontMetricsF(detailFont()).height();

    // One line: shrinks as far as the detail's size before it gives way.
    QFont fitted = valueFont(m_compact);
    const QString text = formattedValue(m_value, m_isCurrency);
    const double full = fitted.pointSizeF();
    const double smallest = std::min(full, detailFont().pointSizeF());
    double size = full;
    for (; size > smallest; size -= full * 0.05) {
        fitted.setPointSizeF(size);
        if (QFontMetricsF(fitted).horizontalAdvance(text) <= contentWidth)
            break;
    }
    return { std::max(size, smallest), below };
}

namespace {

// The text if it fits the width, else as many whole words as fit with "…" after them: an amount and
// its currency, joined by a non-breaking space, stay whole or go together.
QString wholeWordsFitting(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    QStringList words = text.split(QLatin1Char(' '));
    while (!words.isEmpty()) {
        words.removeLast();
        const QString shown = words.join(QLatin1Char(' ')) + ellipsis;
        if (!words.isEmpty() && metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return ellipsis;
}

} // namespace

QString KPICardView::shownValue() const
{
    QFont fitted = valueFont(m_compact);
    fitted.setPointSizeF(rowTextBlock().valuePointSize);
    // A figure has no words to give up: it shows whole or not at all.
    const QString text = formattedValue(m_value, m_isCurrency);
    return QFontMetricsF(fitted).horizontalAdvance(text) <= contentRect().width() ? text : QStringLiteral("…");
}

QString KPICardView::shownDetail() const
{
    return m_detail ? wholeWordsFitting(*m_detail, QFontMetricsF(detailFont()), contentRect().width()) : QString();
}

bool KPICardView::event(QEvent* event)
{
    // What a narrow card cannot show stands in its tooltip.
    if (event->type() == QEvent::ToolTip) {
        const bool cut = shownValue() != value() || shownDetail() != detail();
        setToolTip(cut ? QStringList { m_title, value(), detail() }.join(QLatin1Char('\n')).trimmed() : QString());
    }
    return QWidget::event(event);
}

KPICardView::TextBlock KPICardView::rowTextBlock() const
{
    TextBlock shared = ownTextBlock(width());
    for (const QPointer<KPICardView>& peer : m_row) {
        if (!peer || peer == this || peer->isHidden())
            continue;
        const TextBlock other = peer->ownTextBlock(peer->width());
        shared.valuePointSize = std::min(shared.valuePointSize, other.valuePointSize);
        shared.belowValue = std::max(shared.belowValue, other.belowValue);
    }
    return shared;
}

double KPICardView::valuePointSize() const
{
    return rowTextBlock().valuePointSize;
}

double KPICardView::valueBaseline() const
{
    QFont fitted = valueFont(m_compact);
    const TextBlock block = rowTextBlock();
    fitted.setPointSizeF(block.valuePointSize);
    return contentRect().bottom() - block.belowValue - QFontMetricsF(fitted).descent();
}

void KPICardView::shareRows(const QList<KPICardView*>& cards, int columns)
{
    columns = std::max(1, columns);
    for (qsizetype first = 0; first < cards.size(); first += columns) {
        QList<QPointer<KPICardView>> row;
        for (qsizetype i = first; i < std::min(cards.size(), first + columns); ++i)
            row.append(cards[i]);
        for (const QPointer<KPICardView>& card : row) {
            card->m_row = row;
            card->update();
        }
    }
}

void KPICardView::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void KPICardView::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void KPICardView::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

void KPICardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double lift = m_lift;
    QRectF card = QRectF(rect()).adjusted(margin, margin, -margin, -margin);

    // Grows about its centre under the pointer.
    const double scale = 1.0 + 0.02 * lift;
    QTransform grown;
    grown.translate(card.center().x(), card.center().y());
    grown.scale(scale, scale);
    grown.translate(-card.center().x(), -card.center().y());

    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);

    // Shadow in the card's colour, softer at rest, deeper under the pointer.
    const double shadowOpacity = 0.05 + 0.10 * lift;
    const double shadowBlur = 8 + 8 * lift;
    const double shadowOffset = 4 + 4 * lift;
    QList<QPainterPath> shadows;
    for (int step = 1; step <= 4; ++step) {
        const double spread = shadowBlur * step / 8.0;
        QPainterPath blur;
        blur.addRoundedRect(card.adjusted(-spread / 2, shadowOffset - spread / 2, spread / 2, shadowOffset + spread / 2),
            cornerRadius + spread / 2, cornerRadius + spread / 2);
        shadows.append(blur);
    }
    const QColor shadowColor = DesignTokens::withOpacity(m_color, shadowOpacity / 4);
    QLinearGradient wash(card.topLeft(), QPointF(card.left(), card.top() + 60));
    wash.setColorAt(0, DesignTokens::withOpacity(m_color, 0.08));
    wash.setColorAt(1, DesignTokens::withOpacity(m_color, 0));
    // The watermark runs off the top trailing corner on purpose: most of the symbol shows, and the
    // card's rounded edge cuts the rest, in the same share at either size and any text size.
    const int watermark = int(std::round((m_compact ? 44 : 64) * AppFontScale::shared().factor()));
    const QPixmap mark = SymbolIcon::pixmap(m_icon, watermark, DesignTokens::withOpacity(m_color, 0.06), devicePixelRatioF());
    const QPen outline(DesignTokens::withOpacity(m_color, 0.10 + 0.20 * lift), 1);

    // The card's large shapes in bands: at each rebuild of the dashboard, filling them whole woke the
    // raster engine's pool threads several times per card.
    BandedPainting::paint(painter, rect(), [&](QPainter& band) {
        band.setTransform(grown);
        for (const QPainterPath& blur : std::as_const(shadows))
            band.fillPath(blur, shadowColor);
        band.fillPath(shape, palette().window());
        band.save();
        band.setClipPath(shape, Qt::IntersectClip);
        band.fillRect(QRectF(card.left(), card.top(), card.width(), 60), wash);
        band.drawPixmap(QPointF(card.right() - watermark * 0.6, card.top() - watermark * 0.16), mark);
        band.restore();
        band.setPen(outline);
        band.drawPath(shape);
    });
    painter.setTransform(grown);

    const QRectF content = contentRect();

    // Symbol tile: the symbol in white on a gradient of the card's colour.
    const QRectF tile(content.topLeft(), QSizeF(36, 36));
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 10, 10);
    QLinearGradient tileFill(tile.topLeft(), tile.bottomLeft());
    tileFill.setColorAt(0, m_color.lighter(118));
    tileFill.setColorAt(1, m_color);
    painter.fillPath(tilePath, tileFill);
    const QPixmap symbol = SymbolIcon::pixmap(m_icon, 18, Qt::white, devicePixelRatioF());
    painter.drawPixmap(QPointF(tile.center().x() - 9, tile.center().y() - 9), symbol);

    // The arrow keeps its place; it shows only under the pointer on a card that leads somewhere.
    if (m_showsDisclosure && lift > 0 && m_hovered) {
        const QPixmap arrow = SymbolIcon::pixmap(QStringLiteral("arrow.up.right"), 12, m_color, devicePixelRatioF());
        painter.setOpacity(lift);
        painter.drawPixmap(QPointF(content.right() - 12, content.top()), arrow);
        painter.setOpacity(1);
    }

    // Text block at the bottom: value, title, detail. The value stands where the row's tallest
    // title and detail leave it, with the title right under it.
    const TextBlock block = rowTextBlock();
    QFont fitted = valueFont(m_compact);
    fitted.setPointSizeF(block.valuePointSize);
    const QFontMetricsF valueMetrics(fitted);
    const double valueBottom = content.bottom() - block.belowValue;
    painter.setFont(fitted);
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPointF(content.left(), valueBottom - valueMetrics.descent()), shownValue());

    painter.setPen(DesignTokens::secondary());
    QTextLayout titleLines(m_title, cardTitleFont(), this);
    const double titleHeight = layOutTitle(titleLines, content.width());
    titleLines.draw(&painter, QPointF(content.left(), valueBottom + 3));
    if (m_detail) {
        const QFont detail = detailFont();
        const QFontMetricsF detailMetrics(detail);
        painter.setFont(detail);
        painter.setPen(m_detailColor);
        painter.drawText(QPointF(content.left(), valueBottom + 3 + titleHeight + 3 + detailMetrics.ascent()), shownDetail());
    }
}
