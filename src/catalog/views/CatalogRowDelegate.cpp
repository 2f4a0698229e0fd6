// The painting of catalog rows.
#include "catalog/views/CatalogRowDelegate.h"

#include "catalog/CatalogRowsModel.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the catalog's two kinds of rows, section headers and item cards, in a list style with a
// wide and a compact form and in a picker style. The view asks sizeHint for a height, then paint
// sends the row to paintHeader or paintItem, which read the model's roles and draw with the
// helpers below. In a card the space is handed along: the parts on the left return a new left
// edge, the trailing column a new right edge, and the text takes what remains between them.
// Paddings, tile sizes and fonts occur both in sizeHint and in the painting code and have to
// change together.
constexpr int rowGap = 8;
// Feeds the painted symbol and its click area through headerMenuRect, and the space paintHeader
// keeps free of the title.
constexpr int headerMenuSize = 26;

// Measuring and painting both get their fonts here. A style or weight changed in a painter has to
// change in sizeHint as well, or the measured row no longer fits its text.
QFont font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt, bool digits = false)
{
    return ScaledFont::font({ style, weight, digits });
}

// A capsule with its text; returns its width.
int drawCapsule(QPainter& painter, int x, int centerY, const QString& text, const QFont& textFont, const QColor& fill,
    const QColor& ink, QSize padding)
{
    const QFontMetrics metrics(textFont);
    const int width = metrics.horizontalAdvance(text) + 2 * padding.width();
    // The padding counts on both sides: a text 14 high with padding 2 gives a capsule 18 high.
    // Half of that, 9, is the corner radius that makes the ends fully round.
    const int height = metrics.height() + 2 * padding.height();
    const QRectF rect(x, centerY - height / 2.0, width, height);
    QPainterPath path;
    path.addRoundedRect(rect, height / 2.0, height / 2.0);
    painter.fillPath(path, fill);
    painter.setFont(textFont);
    painter.setPen(ink);
    // The rectangle is measured from this very text, so clipping is off to keep rounding from
    // cutting a glyph's edge.
    painter.drawText(rect, Qt::AlignCenter | Qt::TextDontClip, text);
    return width;
}

// The width drawCapsule will take, for callers that must place or reserve it first; the two
// formulas have to stay equal. A text 30 wide with padding 6 gives 42.
int capsuleWidth(const QString& text, const QFont& textFont, QSize padding)
{
    return QFontMetrics(textFont).horizontalAdvance(text) + 2 * padding.width();
}


// What one item card shows, read from the model once.
struct ItemCard
{
    bool picker;
    // Copied from the delegate in the picker style too, where it has no meaning, so the painters
    // check `picker` before they look at it.
    bool compact;
    bool freeText;
    QString name;
    QString description;
    QString article;
    QString price;
    QString unit;
    QString vat;
    QString freeTextBadge;
    QFont badgeFont;
    QFont nameFont;
};

// The card's shadow, ground and outline; returns the card's rectangle.
QRectF paintCardGround(QPainter& painter, const QRect& rowRect, bool picker, bool selected, bool hovered)
{
    // Half the gap is left above and half below, so two neighbouring cards stand 8 apart. The
    // further inset by 0.5 puts the one pixel outline onto whole pixels. A row of 400 by 72 gives
    // a card of 395 by 63.
    const QRectF card = QRectF(rowRect.adjusted(2, rowGap / 2, -2, -rowGap / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ground;
    ground.addRoundedRect(card, 10, 10);
    const double shadow = picker && hovered ? 0.08 : 0.04;
    // The shadow is the card's shape moved down by 2 and painted first; the ground then covers all
    // but its lower edge.
    painter.fillPath(ground.translated(0, 2), DesignTokens::withOpacity(Qt::black, shadow));
    painter.fillPath(ground, QGuiApplication::palette().color(QPalette::Base));
    QColor outline = DesignTokens::withOpacity(DesignTokens::secondary(), 0.08);
    // Selection is tested before hovering, so a marked card keeps its stronger outline under the
    // mouse.
    if (selected)
        outline = DesignTokens::withOpacity(DesignTokens::accent(), 0.6);
    else if (hovered)
        outline = DesignTokens::withOpacity(DesignTokens::accent(), 0.35);
    painter.setPen(QPen(outline, selected ? 1.5 : 1));
    painter.drawPath(ground);
    return card;
}

// The selection mark in selection mode; returns where the next part begins.
int paintSelectionMark(QPainter& painter, const QRect& inner, int x, bool selected)
{
    const QFont markFont = font(TextStyle::Title3);
    // The font's height serves as the symbol's width, so the mark grows with the text size. With a
    // height of 24 the next part begins 36 further right.
    const int width = QFontMetrics(markFont).height();
    SymbolIcon::paint(painter, QRectF(x, inner.top(), width, inner.height()),
        selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), markFont,
        selected ? DesignTokens::accent() : DesignTokens::secondary());
    return x + width + 12;
}

// The tinted tile with the item's symbol; returns where the text begins.
int paintTile(QPainter& painter, const QRect& inner, int x, bool picker, const QColor& tint, const QString& symbolName)
{
    // sizeHint uses the same 36 and 44 as the least content height; a larger tile here would
    // outgrow the card's padding.
    const int tileSize = picker ? 36 : 44;
    const QRectF tile(x, inner.center().y() - tileSize / 2.0, tileSize, tileSize);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, picker ? 9 : 10, picker ? 9 : 10);
    painter.fillPath(tilePath, DesignTokens::withOpacity(tint, 0.08));
    const QFont tileFont = font(picker ? TextStyle::Subheadline : TextStyle::Body);
    const int symbol = QFontMetrics(tileFont).height();
    SymbolIcon::paint(painter, QRectF(tile.center().x() - symbol / 2.0, tile.center().y() - symbol / 2.0, symbol, symbol),
        symbolName, tileFont, tint);
    return x + tileSize + 12;
}

