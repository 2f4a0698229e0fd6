// The entry row of the invoice detail.
#include "invoices/editor_views/InvoiceDetailEntryRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>

#include <algorithm>

namespace {

// Paints a button row by hand: a tinted symbol, a wrapping title with an optional subtitle, and a
// trailing symbol. There is no layout, so heightForWidth() measures the texts the way paintEvent()
// draws them, and both take the text width from textLeft() and trailingRoom(). Fonts, flags and
// the gap of 2 between the texts must stay the same in both, or the texts no longer fit the row's
// height.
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
    // Tab reaches the row, while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The focus shows as the focus ring round the row.
    setProperty(FocusRing::radiusProperty, 6);
    // The button's own text() stays empty, so assistive tools get the name and the description
    // from here.
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    // Title and subtitle wrap onto as many lines as the column's width needs, as the other cards' texts do.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Repaints the row when the mouse enters or leaves, which the underMouse() test in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
}

void InvoiceDetailEntryRow::setTrailingSymbol(const QString& symbol)
{
    m_trailing = symbol;
    // A repaint is enough: trailingRoom() depends on a font and not on the symbol, so the row's
    // height stays the same.
    update();
}

QSize InvoiceDetailEntryRow::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

QSize InvoiceDetailEntryRow::minimumSizeHint() const
{
    // The 80 pixels hold the text and the trailing room together. The height is the one the texts
    // need when wrapped in a row 124 pixels wide.
    return { symbolColumn + spacing + 80, heightForWidth(symbolColumn + spacing + 80) };
}

bool InvoiceDetailEntryRow::hasHeightForWidth() const
{
    return true;
}

int InvoiceDetailEntryRow::heightForWidth(int width) const
{
    // Stays at least 1 when the row is narrower than its symbols and gaps, so the box for wrapping
    // keeps a valid width.
    const int textWidth = std::max(1, width - textLeft() - trailingRoom());
    const QFontMetrics title(fontOf(FontSpec(TextStyle::Body, QFont::Medium)));
    const QFontMetrics subtitle(fontOf(FontSpec(TextStyle::Subheadline)));
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    // The box is far higher than the texts need, so that only its width decides where lines break.
    int text = title.boundingRect(QRect(0, 0, textWidth, 100000), flags, m_title).height();
    if (!m_subtitle.isEmpty())
        text += 2 + subtitle.boundingRect(QRect(0, 0, textWidth, 100000), flags, m_subtitle).height();
    // A title 20 pixels high and a subtitle of 16 give 20 + 2 + 16 = 38, and with the padding a
    // row of 62.
    return 2 * verticalPadding + text;
}

int InvoiceDetailEntryRow::textLeft()
{
    return symbolColumn + spacing;
}

int InvoiceDetailEntryRow::trailingRoom()
{
    // Of the 12 pixels, paintEvent() leaves 4 to the right of the trailing symbol and 8 between it
    // and the text.
    return QFontMetrics(fontOf(FontSpec(TextStyle::Caption, QFont::DemiBold))).height() + 12;
}

void InvoiceDetailEntryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse())
        painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::primary(), isDown() ? 0.08 : 0.04));
    const QFont titleFont = fontOf(FontSpec(TextStyle::Body, QFont::Medium));
    const QFont subtitleFont = fontOf(FontSpec(TextStyle::Subheadline));
    // The symbol is as high as one line of the title, so it grows with the font and fits even a
    // row without a subtitle.
    const int edge = QFontMetrics(titleFont).height();
    const QPixmap symbol = SymbolIcon::pixmap(m_symbol, edge, m_tint, devicePixelRatioF());
    painter.drawPixmap(QRect((symbolColumn - edge) / 2, (height() - edge) / 2, edge, edge), symbol);

    const int chevronEdge = QFontMetrics(fontOf(FontSpec(TextStyle::Caption, QFont::DemiBold))).height();
    const QPixmap chevron = SymbolIcon::pixmap(m_trailing, chevronEdge, DesignTokens::quaternary(), devicePixelRatioF());
    painter.drawPixmap(QRect(width() - chevronEdge - 4, (height() - chevronEdge) / 2, chevronEdge, chevronEdge), chevron);

    const int left = textLeft();
    const int textWidth = std::max(1, width() - left - trailingRoom());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const QRect titleBox = titleMetrics.boundingRect(QRect(0, 0, textWidth, 100000), flags, m_title);
    const QRect subtitleBox = m_subtitle.isEmpty()
        ? QRect()
        : subtitleMetrics.boundingRect(QRect(0, 0, textWidth, 100000), flags, m_subtitle);
    const int block = titleBox.height() + (m_subtitle.isEmpty() ? 0 : 2 + subtitleBox.height());
    // Both texts are centred as one block: in a row 80 pixels high, a block of 38 starts at 21,
    // and after a title of 20 the subtitle starts at 43.
    int y = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(isEnabled() ? DesignTokens::primary() : DesignTokens::tertiary());
    painter.drawText(QRect(left, y, textWidth, titleBox.height()), flags, m_title);
    if (!m_subtitle.isEmpty()) {
        y += titleBox.height() + 2;
        painter.setFont(subtitleFont);
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QRect(left, y, textWidth, subtitleBox.height()), flags, m_subtitle);
    }
}
