// A labelled percentage from 0 to 99.99, written while the user types.
#pragma once

#include "ui/views/TypedNumberRow.h"

class StyledLabel;

class PercentFieldRow : public TypedNumberRow
{
    Q_OBJECT

public:
    static constexpr double maximumPercent = 99.99;

    PercentFieldRow(const QString& labelKey, double value, QWidget* parent = nullptr);

    // Empty for 0 (the placeholder "0" shows), "7,5" otherwise.
    static QString displayText(double value);

    StyledLabel* label() const { return m_label; }

protected:
    QString shownText(double value) const override { return displayText(value); }
    // 0 … 99.99.
    double limited(double typed) const override;
    TypedInputCheck::Expected expected() const override { return TypedInputCheck::Expected::percent; }

private:
    StyledLabel* m_label;
};
