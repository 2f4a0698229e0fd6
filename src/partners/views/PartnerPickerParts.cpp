// The shared frame of the pickers.
#include "partners/views/PartnerPickerParts.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace PartnerPickerParts {

Header header(const QString& titleKey, const QString& searchPromptKey, const QString& newRecordKey)
{
    Header parts;
    parts.row = new QHBoxLayout;
    parts.row->setContentsMargins(20, 14, 20, 14);
    parts.row->setSpacing(12);
    parts.row->addWidget(new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Headline}, DesignTokens::primary()));
    parts.row->addSpacing(12);
    parts.row->addStretch(1);
    parts.search = new LegacySheetSearchField(LocalizedStrings::text(searchPromptKey));
    parts.search->setMaximumWidth(220);
    parts.row->addWidget(parts.search);
    parts.newRecord = new SymbolButton(QStringLiteral("plus"), {TextStyle::Title3});
    parts.newRecord->setToolTip(LocalizedStrings::text(newRecordKey));
    parts.newRecord->setAccessibleName(LocalizedStrings::text(newRecordKey));
    parts.row->addWidget(parts.newRecord);
    parts.cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")));
    parts.row->addWidget(parts.cancel);
    return parts;
}

QListView* list(QAbstractItemModel* model, PartnerPickerRowDelegate::Detail detail)
{
    auto* view = new QListView;
    view->setFrameShape(QFrame::NoFrame);
    view->setModel(model);
    view->setItemDelegate(new PartnerPickerRowDelegate(detail, view));
    view->setMouseTracking(true);
    view->setUniformItemSizes(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    return view;
}

EmptyState emptyState(const QString& symbol, const QString& titleKey, const QString& textKey, const QString& buttonKey)
{
    EmptyState parts;
    parts.widget = new QWidget;
    auto* column = new QVBoxLayout(parts.widget);
    column->setSpacing(16);
    column->addStretch(1);
    auto* icon = new SymbolView(symbol, {TextStyle::LargeTitle}, DesignTokens::secondary());
    QFont symbolFont = icon->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(48, TextStyle::Body));
    icon->setFont(symbolFont);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(
        new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Headline}, DesignTokens::primary()), 0, Qt::AlignHCenter);
    column->addWidget(new StyledLabel(LocalizedStrings::text(textKey), {TextStyle::Subheadline}, DesignTokens::secondary()),
        0, Qt::AlignHCenter);
    parts.button = new ModernActionButton(buttonKey, QStringLiteral("plus"), ModernActionButton::ActionStyle::Primary);
    column->addWidget(parts.button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return parts;
}

} // namespace PartnerPickerParts
