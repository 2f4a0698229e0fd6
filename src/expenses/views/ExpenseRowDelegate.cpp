// Paints an expense's row card.
#include "expenses/views/ExpenseRowDelegate.h"

#include "expenses/ExpenseRowCardContent.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseColors.h"
#include "lists/views/RowCardPainter.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using RowCardPainter::BadgeStyle;

// Paints expense rows as cards in a narrow layout of stacked lines or a wide one with tile, middle
// and trailing column. paint() turns the model's expense into card content, has the card
// background drawn and passes the remaining rectangle to one of the two layouts. sizeHint()
// computes the height from the same fonts, gaps and chip heights without looking at the row, so
// rows of one mode are equally high. A change to a vertical measure in a layout therefore has to
// be repeated in sizeHint().
constexpr int rowTileEdge = 40;
// The space between the two chip lines of a narrow row, used both for painting and for the height
// in sizeHint().
constexpr int rowChipGap = 4;

QFont rowTitleFont()
{
    return ScaledFont::font({ TextStyle::Body, QFont::DemiBold });
}

QFont rowAmountFont(bool compact)
{
    // The narrow layout takes the smaller style because the amount shares its line with the title.
    return ScaledFont::font({ compact ? TextStyle::Body : TextStyle::Title3, QFont::Bold, true });
}

QFont rowDetailFont()
{
    return ScaledFont::font({ TextStyle::Subheadline });
}

QFont rowCaptionFont()
{
    return ScaledFont::font({ TextStyle::Caption });
}

struct RowCapsule
{
    QString text;
    BadgeStyle style;
};

// The payment chip, then the badges in their order.
QList<RowCapsule> rowCapsulesOf(const ExpenseRowCardContent& card)
{
    // The payment chip is put first so that it is the last to be dropped when a wide row runs out
    // of space.
    QList<RowCapsule> capsules { { card.state.shortText(), { ExpenseColors::color(card.state.color()), false, true, {} } } };
    for (const ExpenseBadge& badge : card.badges)
        capsules.append({ badge.title, { ExpenseColors::color(badge.color), false, true, badge.systemImage.value_or(QString()) } });
    return capsules;
}

int rowLineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

