// Paints the trash list.
#include "app/TrashRowDelegate.h"

#include "app/logic/TrashListModel.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// Measures, draws and hit-tests the rows of a list whose model tells, through its roles, what kind
// a row is and which texts it carries. A view asks sizeHint for the height first and then hands
// paint a rectangle of that height, so both use the same font functions and the same spacing, and
// a change to one has to be made in the other. The restore button is no widget: restoreButtonRect
// computes its place from the row's rectangle, and paint, editorEvent and helpEvent all call it,
// so picture, click and tooltip agree. No state is kept between calls; a click leaves as the
// signal restoreRequested with the row number.
constexpr int cardMargin = 16;
constexpr int padding = 14;
constexpr int lineGap = 4;
constexpr int buttonEdge = 28;

QFont titleFont() { return ScaledFont::font({ TextStyle::Body, QFont::DemiBold, true }); }
QFont badgeFont() { return ScaledFont::font({ TextStyle::Caption, QFont::Medium }); }
QFont subtitleFont() { return ScaledFont::font({ TextStyle::Subheadline }); }
QFont retentionFont() { return ScaledFont::font({ TextStyle::Caption }); }
QFont amountFont() { return ScaledFont::font({ TextStyle::Body, QFont::DemiBold, true }); }
QFont headerFont() { return ScaledFont::font({ TextStyle::Subheadline, QFont::DemiBold }); }
QFont footerFont() { return ScaledFont::font({ TextStyle::Footnote }); }

TrashListModel::RowKind kindOf(const QModelIndex& index)
{
    // The role arrives as a number and is cast back to the enum. A model that does not answer the
    // role yields 0, which then counts as whichever kind has that value.
    return TrashListModel::RowKind(index.data(TrashListModel::RowKindRole).toInt());
}

} // namespace

// Works on the row's rectangle alone, so it gives a place for headers and footers too; callers
// check the row kind first. QRect::right() is the last pixel inside, hence the + 1. For a row at x
// 0 that is 400 wide, the card ends at pixel 383 and the button starts at 383 - 14 - 28 + 1 = 342,
// covering 342 to 369 with 14 pixels left to the card's edge.
QRect TrashRowDelegate::restoreButtonRect(const QRect& rowRect)
{
    const QRect card = rowRect.adjusted(cardMargin, 2, -cardMargin, -2);
    return QRect(card.right() - padding - buttonEdge + 1, card.center().y() - buttonEdge / 2, buttonEdge, buttonEdge);
}

QSize TrashRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    switch (kindOf(index)) {
    case TrashListModel::RowKind::header:
        return QSize(0, QFontMetrics(headerFont()).height() + 22);
    case TrashListModel::RowKind::footer:
        return QSize(0, QFontMetrics(footerFont()).height() + 28);
    case TrashListModel::RowKind::record: break;
    }
    // Title and retention line are always counted, the subtitle only when there is one, as paint
    // moves down by the same steps. With line heights of 20, 18 and 16, a card without subtitle
    // needs 20 + 4 + 16 = 40 for its text and one with subtitle 62.
    int height = QFontMetrics(titleFont()).height() + lineGap + QFontMetrics(retentionFont()).height();
    if (!index.data(TrashListModel::SubtitleRole).toString().isEmpty())
        height += lineGap + QFontMetrics(subtitleFont()).height();
    // The last 4 are the 2 pixels that paint leaves free above and below the card, which make the
    // gap between neighbouring cards. A text height of 40 gives a row of 40 + 28 + 4 = 72.
    return QSize(0, height + 2 * padding + 4);
}

void TrashRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses one painter for many rows, so font, pen and render hint must be put back. Each
    // early return below therefore needs its own restore.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const TrashListModel::RowKind kind = kindOf(index);
    if (kind == TrashListModel::RowKind::header) {
        painter->setFont(headerFont());
        painter->setPen(DesignTokens::secondary());
        // Insets of 12 above and 4 below use 16 of the 22 pixels that sizeHint adds to the font
        // height. Bottom alignment keeps the heading close to the cards it introduces.
        const QRect text = option.rect.adjusted(cardMargin + 4, 12, -cardMargin, -4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, index.data(TrashListModel::TitleRole).toString());
        painter->restore();
        return;
    }
    if (kind == TrashListModel::RowKind::footer) {
        painter->setFont(footerFont());
        painter->setPen(DesignTokens::secondary());
        painter->drawText(option.rect.adjusted(cardMargin + 4, 10, -cardMargin, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
            index.data(TrashListModel::TitleRole).toString());
        painter->restore();
        return;
    }

    // The half pixel on each side puts the one pixel border on pixel centres; on whole coordinates
    // antialiasing would smear it over two rows of pixels.
    const QRectF card = QRectF(option.rect.adjusted(cardMargin, 2, -cardMargin, -2)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ground;
    ground.addRoundedRect(card, 10, 10);
    // The shadow is the card's own shape one pixel lower. It has to be filled before the card,
    // which covers all of it but a thin strip at the bottom.
    painter->fillPath(ground.translated(0, 1), DesignTokens::withOpacity(Qt::black, 0.05));
    painter->fillPath(ground, QGuiApplication::palette().color(QPalette::Base));
    // Selection wins over hover, so a selected row under the mouse keeps its selected fill. Both
    // fills lie on top of the base colour.
    if (option.state & QStyle::State_Selected)
        painter->fillPath(ground, DesignTokens::selectedFill());
    else if (option.state & QStyle::State_MouseOver)
        painter->fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
    painter->setPen(QPen((option.state & QStyle::State_Selected) ? DesignTokens::selectedBorder() : DesignTokens::border(), 1));
    painter->drawPath(ground);

    const QRect inner = card.toRect().adjusted(padding, padding, -padding, -padding);
    const QRect button = restoreButtonRect(option.rect);
    SymbolIcon::paint(*painter, button, QStringLiteral("arrow.uturn.backward.circle"), ScaledFont::font({ TextStyle::Title3 }),
        DesignTokens::accent());
    // From here on, right is the edge where free space ends; it moves left as items are placed
    // from the right.
    int right = button.left() - 12;

    const QString amount = index.data(TrashListModel::AmountRole).toString();
    if (!amount.isEmpty()) {
        painter->setFont(amountFont());
        painter->setPen(DesignTokens::secondary());
        // The amount is never shortened: it takes its full width first and the texts share the
        // rest. With right at 330 and an amount 60 wide, it covers 270 to 330, and right becomes
        // 330 - 72 = 258.
        const int width = QFontMetrics(amountFont()).horizontalAdvance(amount);
        painter->drawText(QRect(right - width, inner.top(), width, inner.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, amount);
        right -= width + 12;
    }

    const int left = inner.left();
    int y = inner.top();
    const QFontMetrics titleMetrics(titleFont());
    const QString badge = index.data(TrashListModel::BadgeRole).toString();
    int badgeWidth = 0;
    if (!badge.isEmpty())
        badgeWidth = QFontMetrics(badgeFont()).horizontalAdvance(badge) + 14 + 8;
    // The badge's room is taken off before the title is shortened, so a long title cannot push the
    // badge into the amount. With left at 30, right at 258 and a badge text 50 wide, the title
    // gets 258 - 30 - 72 = 156. In a very narrow row the difference turns negative, and max makes
    // it 0.
    const QString title = titleMetrics.elidedText(
        index.data(TrashListModel::TitleRole).toString(), Qt::ElideRight, std::max(0, right - left - badgeWidth));
    painter->setFont(titleFont());
    painter->setPen(DesignTokens::primary());
    // Measured after shortening, because the capsule follows the title as drawn, not the full
    // text.
    const int titleWidth = titleMetrics.horizontalAdvance(title);
    painter->drawText(QRect(left, y, titleWidth + 1, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, title);
    if (!badge.isEmpty()) {
        const QFontMetrics badgeMetrics(badgeFont());
        // Centred on the title line: with a title height of 20 and a badge height of 14 the
        // capsule is 18 high and starts 1 pixel below y. Half its height as radius makes the ends
        // round.
        const QRectF capsule(left + titleWidth + 8, y + (titleMetrics.height() - badgeMetrics.height() - 4) / 2.0,
            badgeMetrics.horizontalAdvance(badge) + 14, badgeMetrics.height() + 4);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter->fillPath(path, DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
        painter->setFont(badgeFont());
        painter->setPen(DesignTokens::secondary());
        painter->drawText(capsule, Qt::AlignCenter | Qt::TextDontClip, badge);
    }
    y += titleMetrics.height() + lineGap;

    const QString subtitle = index.data(TrashListModel::SubtitleRole).toString();
    if (!subtitle.isEmpty()) {
        const QFontMetrics metrics(subtitleFont());
        painter->setFont(subtitleFont());
        painter->setPen(DesignTokens::secondary());
        painter->drawText(QRect(left, y, right - left, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
            metrics.elidedText(subtitle, Qt::ElideRight, right - left));
        // Without a subtitle y stays put and the retention line moves up into its place, which
        // matches the smaller height from sizeHint.
        y += metrics.height() + lineGap;
    }
    const QFontMetrics retentionMetrics(retentionFont());
    painter->setFont(retentionFont());
    painter->setPen(index.data(TrashListModel::DeletionNearRole).toBool() ? DesignTokens::orange() : DesignTokens::secondary());
    painter->drawText(QRect(left, y, right - left, retentionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        retentionMetrics.elidedText(index.data(TrashListModel::RetentionRole).toString(), Qt::ElideRight, right - left));
    painter->restore();
}

bool TrashRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    // Acts on release, and on records alone, since the button's rectangle can be computed for a
    // header or footer as well.
    if (event->type() == QEvent::MouseButtonRelease && kindOf(index) == TrashListModel::RowKind::record) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && restoreButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // A directly connected slot runs before this line returns and may change the model's
            // rows, so index must not be used afterwards.
            Q_EMIT restoreRequested(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool TrashRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    // The hit test takes the position within the view, in which option.rect is given too, while
    // the tooltip needs the position on the screen.
    if (kindOf(index) == TrashListModel::RowKind::record && restoreButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), LocalizedStrings::text(QStringLiteral("Wiederherstellen")), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
