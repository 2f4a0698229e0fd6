// A labelled percentage from 0 to 100.
#include "ui/views/PercentFieldRow.h"

#include "ui/views/FieldNotation.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "format/AmountInput.h"
#include "store/LocalizedStrings.h"

#include <QHBoxLayout>


// Puts a label, a stretch and a percent box into the line of TypedNumberRow, which is given this
// row's text form and limits through overrides.
PercentFieldRow::PercentFieldRow(const QString& labelKey, double value, QWidget* parent)
    : TypedNumberRow(value, parent)
{
    m_label = new StyledLabel(LocalizedStrings::text(labelKey), { TextStyle::Subheadline }, DesignTokens::primary());
    line()->addWidget(m_label);
    line()->addStretch(1);
    addBox([] { return QStringLiteral("%"); }, { TypedInputCheck::Expected::percent });
    setBoxName(m_label->text());
    // Overrides such as shownText() take effect only once the base constructor has finished, so
    // the first display waits until here.
    showValue();
}

QString PercentFieldRow::displayText(double value)
{
    return value == 0 ? QString() : AmountInput::percentText(value, fieldNotation());
}