// The trailing column of a priced item: the price over its unit (and in the list its VAT badge).
// Returns the right edge left to the text block.
int paintPriceColumn(QPainter& painter, const ItemCard& item, const QRect& inner, int right)
{
    const bool picker = item.picker;
    const QFont priceFont = picker ? font(TextStyle::Subheadline, QFont::Bold, true) : font(TextStyle::Title3, QFont::Bold, true);
    const QFont unitFont = font(picker ? TextStyle::Caption2 : TextStyle::Caption);
    const QFontMetrics priceMetrics(priceFont);
    const QFontMetrics unitMetrics(unitFont);
    const QFont vatFont = item.badgeFont;
    // The badge's share of the unit line, including the gap of 4 before it. The picker shows no
    // badge, so it adds nothing there.
    const int vatWidth = picker ? 0 : capsuleWidth(item.vat, vatFont, QSize(6, 2)) + 4;
    const int width = std::max(priceMetrics.horizontalAdvance(item.price), unitMetrics.horizontalAdvance(item.unit) + vatWidth);
    const int lineGap = picker ? 2 : 4;
    const int height = priceMetrics.height() + lineGap + unitMetrics.height();
    int y = inner.center().y() - height / 2;
    painter.setFont(priceFont);
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRect(right - width, y, width, priceMetrics.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, item.price);
    y += priceMetrics.height() + lineGap;
    int unitRight = right;
    if (!picker) {
        const int badge = capsuleWidth(item.vat, vatFont, QSize(6, 2));
        drawCapsule(painter, right - badge, y + unitMetrics.height() / 2, item.vat, vatFont,
            DesignTokens::withOpacity(DesignTokens::secondary(), 0.08), DesignTokens::secondary(), QSize(6, 2));
        // The unit ends 4 to the left of the badge, the same gap that vatWidth has counted in.
        unitRight = right - badge - 4;
    }
    painter.setFont(unitFont);
    painter.setPen(DesignTokens::secondary());
    painter.drawText(QRect(right - width, y, unitRight - (right - width), unitMetrics.height()),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, item.unit);
    // A column of 80 moves the right edge by 92, which leaves 12 between the text block and the
    // price.
    return right - (width + 12);
}

