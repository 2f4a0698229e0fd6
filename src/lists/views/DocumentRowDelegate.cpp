// What the document row delegates share.
#include "lists/views/DocumentRowDelegate.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>

// Supplies the fonts, the clock and the amount painting that row delegates draw their cards with.
// Fonts are asked from ScaledFont on each call and none is kept here. Both painting helpers leave
// their font and pen set on the caller's painter, so a caller must choose its own before drawing
// further text.
DocumentRowDelegate::DocumentRowDelegate(QObject *parent) : QStyledItemDelegate(parent), m_now(&Date::now) {}

void DocumentRowDelegate::setClock(std::function<Date()> now)
{
    // Must hold a callable, since now() invokes it without a check.
    m_now = std::move(now);
}

QFont DocumentRowDelegate::numberFont()
{
    return ScaledFont::font({TextStyle::Body, QFont::DemiBold, true});
}

QFont DocumentRowDelegate::amountFont(bool compact)
{
    return ScaledFont::font({compact ? TextStyle::Body : TextStyle::Title3, QFont::Bold, true});
}

QFont DocumentRowDelegate::detailFont()
{
    return ScaledFont::font({TextStyle::Subheadline});
}

QFont DocumentRowDelegate::captionFont()
{
    return ScaledFont::font({TextStyle::Caption});
}

void DocumentRowDelegate::paintCompactNumberLine(QPainter &painter, const QRect &line, const QString &number,
                                                 const QString &amount)
{
    const QFontMetrics numberMetrics(numberFont());
    const int amountWidth = QFontMetrics(amountFont(true)).horizontalAdvance(amount);
    painter.setFont(amountFont(true));
    painter.setPen(DesignTokens::primary());
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, amount);
    painter.setFont(numberFont());
    painter.drawText(QRect(line.left(), line.top(), line.width() - amountWidth - 8, line.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     numberMetrics.elidedText(number, Qt::ElideMiddle, line.width() - amountWidth - 8));
}

void DocumentRowDelegate::paintTrailingAmount(QPainter &painter, const QRect &trailing, const QString &amount)
{
    painter.setFont(amountFont(false));
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRect(trailing.left(), trailing.top(), trailing.width(), QFontMetrics(amountFont(false)).height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, amount);
}
