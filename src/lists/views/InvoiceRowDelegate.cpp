// Paints an invoice's row card.
#include "lists/views/InvoiceRowDelegate.h"

#include "lists/DocumentRowsModel.h"
#include "lists/InvoiceRowCardContent.h"
#include "lists/views/RowCardPainter.h"
#include "lists/views/RowTintColor.h"
#include "model/Invoice.h"
#include "ui/views/DesignTokens.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

using RowCardPainter::BadgeStyle;

BadgeStyle styleOf(const InvoiceRowCardContent::Badge &badge)
{
    return {RowTintColor::of(badge.tint), badge.style == InvoiceRowCardContent::Badge::Style::solid, badge.bold,
            badge.warningSymbol ? QStringLiteral("exclamationmark.triangle.fill") : QString()};
}

// Badges from x to the right edge, leaving out those that no longer fit; returns the next x.
int paintBadges(QPainter &painter, int x, const QRect &line, const QList<InvoiceRowCardContent::Badge> &badges)
{
    for (const InvoiceRowCardContent::Badge &badge : badges) {
        const BadgeStyle style = styleOf(badge);
        if (x + RowCardPainter::badgeWidth(badge.text, style) > line.right())
            break;
        x += RowCardPainter::paintBadge(painter, x, line, badge.text, style) + 6;
    }
    return x;
}

// Where the next piece of a compact card's badge rows goes: on the current row when it fits,
// otherwise at the start of the next one, so that no badge is left out in a narrow window.
struct BadgeFlow
{
    QRect area;
    int x;
    int y;

    static constexpr int rowGap = 4;

    QRect place(int width)
    {
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += RowCardPainter::badgeHeight() + rowGap;
        }
        const QRect line(x, y, area.right() - x + 1, RowCardPainter::badgeHeight());
        x += width + 6;
        return line;
    }
};

// The note on a paid mark of an older version, in the compact card's badge rows: on one row when it
// fits, else wrapped over the rows that are left instead of being cut.
void paintLegacyNote(QPainter &painter, BadgeFlow &flow, const QString &note, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(note);
    const QRect line = flow.place(std::min(width, flow.area.width()));
    const QColor color = RowTintColor::of(RowTint::orange);
    if (line.left() + width <= flow.area.right() + 1) {
        RowCardPainter::paintLabel(painter, line.left(), line, width, {}, note, font, color);
        return;
    }
    const QRect rest(line.left(), line.top(), flow.area.right() - line.left() + 1, flow.area.bottom() - line.top() + 1);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, note);
    flow.x = flow.area.right() + 1;
}

} // namespace

QSize InvoiceRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    const int first = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(m_compact)).height());
    const int detail = QFontMetrics(detailFont()).height();
    // Compact cards keep room for a second row of badges, which narrow windows need.
    const int lines = m_compact ? first + 6 + 2 * RowCardPainter::badgeHeight() + BadgeFlow::rowGap + 6 + detail
                                : std::max(first, RowCardPainter::badgeHeight()) + 8 + detail;
    return QSize(0, lines + 2 * RowCardPainter::padding + RowCardPainter::cardSpacing + 2);
}

void InvoiceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *invoice = ManagedObject::as<Invoice>(DocumentRowsModel::object(index));
    if (!invoice)
        return;
    const std::optional<InvoiceRowCardContent> card = InvoiceRowCardContent::of(*invoice, now());
    if (!card)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect content = RowCardPainter::paintCard(*painter, option, RowTintColor::of(card->statusTint));
    if (m_compact)
        paintCompact(*painter, content, *card);
    else
        paintRegular(*painter, content, *card);
    painter->restore();
}

bool InvoiceRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip)
        return DocumentRowDelegate::helpEvent(event, view, option, index);
    const QString tip = toolTip(index);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view, view->visualRect(index));
    return true;
}

