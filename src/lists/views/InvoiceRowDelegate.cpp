// Paints an invoice's row card.
#include "lists/views/InvoiceRowDelegate.h"

#include "lists/DocumentRowsModel.h"
#include "lists/InvoiceRowCardContent.h"
#include "lists/views/RowCardPainter.h"
#include "lists/views/RowTintColor.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"

#include <QAbstractItemView>
#include <QPainter>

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
// fits, else wrapped over as many lines as it takes below, never cut (the card grows for it). Without
// a painter it only takes its room in the flow.
void paintLegacyNote(QPainter *painter, BadgeFlow &flow, const QString &note, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(note);
    const QRect line = flow.place(std::min(width, flow.area.width()));
    const QColor color = RowTintColor::of(RowTint::orange);
    if (line.left() + width <= flow.area.right() + 1) {
        if (painter)
            RowCardPainter::paintLabel(*painter, line.left(), line, width, {}, note, font, color);
        return;
    }
    const int restWidth = flow.area.right() - line.left() + 1;
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, std::max(1, restWidth), 100000), Qt::AlignLeft | Qt::TextWordWrap, note);
    const QRect rest(line.left(), line.top(), restWidth, wrapped.height());
    if (painter) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, note);
    }
    // What follows starts on a row of its own below the note's last line.
    flow.x = flow.area.right() + 1;
    flow.y = std::max(flow.y, rest.bottom() + 1 - RowCardPainter::badgeHeight());
}

} // namespace

namespace {

constexpr int noteGap = 4;

// The width of the list the row stands in.
int rowWidthOf(const QStyleOptionViewItem &option)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

int InvoiceRowDelegate::regularFirstHeight()
{
    const int first = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(false)).height());
    return std::max(first, RowCardPainter::badgeHeight());
}

int InvoiceRowDelegate::noteHeight(const QString &note, int width)
{
    return QFontMetrics(captionFont())
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::AlignLeft | Qt::TextWordWrap, note)
        .height();
}

int InvoiceRowDelegate::leadingWidth(int rowWidth, const InvoiceRowCardContent &card)
{
    return RowCardPainter::contentRect(QRect(0, 0, rowWidth, 200)).width() - trailingWidth(card) - 16;
}

void InvoiceRowDelegate::prepareRows(const QList<ManagedObject *> &rows) const
{
    // Read once for the list rather than one invoice at a time while it lays out; rows read before
    // are passed over. So are the rows not read yet: each status would be read on its own here, for
    // tens of thousands of rows, where the few rows laid out read theirs when they are shown.
    QList<ManagedObject *> paid;
    for (ManagedObject *row : rows) {
        const auto *invoice = row && !row->isFault() ? ManagedObject::as<Invoice>(row) : nullptr;
        if (invoice && invoice->statusRaw() == QLatin1String("paid"))
            paid.append(row);
    }
    if (!paid.isEmpty() && paid.first()->managedObjectContext())
        (void)paid.first()->managedObjectContext()->prefetchRelationship(paid, QStringLiteral("payments"));
    if (!m_compact)
        return;
    // The compact cards measure their badges: the payments and reminders of the issued ones, read
    // in two fetches for the list.
    QList<ManagedObject *> issued;
    for (ManagedObject *row : rows) {
        const auto *invoice = row && !row->isFault() ? ManagedObject::as<Invoice>(row) : nullptr;
        if (invoice && invoice->statusRaw() != QLatin1String("draft") && invoice->statusRaw() != QLatin1String("cancelled"))
            issued.append(row);
    }
    if (!issued.isEmpty() && issued.first()->managedObjectContext()) {
        (void)issued.first()->managedObjectContext()->prefetchRelationship(issued, QStringLiteral("payments"));
        (void)issued.first()->managedObjectContext()->prefetchRelationship(issued, QStringLiteral("reminders"));
    }
}

