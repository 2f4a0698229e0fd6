// A one-line hint under the data of an expense: a symbol and a wrapping text in one colour.
#pragma once

#include <QWidget>

class StyledLabel;

class ExpenseHintText : public QWidget
{
    Q_OBJECT

public:
    ExpenseHintText(const QString& text, const QString& systemImage, const QColor& color, QWidget* parent = nullptr);

    StyledLabel* label() const { return m_label; }

private:
    StyledLabel* m_label;
};
