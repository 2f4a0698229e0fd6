// The payment chip of an expense.
#include "expenses/views/ExpensePaymentChip.h"

#include "expenses/views/ExpenseColors.h"

// Text and colour are taken from the state at construction; the copy in m_state serves state() and
// is not updated here.
ExpensePaymentChip::ExpensePaymentChip(const ExpensePaymentState& state, QWidget* parent)
    : ExpenseCapsule(state.shortText(), std::nullopt, ExpenseColors::color(state.color()),
        Look { FontSpec(TextStyle::Caption, QFont::Medium), 8, 3, 0.12 }, parent)
    , m_state(state)
{ }
