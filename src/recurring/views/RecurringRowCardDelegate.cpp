// The recurring card painting.
#include "recurring/views/RecurringRowCardDelegate.h"

#include "recurring/RecurringListModel.h"
#include "recurring/views/RecurringPalette.h"
#include "ui/views/ActiveStatusChip.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a template's card in one of two layouts, reading its content from the model through roles.
// The paint method draws shadow, ground and border, then hands the padded inner rectangle to the
// regular or compact painter. Both place their labels with drawLabel, which returns the width used
// so that the next label can follow. The height in sizeHint adds up the same line heights and gaps
// as the painters, so spacing has to be changed in both places together.
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 12;
constexpr int badgeSize = 44;

QFont nameFont()
{
    return ScaledFont::font({ TextStyle::Body, QFont::DemiBold });
}
QFont grossFont()
{
    return ScaledFont::font({ TextStyle::Body, QFont::Bold, true });
}
QFont detailFont()
{
    return ScaledFont::font({ TextStyle::Subheadline });
}
QFont captionFont()
{
    return ScaledFont::font({ TextStyle::Caption });
}

// A symbol and its text from x; the width used.
int drawLabel(QPainter& painter, int x, int y, int height, int maxWidth, const QString& symbol, const QString& text,
    const QFont& font, const QColor& color)
{
    // The limit covers the symbol, a gap of 4 and the text. With a symbol 14 wide, a maxWidth of
    // 22 or less, even a negative one, draws nothing and gives 0; with 100 the text is elided to
    // 82.
    const QFontMetrics metrics(font);
    const int symbolWidth = QFontMetrics(captionFont()).height();
    if (maxWidth <= symbolWidth + 8)
        return 0;
    SymbolIcon::paint(painter, QRectF(x, y, symbolWidth, height), symbol, captionFont(), color);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - symbolWidth - 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(x + symbolWidth + 4, y, maxWidth - symbolWidth - 4, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
    // Measures the elided text, not the full one, so the next label starts right after what was
    // drawn.
    return symbolWidth + 4 + metrics.horizontalAdvance(shown);
}

} // namespace

QSize RecurringRowCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    const int name = QFontMetrics(nameFont()).height() + 6;
    const int detail = QFontMetrics(detailFont()).height();
    // With font heights of 18, 16 and 14 for name, detail and caption, name is 24. Compact then
    // needs 24 + 10 + 16 + 10 + 14 = 74, and regular the larger of 44 and 24 + 6 + 16 = 46.
    const int content = isCompact() ? name + 10 + detail + 10 + QFontMetrics(captionFont()).height()
                                  : std::max(badgeSize, name + 6 + detail);
    return QSize(0, content + 2 * verticalPadding + cardSpacing);
}

void RecurringRowCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(RecurringListModel::NameRole).isNull())
        return;
    // The view paints its rows with a shared painter, so pen, font and render hint must be put
    // back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half of cardSpacing goes above the card and half below. The half pixel inset centres the one
    // pixel border on pixels, which keeps it sharp under antialiasing.
    const QRectF card
        = QRectF(option.rect.adjusted(2, cardSpacing / 2, -2, -cardSpacing / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ground;
    ground.addRoundedRect(card, 10, 10);
    // The shadow is the card shape moved down by 2. It is painted first, so the ground covers all
    // but its lower rim.
    painter->fillPath(ground.translated(0, 2), DesignTokens::withOpacity(Qt::black, 0.04));
    painter->fillPath(ground, QGuiApplication::palette().color(QPalette::Base));
    if (option.state & QStyle::State_MouseOver)
        painter->fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
    painter->setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.08), 1));
    painter->drawPath(ground);
    const QRect inner = card.toRect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (isCompact())
        paintCompact(*painter, inner, index);
    else
        paintRegular(*painter, inner, index);
    painter->restore();
}

