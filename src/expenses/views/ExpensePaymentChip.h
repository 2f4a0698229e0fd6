// The short text of an expense's payment state in the state's colour.
#pragma once

#include "expenses/ExpensePaymentState.h"
#include "expenses/views/ExpenseCapsule.h"

class ExpensePaymentChip : public ExpenseCapsule
{
    Q_OBJECT

public:
    explicit ExpensePaymentChip(const ExpensePaymentState& state, QWidget* parent = nullptr);

    const ExpensePaymentState& state() const { return m_state; }

private:
    ExpensePaymentState m_state;
};
