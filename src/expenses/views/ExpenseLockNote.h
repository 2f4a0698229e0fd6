// The lock note of the expense screens: a shield beside the title of the final locking and what it
// means in the company's country, on a faint grey ground.
#pragma once

#include "tax/CompanyCountry.h"

#include <QWidget>

class StyledLabel;

class ExpenseLockNote : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseLockNote(CompanyCountry country, QWidget* parent = nullptr);

    void setCountry(CompanyCountry country);
    StyledLabel* message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_message;
};
