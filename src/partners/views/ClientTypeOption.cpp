// The client type choice's card.
#include "partners/views/ClientTypeOption.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a card-like button whose symbol and title are centred as one group, with ground, border
// and ink following a selected flag. The flag is separate from the button's own checked state and
// changes only through setSelected(), so whoever owns the options has to update them after a
// click. Size and painting measure with the same two fonts.
QFont titleFont()
{
    return ScaledFont::font({TextStyle::Body, QFont::Medium});
}

QFont symbolFont()
{
    return ScaledFont::font({TextStyle::Title3});
}

} // namespace

ClientTypeOption::ClientTypeOption(const QString& titleKey, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(LocalizedStrings::text(titleKey))
    , m_symbol(symbol)
{
    setCursor(Qt::PointingHandCursor);
    // The title is painted by hand and never set as the button's text, so assistive tools get it
    // from here.
    setAccessibleName(m_title);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ClientTypeOption::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ClientTypeOption::sizeHint() const
{
    const QFontMetrics title(titleFont());
    const int symbolSize = QFontMetrics(symbolFont()).height();
    const int height = std::max(title.height(), symbolSize) + 2 * verticalPadding;
    // A symbol of 24 and a title of 90 give 24 + 10 + 90 + 32 = 156 points.
    return {symbolSize + spacing + title.horizontalAdvance(m_title) + 32, height};
}

QSize ClientTypeOption::minimumSizeHint() const
{
    return sizeHint();
}

void ClientTypeOption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = DesignTokens::accent();
    // The inset leaves room for the outer half of the border, 0.75 points when selected, which the
    // widget's edge would otherwise cut off.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(shape, m_selected ? DesignTokens::withOpacity(accent, 0.08)
                                       : DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    painter.setPen(QPen(m_selected ? DesignTokens::withOpacity(accent, 0.3) : DesignTokens::border(), m_selected ? 1.5 : 1));
    painter.drawPath(shape);

    const QColor ink = m_selected ? accent : DesignTokens::secondary();
    const QFontMetrics title(titleFont());
    const int symbolSize = QFontMetrics(symbolFont()).height();
    const int contentWidth = symbolSize + spacing + title.horizontalAdvance(m_title);
    // At a width of 200 and a content of 124 the symbol starts at 38 and the title at 72.
    const int left = (width() - contentWidth) / 2;
    SymbolIcon::paint(painter, QRectF(left, 0, symbolSize, height()), m_symbol, symbolFont(), ink);
    painter.setFont(titleFont());
    painter.setPen(ink);
    painter.drawText(QRect(left + symbolSize + spacing, 0, width() - left - symbolSize - spacing, height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
