// A labelled percentage from 0 to 99.99.
#include "ui/views/PercentFieldRow.h"

#include "ui/views/FieldNotation.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "format/AmountInput.h"
#include "store/LocalizedStrings.h"

#include <QHBoxLayout>

#include <algorithm>

PercentFieldRow::PercentFieldRow(const QString& labelKey, double value, QWidget* parent)
    : TypedNumberRow(value, parent)
{
    m_label = new StyledLabel(LocalizedStrings::text(labelKey), { TextStyle::Subheadline }, DesignTokens::primary());
    line()->addWidget(m_label);
    line()->addStretch(1);
    addBox([] { return QStringLiteral("%"); }, { TypedInputCheck::Expected::percent });
    showValue();
}

QString PercentFieldRow::displayText(double value)
{
    return value == 0 ? QString() : AmountInput::percentText(value, fieldNotation());
}

double PercentFieldRow::limited(double typed) const
{
    return std::clamp(typed, 0.0, maximumPercent);
}
