// The supplier card painting.
#include "partners/views/SupplierRowCardDelegate.h"

#include "partners/SupplierListModel.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QGuiApplication>
#include <QPainterPath>

namespace {

// Paints a supplier as a rounded card and computes the card's height from the same fonts and
// padding. Painting works from the outside in: the ground, the badge at the left, the chevron at
// the right, then two text lines between them. On each line the trailing text is measured and
// drawn first, and the name or the place and e-mail share what remains. The compact mode changes
// the line gap in both methods, which must agree on it.
constexpr int padding = 14;
constexpr int badgeSize = 44;
constexpr int supplierGap = 12;

QFont supplierNameFont()
{
    return ScaledFont::font({TextStyle::Body, QFont::DemiBold});
}
QFont supplierAmountFont()
{
    return ScaledFont::font({TextStyle::Body, std::nullopt, true});
}
QFont supplierDetailFont()
{
    return ScaledFont::font({TextStyle::Subheadline});
}

// Draws a symbol and its text from the left edge; returns the width used.
int drawItem(QPainter& painter, int x, int y, int maxWidth, int height, const QString& symbol, const QString& text)
{
    const QFont font = supplierDetailFont();
    const QFontMetrics metrics(font);
    const int symbolWidth = metrics.height();
    // Covers negative widths too. Without room for any text after the symbol nothing is drawn, and
    // 0 tells the caller that no width was used.
    if (maxWidth <= symbolWidth + 4)
        return 0;
    SymbolIcon::paint(painter, QRectF(x, y, symbolWidth, height), symbol, font, DesignTokens::secondary());
    painter.setFont(font);
    painter.setPen(DesignTokens::secondary());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - symbolWidth - 4);
    painter.drawText(QRect(x + symbolWidth + 4, y, maxWidth - symbolWidth - 4, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
    // Returns the width of the elided text, not the width offered: with 120 offered, a symbol of
    // 16 and a text 60 wide, the result is 80.
    return symbolWidth + 4 + metrics.horizontalAdvance(shown);
}

} // namespace

QSize SupplierRowCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    const int lines = QFontMetrics(supplierNameFont()).height() + (isCompact() ? 6 : 4) + QFontMetrics(supplierDetailFont()).height();
    // The badge sets the least height. Text lines of 20 and 16 with a gap of 4 make 40, so 44
    // counts and the card takes 72 plus the spacing. The index plays no part, so a long text never
    // makes its row taller.
    return QSize(0, std::max(badgeSize, lines) + 2 * padding + cardSpacing);
}

void SupplierRowCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Returns before save(), so this path leaves the painter's state stack balanced.
    if (index.data(SupplierListModel::NameRole).isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Each row gives up half the spacing above and below, which together form the gap between two
    // cards. The extra half pixel centres the one-pixel outline on the pixel grid, so antialiasing
    // does not smear it over two pixels.
    const QRectF card = QRectF(option.rect.adjusted(2, cardSpacing / 2, -2, -cardSpacing / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ground;
    ground.addRoundedRect(card, 10, 10);
    // A faint shadow, then the ground with its outline; hovering tints it slightly.
    painter->fillPath(ground.translated(0, 1), DesignTokens::withOpacity(Qt::black, 0.05));
    painter->fillPath(ground, QGuiApplication::palette().color(QPalette::Base));
    if (option.state & QStyle::State_MouseOver)
        painter->fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
    painter->setPen(QPen(DesignTokens::border(), 1));
    painter->drawPath(ground);

    // Rounds back to whole pixels, since the text and badge positions below are integer
    // arithmetic.
    const QRect inner = card.toRect().adjusted(padding, padding, -padding, -padding);
    // Badge.
    const QRect badge(inner.left(), inner.center().y() - badgeSize / 2, badgeSize, badgeSize);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, 10, 10);
    painter->fillPath(badgePath, DesignTokens::withOpacity(DesignTokens::accent(), 0.15));
    painter->setFont(ScaledFont::font({TextStyle::Headline, QFont::Bold}));
    painter->setPen(DesignTokens::accent());
    painter->drawText(badge, Qt::AlignCenter | Qt::TextDontClip, index.data(SupplierListModel::BadgeRole).toString());

    // Chevron.
    const QFont chevronFont = supplierDetailFont();
    const int chevronWidth = QFontMetrics(chevronFont).height();
    // QRect::right() is the last column inside the rectangle, hence the + 1: with right at 349 and
    // a width of 16 the box starts at 334 and ends flush with the edge.
    SymbolIcon::paint(*painter, QRectF(inner.right() - chevronWidth + 1, inner.top(), chevronWidth, inner.height()),
        QStringLiteral("chevron.right"), chevronFont, DesignTokens::tertiary());

    // A badge starting at x 16 has its right() at 59, so the text starts at 60 + 12 = 72.
    const int left = badge.right() + 1 + supplierGap;
    const int right = inner.right() - chevronWidth - supplierGap;
    const QFontMetrics nameMetrics(supplierNameFont());
    const QFontMetrics detailMetrics(supplierDetailFont());
    const int lineSpacing = isCompact() ? 6 : 4;
    const int textHeight = nameMetrics.height() + lineSpacing + detailMetrics.height();
    int y = inner.center().y() - textHeight / 2;

    // First line: name, and the total at the trailing edge.
    const QString total = index.data(SupplierListModel::TotalTextRole).toString();
    // Stays at the full width when there is no total. With right at 300 and a total 60 wide, the
    // total starts at 240 and the name must end by 228. The total is never elided; the name gives
    // way.
    int nameRight = right;
    if (!total.isEmpty()) {
        painter->setFont(supplierAmountFont());
        painter->setPen(DesignTokens::secondary());
        const int width = QFontMetrics(supplierAmountFont()).horizontalAdvance(total);
        painter->drawText(QRect(right - width, y, width, nameMetrics.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, total);
        nameRight = right - width - supplierGap;
    }
    painter->setFont(supplierNameFont());
    painter->setPen(DesignTokens::primary());
    painter->drawText(QRect(left, y, nameRight - left, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        nameMetrics.elidedText(index.data(SupplierListModel::NameRole).toString(), Qt::ElideRight, nameRight - left));

    // Second line: place, e-mail, and the count at the trailing edge.
    y += nameMetrics.height() + lineSpacing;
    const QString count = index.data(SupplierListModel::CountTextRole).toString();
    const int countWidth = detailMetrics.horizontalAdvance(count);
    painter->setFont(supplierDetailFont());
    painter->setPen(DesignTokens::secondary());
    painter->drawText(QRect(right - countWidth, y, countWidth, detailMetrics.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, count);
    int x = left;
    // The count keeps its full width as well, so place and e-mail are the parts that shrink.
    const int itemsRight = right - countWidth - supplierGap;
    const QString city = index.data(SupplierListModel::CityLineRole).toString();
    if (!city.isEmpty())
        x += drawItem(*painter, x, y, itemsRight - x, detailMetrics.height(), QStringLiteral("mappin"), city) + supplierGap;
    const QString email = index.data(SupplierListModel::EmailRole).toString();
    // The place has moved x by its used width and the gap: from 72, an item 80 wide puts the
    // e-mail at 164. drawItem can still decline when the rest is too narrow.
    if (!email.isEmpty() && !isCompact() && x < itemsRight)
        drawItem(*painter, x, y, itemsRight - x, detailMetrics.height(), QStringLiteral("envelope"), email);
    painter->restore();
}