bool InvoiceRowDelegate::mayOverflowCompactBadges(const Invoice &invoice)
{
    // Two rows hold the type, status and overdue badges; the partial badge, the remaining amount,
    // the note on an older paid mark and the reminders come only with payments or reminders.
    const QString status = invoice.statusRaw();
    if (status == QLatin1String("draft") || status == QLatin1String("cancelled"))
        return false;
    return !invoice.paymentRows().isEmpty() || !invoice.reminders().isEmpty() || status == QLatin1String("paid");
}

int InvoiceRowDelegate::plainRowHeight() const
{
    const double factor = AppFontScale::shared().factor();
    if (m_plainHeight > 0 && m_plainCompact == m_compact && m_plainFactor == factor)
        return m_plainHeight;
    const int first = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(m_compact)).height());
    const int detail = QFontMetrics(detailFont()).height();
    // Compact cards keep room for a second row of badges, which narrow windows need.
    const int lines = m_compact ? first + 6 + 2 * RowCardPainter::badgeHeight() + BadgeFlow::rowGap + 6 + detail
                                : regularFirstHeight() + 8 + detail;
    m_plainHeight = lines + 2 * RowCardPainter::padding + RowCardPainter::cardSpacing + 2;
    m_plainCompact = m_compact;
    m_plainFactor = factor;
    return m_plainHeight;
}

QSize InvoiceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    int height = plainRowHeight();
    const auto *invoice = ManagedObject::as<Invoice>(DocumentRowsModel::object(index));
    if (m_compact && invoice && mayOverflowCompactBadges(*invoice)) {
        // A card whose badges and note need more than the two rows every card keeps grows for them.
        const std::optional<InvoiceRowCardContent> card = InvoiceRowCardContent::of(*invoice, now());
        if (card) {
            const QRect content = RowCardPainter::contentRect(QRect(0, 0, rowWidthOf(option), 200));
            height += std::max(0, compactBadges(nullptr, QRect(content.left(), 0, content.width(), 0), *card) - plainBadgeRowsHeight());
        }
    }
    // Only a paid invoice with recorded payments can carry a note on an older paid mark.
    if (!m_compact && invoice && invoice->statusRaw() == QLatin1String("paid") && !invoice->paymentRows().isEmpty()) {
        const std::optional<InvoiceRowCardContent> card = InvoiceRowCardContent::of(*invoice, now());
        if (card && card->legacyNote)
            height += noteGap + noteHeight(*card->legacyNote, leadingWidth(rowWidthOf(option), *card));
    }
    return QSize(0, height);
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

void InvoiceRowDelegate::paintCompact(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card)
{
    int y = content.top();
    const int firstHeight = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(true)).height());
    paintCompactNumberLine(painter, QRect(content.left(), y, content.width(), firstHeight), card.number, card.amount);
    y += firstHeight + 6;
    const int badgeRows = std::max(plainBadgeRowsHeight(), compactBadges(nullptr, QRect(content.left(), y, content.width(), 0), card));
    compactBadges(&painter, QRect(content.left(), y, content.width(), badgeRows), card);
    y += badgeRows + 6;
    paintCompactDetails(painter, QRect(content.left(), y, content.width(), QFontMetrics(detailFont()).height()), card);
}

int InvoiceRowDelegate::plainBadgeRowsHeight()
{
    return 2 * RowCardPainter::badgeHeight() + BadgeFlow::rowGap;
}

