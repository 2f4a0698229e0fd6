// The plain face of a dashboard figure.
#include "reports/views/FigureCardPlace.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

// Paints one figure as a rounded card with a coloured bar, the title above the value, and
// optionally a detail line and an arrow. Title, value, colour and the arrow are fixed at
// construction, so a changed figure needs a new card; only the detail can be set later, and it
// makes the card taller. sizeHint and paintEvent repeat the same vertical distances and fonts and
// have to be changed together.
FigureCardPlace::FigureCardPlace(
    const QString& title, const QString& value, const QColor& color, bool showsDisclosure, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_value(value)
    , m_color(color)
    , m_showsDisclosure(showsDisclosure)
{
    setText(title);
    setAccessibleName(title + QStringLiteral(": ") + value);
    setCursor(showsDisclosure ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A card without the arrow is left out of the Tab order and keeps the normal pointer, so it
    // doesn't look like something to press.
    setFocusPolicy(showsDisclosure ? Qt::StrongFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The layout is asked again because the first detail adds a line to the height, and an empty one
// takes it away.
void FigureCardPlace::setDetail(const QString& detail, const QColor& color)
{
    m_detail = detail;
    m_detailColor = color;
    updateGeometry();
    update();
}

QSize FigureCardPlace::sizeHint() const
{
    const QFontMetrics caption(ScaledFont::font(FontSpec(TextStyle::Caption)));
    const QFontMetrics value(ScaledFont::font(FontSpec(TextStyle::Title2, QFont::Bold, true)));
    // With a caption of 15 and a value of 26 the card is 14 + 15 + 6 + 26 + 14 = 75 high, and 94
    // with a detail.
    const int height = 14 + caption.height() + 6 + value.height() + (m_detail.isEmpty() ? 0 : 4 + caption.height()) + 14;
    return { 10 + value.horizontalAdvance(m_value) + 32, height };
}

QSize FigureCardPlace::minimumSizeHint() const
{
    return { 10, sizeHint().height() };
}

void FigureCardPlace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the outline, one pixel wide and centred on the path, stays
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 12, 12);
    painter.fillPath(path, palette().base());
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.08), 1));
    painter.drawPath(path);
    painter.fillRect(QRectF(card.left() + 12, card.top() + 14, 4, card.height() - 28), m_color);

    const QFont captionFont = ScaledFont::font(FontSpec(TextStyle::Caption));
    const QFont valueFont = ScaledFont::font(FontSpec(TextStyle::Title2, QFont::Bold, true));
    // The bar covers 12 to 16 from the left edge, so text starting at 24 clears it by 8. On the
    // right, 28 make room for the arrow, which reaches 18 inwards.
    const QRectF text = card.adjusted(24, 14, m_showsDisclosure ? -28 : -12, -14);
    painter.setFont(captionFont);
    painter.setPen(DesignTokens::secondary());
    const QFontMetrics captionMetrics(captionFont);
    painter.drawText(text.topLeft() + QPointF(0, captionMetrics.ascent()),
        captionMetrics.elidedText(m_title, Qt::ElideRight, int(text.width())));
    painter.setFont(valueFont);
    painter.setPen(DesignTokens::primary());
    const QFontMetrics valueMetrics(valueFont);
    // Top of the value line; the detail's baseline is counted from it too.
    const double valueTop = text.top() + captionMetrics.height() + 6;
    painter.drawText(QPointF(text.left(), valueTop + valueMetrics.ascent()),
        valueMetrics.elidedText(m_value, Qt::ElideRight, int(text.width())));
    if (!m_detail.isEmpty()) {
        painter.setFont(captionFont);
        painter.setPen(m_detailColor);
        painter.drawText(QPointF(text.left(), valueTop + valueMetrics.height() + 4 + captionMetrics.ascent()),
            captionMetrics.elidedText(m_detail, Qt::ElideRight, int(text.width())));
    }
    if (m_showsDisclosure) {
        painter.setPen(QPen(DesignTokens::tertiary(), 1.6));
        // The arrow's two strokes meet at this point, halfway down the card.
        const QPointF tip(card.right() - 14, card.center().y());
        painter.drawLine(tip + QPointF(-4, -5), tip);
        painter.drawLine(tip + QPointF(-4, 5), tip);
    }
}