// The name line: the name (two lines for free text that needs them), in the compact list the price
// at its trailing edge, in the list the article-number or "Freitext" badge after the name.
void paintNameLine(QPainter& painter, const ItemCard& item, int x, int y, int right, int nameHeight)
{
    const QFontMetrics nameMetrics(item.nameFont);
    int nameRight = right;
    QString trailingBadge;
    // The picker gets no badge here, since paintItem draws its free text badge in the trailing
    // column. The compact list leaves out the article number, which paintCompactDetails puts on
    // the second line.
    if (!item.picker)
        trailingBadge = item.freeText ? item.freeTextBadge : (item.compact ? QString() : item.article);
    int badgeWidth = 0;
    if (!trailingBadge.isEmpty())
        badgeWidth = capsuleWidth(trailingBadge, item.badgeFont, QSize(7, 3)) + 8;
    // paintItem draws no price column for the compact list, so the price has to come from here.
    // The name then ends 12 before it.
    if (!item.picker && item.compact && !item.freeText) {
        // The compact title line carries the price at its trailing edge.
        const QFont priceFont = font(TextStyle::Body, QFont::Bold, true);
        const int width = QFontMetrics(priceFont).horizontalAdvance(item.price);
        painter.setFont(priceFont);
        painter.setPen(DesignTokens::primary());
        painter.drawText(QRect(right - width, y, width, nameMetrics.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, item.price);
        nameRight = right - width - 12;
    }
    painter.setFont(item.nameFont);
    painter.setPen(DesignTokens::primary());
    // Reserves the badge before the name is shortened, so a long name can't push it off the card.
    // On a very narrow card the width stops at 0 instead of turning negative.
    const int nameWidth = std::max(0, nameRight - x - badgeWidth);
    QRect nameRect(x, y, nameWidth, nameHeight);
    // A height above one line is how paintItem asks for a wrapped name.
    if (nameHeight > nameMetrics.height()) {
        // Eliding knows only a single line, so the name is cut to the length of two lines less two
        // average characters, a reserve for the space that wrapping at words leaves unused. With a
        // width of 300 and characters of 7 that is 586.
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
            nameMetrics.elidedText(item.name, Qt::ElideRight, nameWidth * 2 - nameMetrics.averageCharWidth() * 2));
    } else {
        const QString shown = nameMetrics.elidedText(item.name, Qt::ElideRight, nameWidth);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
        // Shrinks the rectangle to the text really drawn, so the badge follows a short name
        // directly. A wrapped name keeps the full width, and its badge stands at the right.
        nameRect.setWidth(nameMetrics.horizontalAdvance(shown));
    }
    if (!trailingBadge.isEmpty()) {
        const bool blue = item.freeText;
        // The badge starts 8 after the name, but no later than the place reserved for it. With a
        // right limit of 500 and 48 reserved, of which 8 are the gap, that place is 460.
        drawCapsule(painter, std::min(nameRect.right() + 8, nameRight - badgeWidth + 8), y + nameMetrics.height() / 2,
            trailingBadge, blue ? item.badgeFont : font(TextStyle::Caption, std::nullopt, true),
            DesignTokens::withOpacity(blue ? DesignTokens::blue() : DesignTokens::secondary(), blue ? 0.10 : 0.08),
            blue ? DesignTokens::blue() : DesignTokens::secondary(), QSize(7, 3));
    }
}

// The compact list's second line: article number, unit and VAT badge.
void paintCompactDetails(QPainter& painter, const ItemCard& item, int x, int y, const QFont& secondFont)
{
    const QFontMetrics secondMetrics(secondFont);
    int cx = x;
    // Without an article number its gap is dropped too, and the unit moves to the start of the
    // line.
    if (!item.article.isEmpty()) {
        const QFont articleFont = font(TextStyle::Caption, std::nullopt, true);
        painter.setFont(articleFont);
        painter.setPen(DesignTokens::secondary());
        const int width = QFontMetrics(articleFont).horizontalAdvance(item.article);
        painter.drawText(QRect(cx, y, width, secondMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, item.article);
        cx += width + 8;
    }
    painter.setFont(secondFont);
    painter.setPen(DesignTokens::tertiary());
    const int unitWidth = secondMetrics.horizontalAdvance(item.unit);
    painter.drawText(QRect(cx, y, unitWidth, secondMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, item.unit);
    cx += unitWidth + 8;
    drawCapsule(painter, cx, y + secondMetrics.height() / 2, item.vat, item.badgeFont,
        DesignTokens::withOpacity(DesignTokens::secondary(), 0.08), DesignTokens::secondary(), QSize(6, 2));
}

} // namespace

CatalogRowDelegate::CatalogRowDelegate(Style style, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_style(style)
{ }

QRect CatalogRowDelegate::headerMenuRect(const QRect& rowRect)
{
    // Works on the full row rectangle, not on the inset one paintHeader uses for the title;
    // painter and click test must both pass the full one. For a row 400 by 40 at the origin the
    // square starts at 369, 11.
    return QRect(rowRect.right() - headerMenuSize - 4, rowRect.bottom() - headerMenuSize - 2, headerMenuSize,
        headerMenuSize);
}

// Gives the height alone and must foresee what paintItem draws without knowing the width. Free
// text therefore always gets room for two name lines, even when its name turns out to need one.
QSize CatalogRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = CatalogRowsModel::RowKind(index.data(CatalogRowsModel::KindRole).toInt());
    if (kind == CatalogRowsModel::RowKind::header)
        return QSize(0, QFontMetrics(font(TextStyle::Subheadline, QFont::DemiBold)).height() + 22);
    const bool freeText = index.data(CatalogRowsModel::FreeTextRole).toBool();
    int content;
    if (m_style == Style::picker) {
        const int name = QFontMetrics(font(TextStyle::Subheadline, QFont::DemiBold)).height() * (freeText ? 2 : 1);
        // The 20 is the picker's padding of 10 above and below. With a name of 16 and a caption of
        // 13 the text needs 31, so the tile's 36 decides: 56, and 64 with the gap.
        content = std::max(36, name + 2 + QFontMetrics(font(TextStyle::Caption)).height()) + 20;
    } else {
        const int name = QFontMetrics(font(TextStyle::Body, QFont::DemiBold)).height() * (freeText ? 2 : 1);
        // In the wide form the price may be taller than the name, so the difference is added. With
        // a name of 20, a price of 25 and a second line of 18 this gives 5 + 18 + 4 = 27.
        const int second = m_compact ? QFontMetrics(font(TextStyle::Subheadline)).height() + 6
                                     : std::max(QFontMetrics(font(TextStyle::Title3, QFont::Bold)).height() - name, 0)
                + QFontMetrics(font(TextStyle::Subheadline)).height() + 4;
        // Wide free text has no second line and reserves its two name lines only. The 24 is the
        // list's padding of 12 above and below; the 47 of the example above becomes 71, and 79
        // with the gap.
        content = std::max(44, name + (freeText && !m_compact ? 0 : second)) + 24;
    }
    // The list gives every row its viewport's width.
    (void)option;
    return QSize(0, content + rowGap);
}

void CatalogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The helpers change pen and font freely, and the view goes on using the same painter, so its
    // state is saved here and restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row that is no header and has a null title is left unpainted, though it keeps the height
    // from sizeHint.
    if (CatalogRowsModel::RowKind(index.data(CatalogRowsModel::KindRole).toInt()) == CatalogRowsModel::RowKind::header)
        paintHeader(*painter, option, index);
    else if (!index.data(CatalogRowsModel::TitleRole).isNull())
        paintItem(*painter, option, index);
    painter->restore();
}

void CatalogRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool ungrouped = index.data(CatalogRowsModel::UngroupedRole).toBool();
    // The 8 taken off the top pushes the title down, closer to the cards of its own section than
    // to those above.
    const QRect row = option.rect.adjusted(4, 8, -4, 0);
    int x = row.left();
    const int centerY = row.center().y();
    if (m_style == Style::picker) {
        const QFont symbolFont = font(TextStyle::Caption);
        const int width = QFontMetrics(symbolFont).height();
        SymbolIcon::paint(painter, QRectF(x, row.top(), width, row.height()),
            ungrouped ? QStringLiteral("tray") : QStringLiteral("folder"), symbolFont, DesignTokens::secondary());
        x += width + 8;
    }
    const QFont titleFont = font(TextStyle::Subheadline, QFont::DemiBold);
    const QString title = index.data(CatalogRowsModel::TitleRole).toString();
    const QFontMetrics titleMetrics(titleFont);
    // Room for the menu symbol is kept in the ungrouped section too, although no symbol is drawn
    // there, so titles are cut at the same place in all sections.
    const int reserved = showsHeaderMenus() ? headerMenuSize + 16 : 0;
    // The 60 is kept for the count capsule behind the title. In a row 400 wide with header menus a
    // title starting at 4 gets 395 - 4 - 60 - 42 = 289.
    const QString shown = titleMetrics.elidedText(title, Qt::ElideRight, std::max(0, row.right() - x - 60 - reserved));
    painter.setFont(titleFont);
    painter.setPen(ungrouped ? DesignTokens::secondary() : DesignTokens::primary());
    painter.drawText(QRect(x, row.top(), titleMetrics.horizontalAdvance(shown) + 2, row.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
    x += titleMetrics.horizontalAdvance(shown) + 8;
    drawCapsule(painter, x, centerY, LocalizedStrings::count(index.data(CatalogRowsModel::CountRole).toInt()),
        font(TextStyle::Caption, QFont::Medium, true), DesignTokens::withOpacity(DesignTokens::secondary(), 0.08),
        DesignTokens::secondary(), QSize(6, 2));
    // The ungrouped section has no group to rename or dissolve, so it shows no menu symbol.
    if (showsHeaderMenus() && !ungrouped) {
        const QRect menu = headerMenuRect(option.rect);
        const QFont menuFont = font(TextStyle::Body);
        SymbolIcon::paint(painter, QRectF(menu), QStringLiteral("ellipsis.circle"), menuFont, DesignTokens::secondary());
    }
}

// Works from the outside in: the card, the mark and tile from the left, the trailing column from
// the right, then the text between them. The order matters, since x and right must be final before
// the name is measured.
void CatalogRowDelegate::paintItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool picker = m_style == Style::picker;
    const bool freeText = index.data(CatalogRowsModel::FreeTextRole).toBool();
    // The role has three answers: an invalid value means no mark at all, false an empty circle and
    // true a filled one. Hence the variant is kept, and not just its bool.
    const QVariant selectedState = index.data(CatalogRowsModel::SelectedRole);
    const bool selected = selectedState.toBool();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor tint = freeText ? DesignTokens::blue() : DesignTokens::accent();

    const QRectF card = paintCardGround(painter, option.rect, picker, selected, hovered);
    const int sidePadding = picker ? 14 : 16;
    const int verticalPadding = picker ? 10 : 12;
    // These paddings are the ones sizeHint adds to the content, 10 twice in the picker and 12
    // twice in the list.
    const QRect inner = card.toRect().adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding);
    int x = inner.left();
    if (selectedState.isValid())
        x = paintSelectionMark(painter, inner, x, selected);
    x = paintTile(painter, inner, x, picker, tint, index.data(CatalogRowsModel::SymbolRole).toString());

    const ItemCard item { picker, m_compact, freeText, index.data(CatalogRowsModel::TitleRole).toString(),
        index.data(CatalogRowsModel::DescriptionRole).toString(),
        index.data(CatalogRowsModel::ArticleNumberRole).toString(), index.data(CatalogRowsModel::PriceTextRole).toString(),
        index.data(CatalogRowsModel::UnitTextRole).toString(), index.data(CatalogRowsModel::VATTextRole).toString(),
        LocalizedStrings::text(QStringLiteral("Freitext")), font(TextStyle::Caption, QFont::Medium),
        font(picker ? TextStyle::Subheadline : TextStyle::Body, QFont::DemiBold) };
    const QFontMetrics nameMetrics(item.nameFont);
    int right = inner.right();

    // The trailing column: price and unit of priced items, the "Freitext" badge of free text in the picker.
    if (!freeText && (picker || !m_compact)) {
        right = paintPriceColumn(painter, item, inner, right);
    } else if (freeText && picker) {
        const int width = capsuleWidth(item.freeTextBadge, item.badgeFont, QSize(7, 3));
        drawCapsule(painter, right - width, inner.center().y(), item.freeTextBadge, item.badgeFont,
            DesignTokens::withOpacity(DesignTokens::blue(), 0.10), DesignTokens::blue(), QSize(7, 3));
        right -= width + 12;
    }

    // The text block, centred: the name line over the description or the compact details.
    const int nameLines = freeText ? 2 : 1;
    const QFont secondFont = picker ? font(TextStyle::Caption) : font(TextStyle::Subheadline);
    const QFontMetrics secondMetrics(secondFont);
    QString secondLine;
    // Free text and compact cards show no description; the picker ignores the compact form and
    // keeps it.
    if (!freeText && !(m_compact && !picker))
        secondLine = item.description;
    const bool compactDetails = !picker && m_compact && !freeText;
    // Free text takes a second line only when its name is wider than the space left: with 300
    // free, a name of 340 wraps and one of 280 doesn't. Other items stay on one line.
    const int nameHeight = nameMetrics.height() * (freeText ? std::min(nameLines, nameMetrics.horizontalAdvance(item.name) > right - x ? 2 : 1) : 1);
    // Without a second line its gap falls away as well, so a lone name sits in the middle of the
    // card. In the list a name of 20 and a second line of 18 make 42, a lone name 20.
    const int textHeight = nameHeight + (secondLine.isEmpty() && !compactDetails ? 0 : (picker ? 2 : 4) + secondMetrics.height());
    int y = inner.center().y() - textHeight / 2;
    paintNameLine(painter, item, x, y, right, nameHeight);
    y += nameHeight + (picker ? 2 : 4);

    if (compactDetails) {
        paintCompactDetails(painter, item, x, y, secondFont);
    } else if (!secondLine.isEmpty()) {
        painter.setFont(secondFont);
        painter.setPen(DesignTokens::secondary());
        // simplified turns line breaks and runs of blanks into single spaces, so a description of
        // several lines fits on this one before it is cut.
        painter.drawText(QRect(x, y, std::max(0, right - x), secondMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
            secondMetrics.elidedText(secondLine.simplified(), Qt::ElideRight, std::max(0, right - x)));
    }
}
