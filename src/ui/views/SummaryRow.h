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
    // Shown as a dash while a box of the row's form holds a text that is no number: the figure would
    // rest on a number the user never typed.
    void setValue(const QString& value);
    // Withheld by the form itself, whichever of its boxes is on screen: a row of the document keeps
    // a refused text while it is closed.
    void setWithheld(bool withheld);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFigure();

    QString m_figure;
    bool m_withheld = false;
    StyledLabel* m_title;
    StyledLabel* m_value;
};
