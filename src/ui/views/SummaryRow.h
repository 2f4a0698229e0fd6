// One line of a summary: a caption on the leading side and an amount on the trailing side, plain,
// secondary, semibold or as the total.
#pragma once

#include <QWidget>

class StyledLabel;

struct SummaryRowStyle
{
    bool secondary = false;
    bool total = false;
    bool semibold = false;
};

class SummaryRow : public QWidget
{
    Q_OBJECT

public:
    using Style = SummaryRowStyle;

    // `titleKey` names the caption in the string tables; the value is a finished text.
    SummaryRow(const QString& titleKey, const QString& value, SummaryRowStyle style = {}, QWidget* parent = nullptr);

    StyledLabel* titleLabel() const { return m_title; }
    StyledLabel* valueLabel() const { return m_value; }
    void setValue(const QString& value);

private:
    StyledLabel* m_title;
    StyledLabel* m_value;
};
