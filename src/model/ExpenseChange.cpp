// The entity ExpenseChange.
#include "model/ExpenseChange.h"

#include "model/Expense.h"

#include <QDateTime>

// Registers the change entry with the store and stamps a newly inserted one with the current
// instant.
#define TW_CLASS ExpenseChange
TALLWICK_DEFINE_ENTITY(ExpenseChange, TALLWICK_EXPENSE_CHANGE_PROPERTIES,
    .recordName(QStringLiteral("Ein Änderungseintrag der Ausgabe")))
#undef TW_CLASS

void ExpenseChange::awakeFromInsert()
{
    setChangedAt(Date::now());
}
