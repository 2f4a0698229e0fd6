// How the sidebar draws its section rows and group headers.
#include "app/SidebarRowDelegate.h"

#include "ui/views/DesignTokens.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int rowPadding = 6;
constexpr int headerBottom = 4;
constexpr int iconGap = 8;

int gapOf(const QModelIndex& index)
{
    return index.data(SidebarRowDelegate::groupGapRole).toInt();
}

} // namespace

SidebarRowDelegate::SidebarRowDelegate(int sectionRole, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_sectionRole(sectionRole)
{
}

QRect SidebarRowDelegate::selectionRect(const QRect& itemRect, int gap)
{
    return itemRect.adjusted(outerInset, gap, -outerInset, 0);
}

QSize SidebarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : option.font;
    const QFontMetrics metrics(font);
    // Rounded up: the title is elided against its width in fractions of a pixel, and a width rounded
    // down cuts the last letters of the widest title ("Feedback & Wünsc…") at a large text size.
    const int textWidth
        = int(std::ceil(QFontMetricsF(font).horizontalAdvance(index.data(Qt::DisplayRole).toString())));
    if (!index.data(m_sectionRole).isValid())
        return { 2 * (outerInset + innerInset) + textWidth, gapOf(index) + metrics.height() + headerBottom };
    const int icon = option.decorationSize.height();
    const int line = std::max(metrics.height(), icon) + 2 * rowPadding;
    return { 2 * (outerInset + innerInset) + icon + iconGap + textWidth, gapOf(index) + line };
}

void SidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : option.font;
    painter->setFont(font);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QRect area = selectionRect(option.rect, gapOf(index));

    if (!index.data(m_sectionRole).isValid()) {
        // A group header: small semibold type in the secondary colour, aligned with the row titles' inset.
        painter->setPen(DesignTokens::secondary());
        const QRect text = area.adjusted(innerInset, 0, -innerInset, -headerBottom);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
            QFontMetrics(font).elidedText(title, Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }

    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = (option.state & QStyle::State_MouseOver) && (option.state & QStyle::State_Enabled);
    if (selected || hovered) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(area), selectionRadius, selectionRadius);
        painter->fillPath(shape, selected ? DesignTokens::withOpacity(DesignTokens::accent(), 0.16)
                                          : DesignTokens::withOpacity(DesignTokens::primary(), 0.05));
    }

    const QSize iconSize = option.decorationSize;
    const QRect iconRect(area.left() + innerInset, area.center().y() - iconSize.height() / 2 + 1, iconSize.width(),
        iconSize.height());
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconRect);

    // The title keeps its weight when chosen, so that it never grows under a trailing badge.
    painter->setPen(DesignTokens::primary());
    const QRect text = area.adjusted(innerInset + iconSize.width() + iconGap, 0, -innerInset, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
        QFontMetrics(font).elidedText(title, Qt::ElideRight, text.width()));
    painter->restore();
}