// Text drawn whole at the right edge of the line; returns its left edge.
int paintRowTrailingText(QPainter& painter, const QRect& line, const QString& text, const QFont& font, const QColor& color)
{
    const int width = QFontMetrics(font).horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(color);
    // QRect::right() is the last pixel inside, left + width - 1. For a line from 0 with width 200
    // and a text of 50, the rectangle covers 148 to 199 and 149 is returned. The spare pixels and
    // TextDontClip keep glyphs that reach past their advance from being cut.
    painter.drawText(QRect(line.right() - width - 1, line.top(), width + 2, line.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
    return line.right() - width;
}

void paintNarrowRow(QPainter& painter, const QRect& content, const ExpenseRowCardContent& card)
{
    int y = content.top();
    const int first = std::max(rowLineHeight(rowTitleFont()), rowLineHeight(rowAmountFont(true)));
    const QRect firstLine(content.left(), y, content.width(), first);
    // The amount first: the title gives way.
    const int amountLeft = paintRowTrailingText(painter, firstLine, card.amount, rowAmountFont(true), DesignTokens::primary());
    // The title gets what the amount leaves, less a gap of 8. A very wide amount would make this
    // negative, hence the lower bound of 0.
    RowCardPainter::paintLabel(painter, firstLine.left(), firstLine, std::max(0, amountLeft - 8 - firstLine.left()), {},
        card.title, rowTitleFont(), DesignTokens::primary());
    y += first + 6;

    // The chips wrap onto a second line instead of widening the card.
    int x = content.left();
    int chipTop = y;
    for (const RowCapsule& capsule : rowCapsulesOf(card)) {
        const int width = RowCardPainter::badgeWidth(capsule.text, capsule.style);
        // The first chip of a line never wraps, however wide, since a new line would not help it.
        // With content from 0 to 199 and chips of 90, the second starts at 96 and ends at 186; the
        // third would start at 192 and end at 282, so it moves to the next line.
        if (x > content.left() && x + width > content.right()) {
            x = content.left();
            chipTop += RowCardPainter::badgeHeight() + rowChipGap;
        }
        RowCardPainter::paintBadge(painter, x, QRect(x, chipTop, content.right() - x, RowCardPainter::badgeHeight()), capsule.text,
            capsule.style);
        x += width + 6;
    }
    // Two chip lines are reserved even if one was enough, which keeps the last line at the place
    // sizeHint() allows for.
    y += 2 * RowCardPainter::badgeHeight() + rowChipGap + 6;

    const QRect third(content.left(), y, content.width(), rowLineHeight(rowDetailFont()));
    const int dateLeft = paintRowTrailingText(painter, third, card.date, rowDetailFont(), DesignTokens::tertiary());
    RowCardPainter::paintLabel(painter, third.left(), third, std::max(0, dateLeft - 8 - third.left()), card.categorySymbol,
        card.meta, rowDetailFont(), DesignTokens::secondary());
}

void paintWideRow(QPainter& painter, const QRect& content, const ExpenseRowCardContent& card)
{
    // The category tile.
    const QRectF tile(content.left(), content.center().y() - rowTileEdge / 2.0 + 0.5, rowTileEdge, rowTileEdge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.1));
    painter.drawEllipse(tile);
    const QFont body = ScaledFont::font({ TextStyle::Body });
    const int symbolEdge = SymbolIcon::edge(body);
    SymbolIcon::paint(painter, QRectF(tile.center().x() - symbolEdge / 2.0, tile.top(), symbolEdge, tile.height()),
        card.categorySymbol, body, DesignTokens::accent());

    // The trailing column, whole: the amount and the long state text.
    const QColor stateColor = ExpenseColors::color(card.state.color());
    const int amountHeight = rowLineHeight(rowAmountFont(false));
    const int captionHeight = rowLineHeight(rowCaptionFont());
    // Measured before the middle column, which has to make do with the width that is left.
    const int trailingWidth = std::max(QFontMetrics(rowAmountFont(false)).horizontalAdvance(card.amount),
        QFontMetrics(rowCaptionFont()).horizontalAdvance(card.stateText));
    const int trailingTop = content.center().y() - (amountHeight + 4 + captionHeight) / 2;
    // The extra pixel makes trailing.right() equal content.right(), so both texts end exactly at
    // the content's edge.
    const QRect trailing(content.right() - trailingWidth, trailingTop, trailingWidth + 1, amountHeight + 4 + captionHeight);
    paintRowTrailingText(painter, QRect(trailing.left(), trailing.top(), trailing.width(), amountHeight), card.amount,
        rowAmountFont(false), DesignTokens::primary());
    paintRowTrailingText(painter, QRect(trailing.left(), trailing.top() + amountHeight + 4, trailing.width(), captionHeight),
        card.stateText, rowCaptionFont(), stateColor);

    // The middle: title with chip and badges, then the meta text and the date.
    const int left = int(tile.right()) + 14;
    const int right = trailing.left() - 14;
    const int first = std::max(rowLineHeight(rowTitleFont()), RowCardPainter::badgeHeight());
    const int second = rowLineHeight(rowDetailFont());
    const int top = content.center().y() - (first + 6 + second) / 2;
    const QList<RowCapsule> capsules = rowCapsulesOf(card);
    const QRect firstLine(left, top, std::max(0, right - left), first);
    // The title keeps at least a third of the line; capsules that no longer fit are left out.
    const int titleWidth = QFontMetrics(rowTitleFont()).horizontalAdvance(card.title);
    int capsulesWidth = 0;
    for (const RowCapsule& capsule : capsules)
        capsulesWidth += RowCardPainter::badgeWidth(capsule.text, capsule.style) + 8;
    // On a line of 300 with a title of 250, capsules of 120 leave the title 180. Capsules of 240
    // would leave only 60, so the title gets its third, 100, and the loop below drops what no
    // longer fits.
    const int titleSpace = std::max(std::min(titleWidth, firstLine.width() - capsulesWidth), firstLine.width() / 3);
    int x = left + RowCardPainter::paintLabel(painter, left, firstLine, titleSpace, {}, card.title, rowTitleFont(), DesignTokens::primary()) + 8;
    for (const RowCapsule& capsule : capsules) {
        const int width = RowCardPainter::badgeWidth(capsule.text, capsule.style);
        // Stops at the first capsule that does not fit, even if a later one is narrower, so the
        // ones shown are the first in order without gaps.
        if (x + width > firstLine.right())
            break;
        x += RowCardPainter::paintBadge(painter, x, firstLine, capsule.text, capsule.style) + 8;
    }
    const QRect secondLine(left, top + first + 6, std::max(0, right - left), second);
    const int metaWidth = QFontMetrics(rowDetailFont()).horizontalAdvance(card.meta);
    // Includes the calendar symbol and its gap of 4, which are drawn with the date.
    const int dateWidth = QFontMetrics(rowDetailFont()).horizontalAdvance(card.date) + SymbolIcon::edge(rowDetailFont()) + 4;
    // The meta text keeps at least half the line. With a line of 300 and a date of 90, a meta text
    // of 260 gets 300 - 90 - 12 = 198; on a line of 120 only 18 would remain, so it gets 60 and
    // the date has to give way.
    const int metaSpace = std::max(std::min(metaWidth, secondLine.width() - dateWidth - 12), secondLine.width() / 2);
    const int used = RowCardPainter::paintLabel(painter, left, secondLine, metaSpace, {}, card.meta, rowDetailFont(), DesignTokens::secondary());
    const int dateLeft = left + used + 12;
    RowCardPainter::paintLabel(painter, dateLeft, secondLine, secondLine.right() - dateLeft, QStringLiteral("calendar"), card.date,
        rowDetailFont(), DesignTokens::tertiary());
}

} // namespace

