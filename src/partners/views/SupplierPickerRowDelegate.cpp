// The supplier picker's row painting.
#include "partners/views/SupplierPickerRowDelegate.h"

#include "partners/SupplierPickerModel.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>

namespace {

// Paints one picker row according to its kind, read from the model's roles, and reports the height
// that this painting needs. The size hint and the painting share the insets, the line gap and the
// two font helpers, so they must change together or text no longer fits its row. Content is laid
// out in an inset rectangle, while the hover tint and the separator refer to the full row.
constexpr int horizontalInset = 16;
constexpr int verticalInset = 4 + 6;
constexpr int lineSpacing = 4;

QFont nameFont()
{
    return ScaledFont::font({TextStyle::Body, QFont::Medium});
}
QFont detailFont()
{
    return ScaledFont::font({TextStyle::Subheadline});
}

} // namespace

void SupplierPickerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row 300 wide and 60 high at the origin leaves a content rectangle of 268 by 40 at (16,
    // 10).
    const QRect rect = option.rect.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, DesignTokens::withOpacity(DesignTokens::primary(), 0.05));
    const auto kind = SupplierPickerModel::RowKind(index.data(SupplierPickerModel::KindRole).toInt());
    const QString name = index.data(SupplierPickerModel::NameRole).toString();
    switch (kind) {
    case SupplierPickerModel::RowKind::clearing: {
        const QFont font = ScaledFont::font({TextStyle::Body});
        // The font's line height doubles as the width of the symbol's box, so the symbol column
        // grows with the text size.
        const int symbolWidth = QFontMetrics(font).height();
        SymbolIcon::paint(*painter, QRectF(rect.left(), rect.top(), symbolWidth, rect.height()),
            QStringLiteral("xmark.circle"), font, DesignTokens::secondary());
        painter->setFont(font);
        painter->setPen(DesignTokens::secondary());
        painter->drawText(rect.adjusted(symbolWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
        break;
    }
    case SupplierPickerModel::RowKind::noResults:
        painter->setFont(ScaledFont::font({TextStyle::Body}));
        painter->setPen(DesignTokens::secondary());
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, name);
        break;
    case SupplierPickerModel::RowKind::supplier: {
        const bool selected = index.data(SupplierPickerModel::SelectedRole).toBool();
        const QFont checkFont = ScaledFont::font({TextStyle::Title3});
        // The 8 is the gap before the checkmark. Zero for an unselected row lets its name and city
        // use the full width.
        const int checkWidth = selected ? QFontMetrics(checkFont).height() + 8 : 0;
        const QString city = index.data(SupplierPickerModel::CityLineRole).toString();
        const QFontMetrics nameMetrics(nameFont());
        const QFontMetrics detailMetrics(detailFont());
        const int textHeight = nameMetrics.height() + (city.isEmpty() ? 0 : lineSpacing + detailMetrics.height());
        // Centres the one or two lines as a block. Lines of 20 and 16 with the gap make 40, so a
        // content height of 52 moves the first line down by 6.
        int y = rect.top() + (rect.height() - textHeight) / 2;
        const int textWidth = rect.width() - checkWidth;
        painter->setFont(nameFont());
        painter->setPen(DesignTokens::primary());
        painter->drawText(QRect(rect.left(), y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            nameMetrics.elidedText(name, Qt::ElideRight, textWidth));
        if (!city.isEmpty()) {
            y += nameMetrics.height() + lineSpacing;
            painter->setFont(detailFont());
            painter->setPen(DesignTokens::secondary());
            painter->drawText(QRect(rect.left(), y, textWidth, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                detailMetrics.elidedText(city, Qt::ElideRight, textWidth));
        }
        if (selected) {
            // With checkWidth 32 and content from x 16, 268 wide, the text ends at 252 and the
            // symbol's box runs from 259 to 283.
            SymbolIcon::paint(*painter, QRectF(rect.right() - checkWidth + 8, rect.top(), checkWidth - 8, rect.height()),
                QStringLiteral("checkmark.circle.fill"), checkFont, DesignTokens::blue());
        }
        break;
    }
    }
    // The separator belongs to every kind of row. It starts at the text's inset but runs to the
    // row's right edge.
    painter->setPen(DesignTokens::withOpacity(DesignTokens::border(), 0.6));
    painter->drawLine(option.rect.left() + horizontalInset, option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize SupplierPickerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int height = QFontMetrics(nameFont()).height();
    const auto kind = SupplierPickerModel::RowKind(index.data(SupplierPickerModel::KindRole).toInt());
    if (kind == SupplierPickerModel::RowKind::supplier && !index.data(SupplierPickerModel::CityLineRole).toString().isEmpty())
        height += lineSpacing + QFontMetrics(detailFont()).height();
    // Lines of 20 and 16 give 20 + 4 + 16 + 20 = 60; a row without a city line gives 40.
    return {option.rect.width(), height + 2 * verticalInset};
}
