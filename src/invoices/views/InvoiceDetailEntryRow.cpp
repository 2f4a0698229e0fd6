// The entry row of the invoice detail.
#include "invoices/views/InvoiceDetailEntryRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>

namespace {

// Draws a clickable row by hand: a tinted symbol on the left, a title with an optional subtitle,
// and a small trailing symbol on the right. sizeHint and paintEvent work out the text height
// separately from the same fonts and gaps, so a change to one must be made in the other. Hover,
// press and focus are read from the widget's state at each paint.
constexpr int verticalPadding = 12;
constexpr int symbolColumn = 32;
constexpr int spacing = 12;

QFont fontOf(const FontSpec& spec)
{
    return ScaledFont::font(spec);
}

} // namespace

InvoiceDetailEntryRow::InvoiceDetailEntryRow(
    const QString& symbol, const QColor& tint, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_title(LocalizedStrings::text(title))
    , m_subtitle(subtitle.isEmpty() ? QString() : LocalizedStrings::text(subtitle))
{
    setCursor(Qt::PointingHandCursor);
    // Focus comes by keyboard only, so a mouse click does not leave the focus ring on the row.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes Qt repaint when the pointer enters or leaves; the hover fill in paintEvent depends on
    // it.
    setAttribute(Qt::WA_Hover);
}

// A repaint is enough, as the trailing symbol's square is set aside whatever it shows.
void InvoiceDetailEntryRow::setTrailingSymbol(const QString& symbol)
{
    m_trailing = symbol;
    update();
}

QSize InvoiceDetailEntryRow::sizeHint() const
{
    const QFontMetrics title(fontOf(FontSpec(TextStyle::Body, QFont::Medium)));
    const QFontMetrics subtitle(fontOf(FontSpec(TextStyle::Subheadline)));
    const int text = title.height() + (m_subtitle.isEmpty() ? 0 : 2 + subtitle.height());
    // The height is binding through the Fixed policy, while 320 is only a preferred width. A title
    // of 20 and a subtitle of 17 give 24 + 20 + 2 + 17 = 63; the title alone gives 44.
    return { 320, 2 * verticalPadding + text };
}

void InvoiceDetailEntryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse())
        painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::primary(), isDown() ? 0.08 : 0.04));
    const QFont titleFont = fontOf(FontSpec(TextStyle::Body, QFont::Medium));
    const QFont subtitleFont = fontOf(FontSpec(TextStyle::Subheadline));
    const int edge = QFontMetrics(titleFont).height();
    const QPixmap symbol = SymbolIcon::pixmap(m_symbol, edge, m_tint, devicePixelRatioF());
    painter.drawPixmap(QRect((symbolColumn - edge) / 2, (height() - edge) / 2, edge, edge), symbol);

    const int chevronEdge = QFontMetrics(fontOf(FontSpec(TextStyle::Caption, QFont::DemiBold))).height();
    const QPixmap chevron = SymbolIcon::pixmap(m_trailing, chevronEdge, DesignTokens::quaternary(), devicePixelRatioF());
    painter.drawPixmap(QRect(width() - chevronEdge - 4, (height() - chevronEdge) / 2, chevronEdge, chevronEdge), chevron);

    const int left = symbolColumn + spacing;
    // The 12 covers the chevron's 4 pixel margin and a gap of 8. At width 320 with a chevron of
    // 14, text runs from 44 to 294 and the chevron starts at 302.
    const int textWidth = width() - left - chevronEdge - 12;
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int block = titleMetrics.height() + (m_subtitle.isEmpty() ? 0 : 2 + subtitleMetrics.height());
    int y = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(isEnabled() ? DesignTokens::primary() : DesignTokens::tertiary());
    painter.drawText(QRect(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    if (!m_subtitle.isEmpty()) {
        y += titleMetrics.height() + 2;
        painter.setFont(subtitleFont);
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QRect(left, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }
    if (hasFocus()) {
        painter.setPen(QPen(DesignTokens::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset of 1 keeps the 1.5 wide line, which reaches 0.75 to either side, inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}
