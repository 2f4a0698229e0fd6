// The entity ExpenseDocument: a stored file (original or further document) of an expense.
#pragma once

#include "model/ExpenseRuleError.h"

#include "store/ManagedObject.h"
#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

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

public:
    // The largest file kept as an original: 20 MiB.
    static constexpr qint64 maximumByteSize = 20971520;

    // The refusal of a file of the given size: none up to the limit, `fileTooLarge` beyond it.
    static std::optional<ExpenseRuleError> sizeRefusal(qint64 byteSize);
    // What validateForInsert() refuses, asked of a row of values by slot that no object holds (a
    // restore writes its rows straight into the store).
    static std::optional<Error> insertRefusal(const std::vector<QVariant> &values);
    // Stores the bytes as a new original of the expense with their size and SHA-256 digest; a file over
    // the limit is refused and nothing is inserted. Not saved.
    static Result<ExpenseDocument *> storeOriginal(Expense &expense, const QByteArray &bytes,
                                                   const std::optional<QString> &fileName,
                                                   const std::optional<QString> &contentType);
    // The SHA-256 of the bytes as 64 lower-case hexadecimal digits.
    static QString sha256Hex(const QByteArray &bytes);

    // The expense the original belongs to as last saved, so that it is still found while the original
    // is being deleted or detached; the current expense when nothing was saved yet.
    Expense *owningExpense() const;
    // The JSON text that stands for the original in the change history: "byteSize", and "fileName" and
    // "sha256" when present.
    std::optional<QString> changeSnapshot() const;

protected:
    void awakeFromInsert() override;
    // The original of a locked expense stays, in every context, unless the expense goes with it.
    std::optional<Error> validateForDelete() const override;
    // Nor can it be taken away from its locked expense, and no file over the limit is kept.
    std::optional<Error> validateForUpdate() const override;
    std::optional<Error> validateForInsert() const override;
};
