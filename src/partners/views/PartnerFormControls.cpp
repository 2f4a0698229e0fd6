// The shared pieces of the partner forms.
#include "partners/views/PartnerFormControls.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/StyledLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>

namespace PartnerFormControls {

QComboBox* menuPicker()
{
    auto* box = new QComboBox;
    box->setFrame(false);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppScaledFontModifier::apply(box, {TextStyle::Body});
    return box;
}

ModernMenuField* menuField(const QString& labelKey, const QString& icon, QComboBox* picker)
{
    auto* field = new ModernMenuField(labelKey, icon, picker);
    field->boxRow()->setStretchFactor(picker, 1);
    return field;
}

void selectValue(QComboBox* picker, const QString& value)
{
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
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

} // namespace PartnerFormControls
