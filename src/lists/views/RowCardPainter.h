// The drawing steps the invoice and quote row cards share: the card ground with its status bar and
// chevron, capsule badges, and a symbol with its text.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

namespace RowCardPainter {

constexpr int cardSpacing = 8;
constexpr int padding = 12;
constexpr int barWidth = 4;

struct BadgeStyle
{
    QColor tint;
    bool solid = false;
    bool bold = false;
    QString symbol;
};

// The ground of the card in the row's rectangle; returns the content rectangle between the status
// bar and the chevron.
QRect paintCard(QPainter &painter, const QStyleOptionViewItem &option, const QColor &statusColor);
// The content rectangle paintCard answers for a row's rectangle.
QRect contentRect(const QRect &row);
int badgeWidth(const QString &text, const BadgeStyle &style);
int badgeHeight();
// Draws the badge with its left edge at x, vertically centred in the line; returns its width.
int paintBadge(QPainter &painter, int x, const QRect &line, const QString &text, const BadgeStyle &style);
// A symbol and its text from the left edge, elided to the width; returns the width used.
int paintLabel(QPainter &painter, int x, const QRect &line, int maxWidth, const QString &symbol, const QString &text,
               const QFont &font, const QColor &color);

} // namespace RowCardPainter
