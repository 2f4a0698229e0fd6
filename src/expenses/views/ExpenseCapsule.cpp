// The capsule label of expense chips and badges.
#include "expenses/views/ExpenseCapsule.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Gap between symbol and text. sizeHint reserves it and paintEvent skips it, so both must use this
// one value or the text is cut off.
constexpr double symbolSpacing = 3;

} // namespace

ExpenseCapsule::ExpenseCapsule(
    const QString& text, const std::optional<QString>& symbol, const QColor& color, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_symbol(symbol)
    , m_color(color)
    , m_look(look)
{
    setAccessibleName(text);
    // Layouts must not stretch the capsule, since its fill covers the whole widget.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Text, both paddings and, with a symbol, its edge and the gap, rounded up so that no fraction is
// clipped. A text 40.3 wide with padding 7 and a symbol edge of 12 gives 40.3 + 14 + 12 + 3 =
// 69.3, so 70.
QSize ExpenseCapsule::sizeHint() const
{
    const QFontMetricsF metrics(ScaledFont::font(m_look.font));
    double width = metrics.horizontalAdvance(m_text) + 2 * m_look.horizontalPadding;
    if (m_symbol)
        width += SymbolIcon::edge(ScaledFont::font(m_look.font)) + symbolSpacing;
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * m_look.verticalPadding)));
}

void ExpenseCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath capsule;
    // A radius of half the height makes both ends full half circles.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, DesignTokens::withOpacity(m_color, m_look.fillOpacity));

    const QFont font = ScaledFont::font(m_look.font);
    QRectF content = bounds.adjusted(
        m_look.horizontalPadding, m_look.verticalPadding, -m_look.horizontalPadding, -m_look.verticalPadding);
    if (m_symbol) {
        const QRectF symbolRect(content.left(), content.top(), SymbolIcon::edge(font), content.height());
        SymbolIcon::paint(painter, symbolRect, *m_symbol, font, m_color);
        // The text starts after the symbol; without one it keeps the left padding.
        content.setLeft(symbolRect.right() + symbolSpacing);
    }
    painter.setFont(font);
    painter.setPen(m_color);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
