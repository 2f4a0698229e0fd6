// The entity ExpenseChange: one recorded change of one field of an expense.
#pragma once

#include "store/ManagedObject.h"

class Expense;

#define TALLWICK_EXPENSE_CHANGE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(DateTime, changedAt, ChangedAt) \
    ATTR(OptText, fieldKey, FieldKey) \
    ATTR(OptText, valueBefore, ValueBefore) \
    ATTR(OptText, valueAfter, ValueAfter) \
    TO_ONE(expense, Expense, Expense, changeLog, Nullify)

class ExpenseChange : public ManagedObject
{
    TALLWICK_ENTITY(ExpenseChange, TALLWICK_EXPENSE_CHANGE_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
