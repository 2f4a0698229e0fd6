// The entity ExpenseDocument.
#include "model/ExpenseDocument.h"

#include "model/Expense.h"

#include <QDateTime>

#define TW_CLASS ExpenseDocument
TALLWICK_DEFINE_ENTITY(ExpenseDocument, TALLWICK_EXPENSE_DOCUMENT_PROPERTIES,
    .index({QStringLiteral("sha256")}))
#undef TW_CLASS

void ExpenseDocument::awakeFromInsert()
{
    setByteSize(0);
    setImportedAt(Date::now());
    setRoleRaw(QStringLiteral("original"));
}