int InvoiceRowDelegate::compactBadges(QPainter *painter, const QRect &area, const InvoiceRowCardContent &card)
{
    BadgeFlow flow{area, area.left(), area.top()};
    const auto badgeAt = [&](const InvoiceRowCardContent::Badge &badge) {
        const BadgeStyle style = styleOf(badge);
        const QRect line = flow.place(RowCardPainter::badgeWidth(badge.text, style));
        if (painter)
            RowCardPainter::paintBadge(*painter, line.left(), line, badge.text, style);
    };
    for (const auto &badge : {card.typeBadge, std::optional(card.statusBadge), card.overdueBadge, card.partialBadge}) {
        if (badge)
            badgeAt(*badge);
    }
    if (card.remainingAmount) {
        const int width = QFontMetrics(captionFont()).horizontalAdvance(*card.remainingAmount);
        const QRect line = flow.place(width);
        if (painter)
            RowCardPainter::paintLabel(*painter, line.left(), line, width, {}, *card.remainingAmount, captionFont(),
                                       RowTintColor::of(RowTint::orange));
    }
    if (card.legacyNote)
        paintLegacyNote(painter, flow, *card.legacyNote, captionFont());
    if (card.remindedBadge)
        badgeAt(*card.remindedBadge);
    // The rows the badges took, down to the last one's bottom.
    return flow.y + RowCardPainter::badgeHeight() - area.top();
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

namespace {

struct TrailingLine
{
    QString text;
    QColor color = DesignTokens::secondary();
    QString symbol;
};

// The line under the regular card's amount: the paid line, or the due line after the remaining amount.
TrailingLine trailingLineOf(const InvoiceRowCardContent &card)
{
    TrailingLine line;
    if (card.paidLine) {
        line.text = *card.paidLine;
        line.color = RowTintColor::of(RowTint::green);
        line.symbol = QStringLiteral("checkmark.circle.fill");
    } else if (card.dueLine) {
        line.text = card.showsPartial && card.remainingAmount ? *card.remainingAmount + QStringLiteral(" · ") + *card.dueLine
                                                              : *card.dueLine;
        line.color = card.dueLineIsOverdue ? RowTintColor::of(RowTint::red)
                     : card.showsPartial  ? RowTintColor::of(RowTint::orange)
                                          : DesignTokens::secondary();
    }
    return line;
}

} // namespace

int InvoiceRowDelegate::trailingWidth(const InvoiceRowCardContent &card)
{
    const TrailingLine line = trailingLineOf(card);
    const QFontMetrics caption(captionFont());
    return std::max(QFontMetrics(amountFont(false)).horizontalAdvance(card.amount),
                    caption.horizontalAdvance(line.text) + (line.symbol.isEmpty() ? 0 : caption.height() + 4));
}

QRect InvoiceRowDelegate::paintTrailingColumn(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card)
{
    const TrailingLine line = trailingLineOf(card);
    const int width = trailingWidth(card);
    const QRect trailing(content.right() - width + 1, content.top(), width, content.height());
    paintTrailingAmount(painter, trailing, card.amount);
    if (!line.text.isEmpty()) {
        // Level with the client and the date, also where a note below makes the card higher.
        const QFontMetrics caption(captionFont());
        const int bottom = content.top() + regularFirstHeight() + 8 + QFontMetrics(detailFont()).height() - 1;
        const QRect row(trailing.left(), bottom - caption.height() + 1, trailing.width(), caption.height());
        const int used = caption.horizontalAdvance(line.text) + (line.symbol.isEmpty() ? 0 : caption.height() + 4);
        RowCardPainter::paintLabel(painter, row.right() - used + 1, row, used, line.symbol, line.text, captionFont(),
                                   line.color);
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
    const QRect second(leading.left(), leading.top() + regularFirstHeight() + 8, leading.width(), detailHeight);
    x = second.left();
    const int clientWidth = std::min(second.width() / 2, QFontMetrics(detailFont()).horizontalAdvance(card.client) + detailHeight + 4);
    x += RowCardPainter::paintLabel(painter, x, second, clientWidth, QStringLiteral("person"), card.client, detailFont(),
                                    DesignTokens::secondary()) + 16;
    x += RowCardPainter::paintLabel(painter, x, second, second.right() - x, QStringLiteral("calendar"), card.invoiceDate,
                                    detailFont(), DesignTokens::tertiary()) + 16;
    if (!card.legacyNote)
        return;
    // Below the details, wrapped whole: the row is as high as the note needs.
    const QRect note(leading.left(), second.bottom() + 1 + noteGap, leading.width(), leading.bottom() - second.bottom() - noteGap);
    painter.setFont(captionFont());
    painter.setPen(RowTintColor::of(RowTint::orange));
    painter.drawText(note, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, *card.legacyNote);
}
