// The shared pieces of the partner forms.
#include "partners/views/PartnerFormControls.h"

#include "store/LocalizedStrings.h"
#include "ui/views/CancelToolbarButton.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace PartnerFormControls {

namespace {

// Builds the widgets the partner forms are made of and leaves their wiring to the caller. formPage
// lays out a whole page on its owner and returns the parts to connect and fill, while the other
// functions make or set a single control. card, menuPicker, hint and divider return widgets
// without a parent, so the caller has to put them into a layout.
constexpr int maximumColumnWidth = 900;
constexpr int outerMargin = 24;
constexpr int cardFieldSpacing = 14;

} // namespace

FormPage formPage(QWidget* owner, const QString& title)
{
    FormPage page;
    // A widget takes only one layout, so the owner must come without one and formPage runs once
    // for it.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(outerMargin, 12, outerMargin, 12);
    toolbar->setSpacing(12);
    toolbar->addWidget(new StyledLabel(title, {TextStyle::Title3, QFont::Bold}, DesignTokens::primary()));
    toolbar->addStretch(1);
    page.cancel = new CancelToolbarButton;
    toolbar->addWidget(page.cancel);
    page.save = new SaveToolbarButton(false, owner);
    toolbar->addWidget(page.save);
    outer->addLayout(toolbar);
    outer->addWidget(divider());

    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the viewport; otherwise it would keep its own size and
    // the column could not grow or centre.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The band takes the scroll area by reference, so that is created first although it stands
    // below. Both get the same margin and maximum width as the column.
    page.band = new FormNoticeBand(*scroll, outerMargin, maximumColumnWidth, owner);
    outer->addWidget(page.band);
    outer->addWidget(scroll, 1);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(maximumColumnWidth);
    centring->addStretch(0);
    // Up to a content width of 948, which is 900 plus twice 24, the column fills everything
    // between the margins; beyond that the stretches take the rest.
    centring->addWidget(columnWidget, 1);
    centring->addStretch(0);
    page.column = new QVBoxLayout(columnWidget);
    page.column->setContentsMargins(0, 0, 0, 0);
    page.column->setSpacing(sectionSpacing);
    return page;
}

CardContainer* card(const QString& titleKey, const QString& icon)
{
    auto* container = new CardContainer(titleKey, icon);
    container->contentLayout()->setSpacing(cardFieldSpacing);
    return container;
}

QComboBox* menuPicker()
{
    auto* box = new MenuPickerBox;
    // The width hint comes from the 12 characters set below, so one long entry does not widen the
    // form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    AppScaledFontModifier::apply(box, {TextStyle::Body});
    return box;
}

ModernMenuField* menuField(const QString& labelKey, const QString& icon, QComboBox* picker)
{
    auto* field = new ModernMenuField(labelKey, icon, picker);
    // A stretch can only be set for a widget already in the row, hence after the field has been
    // made around the picker.
    field->boxRow()->setStretchFactor(picker, 1);
    return field;
}

void selectValue(QComboBox* picker, const QString& value)
{
    // findData gives -1 for an unknown value, which clears the selection; of several equal values
    // the first wins. A changed index emits currentIndexChanged, as a choice by the user does.
    picker->setCurrentIndex(picker->findData(value));
}

StyledLabel* hint(const QString& key)
{
    auto* label = new StyledLabel(LocalizedStrings::text(key), {TextStyle::Caption}, DesignTokens::secondary());
    label->setWordWrap(true);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // HexArgb keeps the alpha of the border colour, which the default name format would drop.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

} // namespace PartnerFormControls