// The clock is stored as a function and asked at each paint, so the content is worked out for the
// current date and not for the delegate's creation.
ExpenseRowDelegate::ExpenseRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_now(&Date::now)
{ }

QSize ExpenseRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    int content = 0;
    if (m_compact) {
        // Follows paintNarrowRow() from top to bottom: with title 20, amount 22, chips 18 and
        // detail 16 it is 22 + 6 + 36 + 4 + 6 + 16 = 90.
        content = std::max(rowLineHeight(rowTitleFont()), rowLineHeight(rowAmountFont(true))) + 6 + 2 * RowCardPainter::badgeHeight()
            + rowChipGap + 6 + rowLineHeight(rowDetailFont());
    } else {
        const int middle = std::max(rowLineHeight(rowTitleFont()), RowCardPainter::badgeHeight()) + 6 + rowLineHeight(rowDetailFont());
        const int trailing = rowLineHeight(rowAmountFont(false)) + 4 + rowLineHeight(rowCaptionFont());
        // The three columns are centred side by side, so the tallest decides: a tile of 40, a
        // middle of 42 and a trailing column of 46 give 46.
        content = std::max({ rowTileEdge, middle, trailing });
    }
    return QSize(0, content + 2 * RowCardPainter::padding + RowCardPainter::cardSpacing + 2);
}

void ExpenseRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row whose expense was deleted meanwhile draws nothing.
    const Expense* expense = ExpenseRowsModel::expense(index);
    if (!expense)
        return;
    const std::optional<ExpenseRowCardContent> card = ExpenseRowCardContent::of(*expense, m_now(), m_baseCurrencyCode);
    if (!card)
        return;
    // Both early returns lie before save(), so each save() is matched by the restore() below and
    // the view's painter comes back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect content = RowCardPainter::paintCard(*painter, option, ExpenseColors::color(card->state.color()));
    // Has to be the same mode sizeHint() used, or the layout will not match the row's height.
    if (m_compact)
        paintNarrowRow(*painter, content, *card);
    else
        paintWideRow(*painter, content, *card);
    painter->restore();
}