// Works from the edges inwards: the badge and the trailing amounts are placed first, and the name
// and labels share what remains between them.
void RecurringRowCardDelegate::paintRegular(QPainter& painter, const QRect& inner, const QModelIndex& index) const
{
    const RecurrenceInterval interval = RecurrenceInterval::Value(index.data(RecurringListModel::IntervalRole).toInt());
    const QColor color = RecurringPalette::intervalColor(interval);
    const QRect badge(inner.left(), inner.center().y() - badgeSize / 2, badgeSize, badgeSize);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, 10, 10);
    painter.fillPath(badgePath, DesignTokens::withOpacity(color, 0.10));
    SymbolIcon::paint(painter, QRectF(badge).adjusted(12, 12, -12, -12), QStringLiteral("arrow.clockwise"),
        ScaledFont::font({ TextStyle::Body }), color);

    // The gross and the count on the trailing side.
    const QString gross = index.data(RecurringListModel::GrossTextRole).toString();
    const QString count = index.data(RecurringListModel::CountTextRole).toString();
    const QFontMetrics grossMetrics(grossFont());
    // The column fits the wider of the two texts, so neither is elided and the middle column gives
    // way instead.
    const int trailingWidth = std::max(grossMetrics.horizontalAdvance(gross),
        count.isEmpty() ? 0 : QFontMetrics(captionFont()).horizontalAdvance(count));
    const int nameHeight = QFontMetrics(nameFont()).height() + 6;
    const int detailHeight = QFontMetrics(detailFont()).height();
    const int columnHeight = nameHeight + 6 + detailHeight;
    const int top = inner.center().y() - columnHeight / 2;
    const QRect trailing(inner.right() - trailingWidth, top, trailingWidth, columnHeight);
    painter.setFont(grossFont());
    painter.setPen(DesignTokens::primary());
    // Without a count the gross is centred over both lines; with one it moves up to the name's
    // line.
    if (count.isEmpty()) {
        painter.drawText(trailing, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, gross);
    } else {
        painter.drawText(QRect(trailing.left(), top, trailingWidth, nameHeight), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, gross);
        painter.setFont(captionFont());
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QRect(trailing.left(), top + nameHeight + 4, trailingWidth, detailHeight),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, count);
    }

    // Name and chip, then interval, client and next day.
    const int left = badge.right() + 14;
    // With inner running from 0 to 599, the badge ends at 43 and left is 57. A trailing width of
    // 80 starts at 519, so width is 519 - 14 - 57 = 448. A chip 56 wide and its gap of 8 then
    // leave 384 for the name.
    const int width = trailing.left() - 14 - left;
    const bool active = index.data(RecurringListModel::ActiveRole).toBool();
    const QSize chip = ActiveStatusChip::size(active);
    const QFontMetrics nameMetrics(nameFont());
    const QString name = nameMetrics.elidedText(
        index.data(RecurringListModel::NameRole).toString(), Qt::ElideRight, std::max(0, width - chip.width() - 8));
    painter.setFont(nameFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRect(left, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, name);
    ActiveStatusChip::paint(painter,
        QPoint(left + nameMetrics.horizontalAdvance(name) + 8, top + (nameHeight - chip.height()) / 2), active);

    // Each label gets what the earlier ones left over. Once that falls to drawLabel's minimum
    // nothing more is drawn, so the next day is the first to drop out.
    int x = left;
    const int y = top + nameHeight + 6;
    const int right = left + width;
    x += drawLabel(painter, x, y, detailHeight, right - x, QStringLiteral("repeat"),
             index.data(RecurringListModel::IntervalTitleRole).toString(), detailFont(), DesignTokens::secondary())
        + 12;
    const bool hasClient = index.data(RecurringListModel::HasClientRole).toBool();
    x += drawLabel(painter, x, y, detailHeight, right - x,
             hasClient ? QStringLiteral("person") : QStringLiteral("exclamationmark.triangle.fill"),
             index.data(RecurringListModel::ClientTextRole).toString(), detailFont(),
             hasClient ? DesignTokens::secondary() : DesignTokens::orange())
        + 12;
    drawLabel(painter, x, y, detailHeight, right - x, QStringLiteral("calendar.badge.clock"),
        index.data(RecurringListModel::NextTextRole).toString(), detailFont(), DesignTokens::tertiary());
}

void RecurringRowCardDelegate::paintCompact(QPainter& painter, const QRect& inner, const QModelIndex& index) const
{
    const int nameHeight = QFontMetrics(nameFont()).height() + 6;
    const int detailHeight = QFontMetrics(detailFont()).height();
    const int captionHeight = QFontMetrics(captionFont()).height();
    const QString gross = index.data(RecurringListModel::GrossTextRole).toString();
    const int grossWidth = QFontMetrics(grossFont()).horizontalAdvance(gross);
    painter.setFont(grossFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRect(inner.right() - grossWidth, inner.top(), grossWidth, nameHeight), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, gross);

    const bool active = index.data(RecurringListModel::ActiveRole).toBool();
    const QSize chip = ActiveStatusChip::size(active);
    const QFontMetrics nameMetrics(nameFont());
    // The 24 is 8 between name and chip and at least 16 between chip and gross: an inner width of
    // 400 with a gross of 80 and a chip of 56 leaves 240 for the name.
    const int nameWidth = std::max(0, inner.width() - grossWidth - chip.width() - 24);
    const QString name
        = nameMetrics.elidedText(index.data(RecurringListModel::NameRole).toString(), Qt::ElideRight, nameWidth);
    // Only the font changes here; the primary colour is still the pen set for the gross, so the
    // gross has to be drawn first.
    painter.setFont(nameFont());
    painter.drawText(QRect(inner.left(), inner.top(), nameWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, name);
    ActiveStatusChip::paint(painter,
        QPoint(inner.left() + nameMetrics.horizontalAdvance(name) + 8, inner.top() + (nameHeight - chip.height()) / 2),
        active);

    int x = inner.left();
    const int y = inner.top() + nameHeight + 10;
    x += drawLabel(painter, x, y, detailHeight, inner.right() - x, QStringLiteral("repeat"),
             index.data(RecurringListModel::IntervalTitleRole).toString(), detailFont(), DesignTokens::secondary())
        + 16;
    const bool hasClient = index.data(RecurringListModel::HasClientRole).toBool();
    x += drawLabel(painter, x, y, detailHeight, inner.right() - x,
             hasClient ? QStringLiteral("person") : QStringLiteral("exclamationmark.triangle.fill"),
             index.data(RecurringListModel::ClientTextRole).toString(), detailFont(),
             hasClient ? DesignTokens::secondary() : DesignTokens::orange())
        + 16;
    const QString count = index.data(RecurringListModel::CountTextRole).toString();
    if (!count.isEmpty()) {
        painter.setFont(detailFont());
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QRect(x, y, std::max(0, inner.right() - x), detailHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, count);
    }
    // The next day has a line of its own with the full width, so a long client name cannot push it
    // out as in the regular layout.
    drawLabel(painter, inner.left(), y + detailHeight + 10, captionHeight, inner.width(), QStringLiteral("calendar.badge.clock"),
        index.data(RecurringListModel::NextTextRole).toString(), captionFont(), DesignTokens::tertiary());
}
