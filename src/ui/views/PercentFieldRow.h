// A labelled percentage from 0 to 100 with at most two decimals, written while the user types.
#pragma once

#include "ui/views/TypedNumberRow.h"

class StyledLabel;

class PercentFieldRow : public TypedNumberRow
{
    Q_OBJECT

public:
    PercentFieldRow(const QString& labelKey, double value, QWidget* parent = nullptr);

    // Empty for 0 (the placeholder "0" shows), "7,5" otherwise.
    static QString displayText(double value);

    StyledLabel* label() const { return m_label; }

protected:
    QString shownText(double value) const override { return displayText(value); }
    // 0 … 100, two decimals; an emptied box is 0.
    AmountInput::Limits limits() const override { return AmountInput::percentLimits(); }
    TypedInputCheck::Expected expected() const override { return TypedInputCheck::Expected::percent; }

private:
    StyledLabel* m_label;
};