QString InvoiceRowDelegate::toolTip(const QModelIndex &index) const
{
    if (m_compact)
        return {};
    auto *invoice = ManagedObject::as<Invoice>(DocumentRowsModel::object(index));
    if (!invoice)
        return {};
    const std::optional<InvoiceRowCardContent> card = InvoiceRowCardContent::of(*invoice, now());
    return card && card->legacyNote ? *card->legacyNote : QString();
}

void InvoiceRowDelegate::paintCompact(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card)
{
    int y = content.top();
    const int firstHeight = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(true)).height());
    paintCompactNumberLine(painter, QRect(content.left(), y, content.width(), firstHeight), card.number, card.amount);
    y += firstHeight + 6;
    const int badgeRows = 2 * RowCardPainter::badgeHeight() + BadgeFlow::rowGap;
    paintCompactBadges(painter, QRect(content.left(), y, content.width(), badgeRows), card);
    y += badgeRows + 6;
    paintCompactDetails(painter, QRect(content.left(), y, content.width(), QFontMetrics(detailFont()).height()), card);
}

void InvoiceRowDelegate::paintCompactBadges(QPainter &painter, const QRect &area, const InvoiceRowCardContent &card)
{
    BadgeFlow flow{area, area.left(), area.top()};
    for (const auto &badge : {card.typeBadge, std::optional(card.statusBadge), card.overdueBadge, card.partialBadge}) {
        if (!badge)
            continue;
        const BadgeStyle style = styleOf(*badge);
        const QRect line = flow.place(RowCardPainter::badgeWidth(badge->text, style));
        RowCardPainter::paintBadge(painter, line.left(), line, badge->text, style);
    }
    if (card.remainingAmount) {
        const int width = QFontMetrics(captionFont()).horizontalAdvance(*card.remainingAmount);
        const QRect line = flow.place(width);
        RowCardPainter::paintLabel(painter, line.left(), line, width, {}, *card.remainingAmount, captionFont(),
                                   RowTintColor::of(RowTint::orange));
    }
    if (card.legacyNote)
        paintLegacyNote(painter, flow, *card.legacyNote, captionFont());
    if (card.remindedBadge) {
        const BadgeStyle style = styleOf(*card.remindedBadge);
        const QRect line = flow.place(RowCardPainter::badgeWidth(card.remindedBadge->text, style));
        RowCardPainter::paintBadge(painter, line.left(), line, card.remindedBadge->text, style);
    }
}

void InvoiceRowDelegate::paintCompactDetails(QPainter &painter, const QRect &third, const InvoiceRowCardContent &card)
{
    QString trailing = card.invoiceDate;
    int right = third.right();
    const QFontMetrics caption(captionFont());
    if (card.paidDate || card.dueLine) {
        const QString text = card.paidDate ? *card.paidDate : *card.dueLine;
        const QColor color = card.paidDate            ? RowTintColor::of(RowTint::green)
                             : card.dueLineIsOverdue ? RowTintColor::of(RowTint::red)
                                                      : DesignTokens::secondary();
        const int width = caption.horizontalAdvance(text) + (card.paidDate ? caption.height() + 4 : 0);
        RowCardPainter::paintLabel(painter, right - width, third, width, card.paidDate ? QStringLiteral("checkmark.circle.fill") : QString(),
                                   text, captionFont(), color);
        right -= width + 10;
    }
    const int dateWidth = QFontMetrics(detailFont()).horizontalAdvance(trailing);
    RowCardPainter::paintLabel(painter, right - dateWidth, third, dateWidth, {}, trailing, detailFont(), DesignTokens::tertiary());
    right -= dateWidth + 10;
    RowCardPainter::paintLabel(painter, third.left(), third, right - third.left(), QStringLiteral("person"), card.client,
                               detailFont(), DesignTokens::secondary());
}

void InvoiceRowDelegate::paintRegular(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card)
{
    const QRect trailing = paintTrailingColumn(painter, content, card);
    const int leadingRight = trailing.left() - 16;
    paintLeadingColumn(painter, QRect(content.left(), content.top(), leadingRight - content.left(), content.height()), card);
}

