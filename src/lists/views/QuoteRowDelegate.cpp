// Paints a quote's row card.
#include "lists/views/QuoteRowDelegate.h"

#include "lists/DocumentRowsModel.h"
#include "lists/QuoteRowCardContent.h"
#include "lists/views/RowCardPainter.h"
#include "lists/views/RowTintColor.h"
#include "model/Quote.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"

#include <QPainter>

// Depends only on the layout and the fonts, never on the index, which keeps the rows uniform. The
// gaps of 6 and 8 repeat those of paint and have to change with them. With a first line of 20, a
// badge of 18 and a detail line of 16, the compact lines take 20 + 6 + 18 + 6 + 16 = 66 and the
// regular ones 20 + 8 + 16 = 44, before padding and spacing.
QSize QuoteRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    const int first = std::max(QFontMetrics(numberFont()).height(), QFontMetrics(amountFont(m_compact)).height());
    const int detail = QFontMetrics(detailFont()).height();
    const int lines = m_compact ? first + 6 + RowCardPainter::badgeHeight() + 6 + detail
                                : std::max(first, RowCardPainter::badgeHeight()) + 8 + detail;
    // The last 2 make room for the half-pixel insets at the card's top and bottom edge.
    return QSize(0, lines + 2 * RowCardPainter::padding + RowCardPainter::cardSpacing + 2);
}

void QuoteRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Both early returns come before save, so they leave the painter untouched; from save on, each
    // way out must restore it.
    auto *quote = ManagedObject::as<Quote>(DocumentRowsModel::object(index));
    if (!quote)
        return;
    const std::optional<QuoteRowCardContent> card = QuoteRowCardContent::of(*quote, now());
    if (!card)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor status = RowTintColor::of(card->statusTint);
    // The returned rectangle lies between the status bar and the chevron, and all the text below
    // is placed within it.
    const QRect content = RowCardPainter::paintCard(*painter, option, status);
    const QFontMetrics numberMetrics(numberFont());
    const QFontMetrics amountMetrics(amountFont(m_compact));
    const QFontMetrics detail(detailFont());
    const QFontMetrics caption(captionFont());
    const RowCardPainter::BadgeStyle statusStyle{status, false, false, QString()};
    const RowCardPainter::BadgeStyle secondStyle{RowTintColor::of(card->secondBadgeTint), true, true, QString()};
    const int firstHeight = std::max({numberMetrics.height(), amountMetrics.height(), RowCardPainter::badgeHeight()});

    if (m_compact) {
        int y = content.top();
        paintCompactNumberLine(*painter, QRect(content.left(), y, content.width(), firstHeight), card->number, card->amount);
        y += firstHeight + 6;
        const QRect badges(content.left(), y, content.width(), RowCardPainter::badgeHeight());
        int x = content.left() + RowCardPainter::paintBadge(*painter, content.left(), badges, card->statusLabel, statusStyle) + 6;
        if (card->secondBadge)
            RowCardPainter::paintBadge(*painter, x, badges, *card->secondBadge, secondStyle);
        y += RowCardPainter::badgeHeight() + 6;
        const QRect third(content.left(), y, content.width(), detail.height());
        const QString validity = LocalizedStrings::text(QStringLiteral("Gültig bis")) + QLatin1Char(' ') + card->validUntil;
        const int validityWidth = caption.horizontalAdvance(validity);
        // The third line is filled from the right, so validity and date keep their full width and
        // the client gets the rest. On a line from 0 to 299, a validity of 80 starts at 299 - 80 +
        // 1 = 220, a date of 60 ends at 209 and starts at 150, and the client has 139 left.
        RowCardPainter::paintLabel(*painter, third.right() - validityWidth + 1, third, validityWidth, {}, validity, captionFont(),
                                   card->isPastValidity ? RowTintColor::of(RowTint::orange) : DesignTokens::secondary());
        int right = third.right() - validityWidth - 10;
        const int dateWidth = detail.horizontalAdvance(card->quoteDate);
        RowCardPainter::paintLabel(*painter, right - dateWidth + 1, third, dateWidth, {}, card->quoteDate, detailFont(),
                                   DesignTokens::tertiary());
        right -= dateWidth + 10;
        RowCardPainter::paintLabel(*painter, third.left(), third, right - third.left(), QStringLiteral("person"), card->client,
                                   detailFont(), DesignTokens::secondary());
        painter->restore();
        return;
    }

    const int amountWidth = amountMetrics.horizontalAdvance(card->amount);
    // The column is as wide as the wider of amount and date, so neither is cut; the leading side
    // ends 16 before it.
    const int trailingWidth = std::max(amountWidth, caption.horizontalAdvance(card->quoteDate));
    const QRect trailing(content.right() - trailingWidth + 1, content.top(), trailingWidth, content.height());
    paintTrailingAmount(*painter, trailing, card->amount);
    painter->setFont(captionFont());
    painter->setPen(DesignTokens::secondary());
    painter->drawText(QRect(trailing.left(), trailing.bottom() - caption.height() + 1, trailing.width(), caption.height()),
                      Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, card->quoteDate);

    const int leadingRight = trailing.left() - 16;
    const QRect first(content.left(), content.top(), leadingRight - content.left(), firstHeight);
    painter->setFont(numberFont());
    painter->setPen(DesignTokens::primary());
    // The number may take half the line at most, which leaves room for badges. It is elided in the
    // middle so that its start and end stay readable.
    const QString number = numberMetrics.elidedText(card->number, Qt::ElideMiddle, first.width() / 2);
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, number);
    int x = first.left() + numberMetrics.horizontalAdvance(number) + 10;
    // A badge is drawn only if it fits whole, and x moves on only when it was drawn. With a right
    // edge of 299 and x at 120, a status badge of 90 fits and moves x to 216; a second one of 90
    // would reach 306 and is left out.
    if (x + RowCardPainter::badgeWidth(card->statusLabel, statusStyle) <= first.right())
        x += RowCardPainter::paintBadge(*painter, x, first, card->statusLabel, statusStyle) + 6;
    if (card->secondBadge && x + RowCardPainter::badgeWidth(*card->secondBadge, secondStyle) <= first.right())
        RowCardPainter::paintBadge(*painter, x, first, *card->secondBadge, secondStyle);

    const QRect second(content.left(), content.bottom() - detail.height() + 1, leadingRight - content.left(), detail.height());
    // The client takes its natural width up to half the line, with the font height standing in for
    // the symbol's edge. On a line of 300, a name of 100 at height 16 gets 120, and a long one
    // stops at 150.
    const int clientWidth = std::min(second.width() / 2, detail.horizontalAdvance(card->client) + detail.height() + 4);
    // paintLabel returns the width it used, not the width allowed, so the validity follows 16
    // after the visible name even when that is short.
    x = second.left() + RowCardPainter::paintLabel(*painter, second.left(), second, clientWidth, QStringLiteral("person"),
                                                   card->client, detailFont(), DesignTokens::secondary()) + 16;
    RowCardPainter::paintLabel(*painter, x, second, second.right() - x, QStringLiteral("clock"),
                               LocalizedStrings::text(QStringLiteral("bis")) + QLatin1Char(' ') + card->validUntil, detailFont(),
                               DesignTokens::tertiary());
    painter->restore();
}
