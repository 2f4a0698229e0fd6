// The picker rows' painting.
#include "partners/views/PartnerPickerRowDelegate.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>

namespace {

// Measures and paints a picker row from the roles its model answers. sizeHint and paint both rely
// on showsDetail, the two font helpers and these spacings, so a change to the text layout in one
// has to be matched in the other or the lines no longer fit their row. Apart from the detail mode
// set at construction the delegate keeps no state, and the kind, the texts and the checkmark are
// read anew at each call.
constexpr int horizontalInset = 16;
constexpr int verticalInset = 4 + 6;
constexpr int lineSpacing = 4;

QFont pickerNameFont()
{
    return ScaledFont::font({TextStyle::Body, QFont::Medium});
}
QFont pickerDetailFont()
{
    return ScaledFont::font({TextStyle::Subheadline});
}

} // namespace

PartnerPickerRowDelegate::PartnerPickerRowDelegate(Detail detail, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_detail(detail)
{ }

// Rows other than records have no detail line in either mode. For a record with an empty detail,
// `always` still reserves the line, so such rows are as tall as the rest, while `whenNotEmpty`
// drops it.
bool PartnerPickerRowDelegate::showsDetail(const QModelIndex& index) const
{
    if (Kind(index.data(KindRole).toInt()) != Kind::record)
        return false;
    return m_detail == Detail::always || !index.data(DetailRole).toString().isEmpty();
}

void PartnerPickerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Paired with the restore at the end, so the font, pen and antialiasing set here do not carry
    // over into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    // The keyboard highlight wins over the hover tint. Both fill the full row, not the inset
    // rectangle the text uses.
    if (option.state & QStyle::State_HasFocus)
        painter->fillRect(option.rect, DesignTokens::selectedFill());
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, DesignTokens::withOpacity(DesignTokens::primary(), 0.05));
    const auto kind = Kind(index.data(KindRole).toInt());
    const QString name = index.data(NameRole).toString();
    switch (kind) {
    case Kind::clearing: {
        const QFont font = ScaledFont::font({TextStyle::Body});
        // The symbol gets a square as wide as the font is high: at a height of 20 the text starts
        // 28 to the right of the inset edge.
        const int symbolWidth = QFontMetrics(font).height();
        SymbolIcon::paint(*painter, QRectF(rect.left(), rect.top(), symbolWidth, rect.height()),
            QStringLiteral("xmark.circle"), font, DesignTokens::secondary());
        painter->setFont(font);
        painter->setPen(DesignTokens::secondary());
        painter->drawText(rect.adjusted(symbolWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, name);
        break;
    }
    case Kind::noResults:
        painter->setFont(ScaledFont::font({TextStyle::Body}));
        painter->setPen(DesignTokens::secondary());
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, name);
        break;
    case Kind::record: {
        const bool selected = index.data(SelectedRole).toBool();
        const QFont checkFont = ScaledFont::font({TextStyle::Title3});
        // Room for the checkmark and a gap of 8, or nothing when the row is not chosen. At a font
        // height of 24 the text gives up 32, and the symbol takes the last 24 of them.
        const int checkWidth = selected ? QFontMetrics(checkFont).height() + 8 : 0;
        const QString detail = index.data(DetailRole).toString();
        const bool withDetail = showsDetail(index);
        const QFontMetrics nameMetrics(pickerNameFont());
        const QFontMetrics detailMetrics(pickerDetailFont());
        const int textHeight = nameMetrics.height() + (withDetail ? lineSpacing + detailMetrics.height() : 0);
        // Centres the text block. In a row of exactly the hinted height the offset is 0; it
        // matters only when the row is taller.
        int y = rect.top() + (rect.height() - textHeight) / 2;
        const int textWidth = rect.width() - checkWidth;
        painter->setFont(pickerNameFont());
        painter->setPen(DesignTokens::primary());
        // Drawing is not clipped, so the text is shortened beforehand; otherwise a long name would
        // run under the checkmark.
        painter->drawText(QRect(rect.left(), y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
            nameMetrics.elidedText(name, Qt::ElideRight, textWidth));
        if (withDetail) {
            y += nameMetrics.height() + lineSpacing;
            painter->setFont(pickerDetailFont());
            painter->setPen(DesignTokens::secondary());
            painter->drawText(QRect(rect.left(), y, textWidth, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                detailMetrics.elidedText(detail, Qt::ElideRight, textWidth));
        }
        if (selected) {
            SymbolIcon::paint(*painter, QRectF(rect.right() - checkWidth + 8, rect.top(), checkWidth - 8, rect.height()),
                QStringLiteral("checkmark.circle.fill"), checkFont, DesignTokens::blue());
        }
        break;
    }
    }
    // The separator belongs to every kind of row. It starts at the text's inset and runs to the
    // right edge.
    painter->setPen(DesignTokens::withOpacity(DesignTokens::border(), 0.6));
    painter->drawLine(option.rect.left() + horizontalInset, option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize PartnerPickerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int height = QFontMetrics(pickerNameFont()).height();
    if (showsDetail(index))
        height += lineSpacing + QFontMetrics(pickerDetailFont()).height();
    // No width of its own: the list lays its rows out across its own width, and a row that kept the
    // width the list had when it was wider would let the narrowed sheet scroll sideways.
    Q_UNUSED(option);
    return {0, height + 2 * verticalInset};
}