QRect InvoiceRowDelegate::paintTrailingColumn(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card)
{
    const int amountWidth = QFontMetrics(amountFont(false)).horizontalAdvance(card.amount);
    QString trailingLine;
    QColor trailingColor = DesignTokens::secondary();
    QString trailingSymbol;
    if (card.paidLine) {
        trailingLine = *card.paidLine;
        trailingColor = RowTintColor::of(RowTint::green);
        trailingSymbol = QStringLiteral("checkmark.circle.fill");
    } else if (card.dueLine) {
        trailingLine = card.showsPartial && card.remainingAmount ? *card.remainingAmount + QStringLiteral(" · ") + *card.dueLine
                                                                 : *card.dueLine;
        trailingColor = card.dueLineIsOverdue ? RowTintColor::of(RowTint::red)
                        : card.showsPartial  ? RowTintColor::of(RowTint::orange)
                                             : DesignTokens::secondary();
    }
    const QFontMetrics caption(captionFont());
    const int trailingWidth = std::max(amountWidth, caption.horizontalAdvance(trailingLine) + (trailingSymbol.isEmpty() ? 0 : caption.height() + 4));
    const QRect trailing(content.right() - trailingWidth + 1, content.top(), trailingWidth, content.height());
    paintTrailingAmount(painter, trailing, card.amount);
    if (!trailingLine.isEmpty()) {
        const QRect line(trailing.left(), trailing.bottom() - caption.height() + 1, trailing.width(), caption.height());
        const int width = caption.horizontalAdvance(trailingLine) + (trailingSymbol.isEmpty() ? 0 : caption.height() + 4);
        RowCardPainter::paintLabel(painter, line.right() - width + 1, line, width, trailingSymbol, trailingLine, captionFont(),
                                   trailingColor);
    }
    return trailing;
}

void InvoiceRowDelegate::paintLeadingColumn(QPainter &painter, const QRect &leading, const InvoiceRowCardContent &card)
{
    const QFontMetrics numberMetrics(numberFont());
    const int firstHeight = std::max(numberMetrics.height(), RowCardPainter::badgeHeight());
    const QRect first(leading.left(), leading.top(), leading.width(), firstHeight);
    int x = first.left();
    if (card.typeBadge)
        x = paintBadges(painter, x, first, {*card.typeBadge});
    painter.setFont(numberFont());
    painter.setPen(DesignTokens::primary());
    const QString number = numberMetrics.elidedText(card.number, Qt::ElideMiddle, std::max(0, first.right() - x));
    painter.drawText(QRect(x, first.top(), first.right() - x, firstHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, number);
    x += numberMetrics.horizontalAdvance(number) + 10;
    QList<InvoiceRowCardContent::Badge> badges{card.statusBadge};
    for (const auto &badge : {card.overdueBadge, card.partialBadge, card.remindedBadge})
        if (badge)
            badges.append(*badge);
    paintBadges(painter, x, first, badges);

    const int detailHeight = QFontMetrics(detailFont()).height();
    const QRect second(leading.left(), leading.bottom() - detailHeight + 1, leading.width(), detailHeight);
    x = second.left();
    const int clientWidth = std::min(second.width() / 2, QFontMetrics(detailFont()).horizontalAdvance(card.client) + detailHeight + 4);
    x += RowCardPainter::paintLabel(painter, x, second, clientWidth, QStringLiteral("person"), card.client, detailFont(),
                                    DesignTokens::secondary()) + 16;
    x += RowCardPainter::paintLabel(painter, x, second, second.right() - x, QStringLiteral("calendar"), card.invoiceDate,
                                    detailFont(), DesignTokens::tertiary()) + 16;
    if (card.legacyNote && x < second.right())
        RowCardPainter::paintLabel(painter, x, second, second.right() - x, {}, *card.legacyNote, captionFont(),
                                   RowTintColor::of(RowTint::orange));
}
