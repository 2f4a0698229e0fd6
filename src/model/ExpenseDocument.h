// The entity ExpenseDocument: a stored file (original or further document) of an expense.
#pragma once

#include "model/ManagedObject.h"

class Expense;

#define TALLWICK_EXPENSE_DOCUMENT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(LargeData, fileData, FileData) \
    ATTR(OptText, fileName, FileName) \
    ATTR(OptText, contentType, ContentType) \
    ATTR(Int64, byteSize, ByteSize) \
    ATTR(OptText, sha256, Sha256) \
    ATTR(DateTime, importedAt, ImportedAt) \
    ATTR(Text, roleRaw, RoleRaw) \
    TO_ONE(expense, Expense, Expense, documents, Nullify)

class ExpenseDocument : public ManagedObject
{
    TALLWICK_ENTITY(ExpenseDocument, TALLWICK_EXPENSE_DOCUMENT_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
