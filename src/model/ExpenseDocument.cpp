// The entity ExpenseDocument.
#include "model/ExpenseDocument.h"

#include "model/Expense.h"
#include "model/ExpenseChangeRecorder.h"
#include "model/ExpenseChangeJSON.h"

#include "store/ObjectContext.h"

#include <QCryptographicHash>
#include <QMap>

// Keeps the files of an expense and guards them once they are saved. `storeOriginal` fills a new
// document in the expense's context, and the validations then decide whether an insert, update or
// delete may go through. They share one size check and find the owner through the committed
// relationship, so detaching a document does not hide the locked expense it came from. The change
// history takes its description of a document from `changeSnapshot`.
#define TW_CLASS ExpenseDocument
TALLWICK_DEFINE_ENTITY(ExpenseDocument, TALLWICK_EXPENSE_DOCUMENT_PROPERTIES,
    .index({QStringLiteral("sha256")})
    .index({QStringLiteral("expense"), QStringLiteral("byteSize")})
    .recordName(QStringLiteral("Ein Dokument der Ausgabe")))
#undef TW_CLASS

void ExpenseDocument::awakeFromInsert()
{
    // `storeOriginal` replaces the size but sets neither import time nor role, so its documents
    // keep the values given here.
    setByteSize(0);
    setImportedAt(Date::now());
    setRoleRaw(QStringLiteral("original"));
}

// The limit itself is allowed: 20971520 bytes pass, 20971521 are refused.
std::optional<ExpenseRuleError> ExpenseDocument::sizeRefusal(qint64 byteSize)
{
    if (byteSize > maximumByteSize)
        return ExpenseRuleError::fileTooLarge(maximumByteSize);
    return std::nullopt;
}

std::optional<Error> ExpenseDocument::insertRefusal(const std::vector<QVariant> &values)
{
    // The row has to be laid out by the entity's slots. The bytes themselves are measured, not the
    // `byteSize` value beside them; a missing file counts as 0 bytes.
    const QVariant &bytes = values[size_t(entityDescription().property(int(Prop::fileData)).slot)];
    if (const std::optional<ExpenseRuleError> refusal = sizeRefusal(bytes.isValid() ? bytes.toByteArray().size() : 0))
        return refusal->toError();
    return std::nullopt;
}

QString ExpenseDocument::sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Result<ExpenseDocument *> ExpenseDocument::storeOriginal(Expense &expense, const QByteArray &bytes,
                                                         const std::optional<QString> &fileName,
                                                         const std::optional<QString> &contentType)
{
    // Checked before anything is inserted, so a refusal leaves no half-filled document pending in
    // the context.
    if (const std::optional<ExpenseRuleError> refusal = sizeRefusal(bytes.size()))
        return refusal->toError();
    ObjectContext *context = expense.managedObjectContext();
    if (!context)
        return Error::rule(QStringLiteral("Die Ausgabe gehört zu keinem Datenbestand."));
    auto *document = context->insert<ExpenseDocument>();
    document->setFileData(bytes);
    document->setFileName(fileName);
    document->setContentType(contentType);
    // Size and digest are taken from the same bytes as the file data. After the save all three are
    // protected, so they cannot drift apart through an update.
    document->setByteSize(bytes.size());
    document->setSha256(sha256Hex(bytes));
    document->setExpense(&expense);
    return document;
}

// The committed relationship may hold an object or an ObjectID. An ID that cannot be resolved
// gives null and does not fall back to the current expense; that fallback serves only documents
// with no saved owner.
Expense *ExpenseDocument::owningExpense() const
{
    const PropertyDescription &relationship = *entity().property(u"expense");
    const QVariant saved = committedValue(relationship);
    if (auto *object = saved.value<ManagedObject *>())
        return ManagedObject::as<Expense>(object);
    if (saved.metaType() == QMetaType::fromType<ObjectID>()) {
        ObjectContext *context = managedObjectContext();
        if (!context)
            return nullptr;
        const Result<ManagedObject *> found = context->existingObject(saved.value<ObjectID>());
        return found ? ManagedObject::as<Expense>(found.value()) : nullptr;
    }
    return expense();
}

// Reads current values. The size is always included, as text such as "2048", while a missing name
// or digest leaves its key out.
std::optional<QString> ExpenseDocument::changeSnapshot() const
{
    QMap<QString, QString> values;
    values.insert(QStringLiteral("byteSize"), QString::number(byteSize()));
    if (const std::optional<QString> name = fileName())
        values.insert(QStringLiteral("fileName"), *name);
    if (const std::optional<QString> digest = sha256())
        values.insert(QStringLiteral("sha256"), *digest);
    return ExpenseChangeJSON::text(values);
}

namespace {

// A locked expense that stays: its originals stay with it.
bool keepsItsOriginals(const Expense *expense)
{
    // A document without an expense is not held back, and neither is one whose expense is being
    // deleted as well.
    return expense && expense->isValid() && expense->isLocked() && !expense->isDeleted();
}

} // namespace

std::optional<Error> ExpenseDocument::validateForDelete() const
{
    // The rule holds in every context, not only where the change history watches: a background context
    // may not take away what the books rely on either.
    if (keepsItsOriginals(owningExpense()))
        return ExpenseRuleError::originalOfLockedExpenseCannotBeRemoved().toError();
    return std::nullopt;
}

std::optional<Error> ExpenseDocument::validateForUpdate() const
{
    const Expense *former = owningExpense();
    // Covers both clearing the relationship and moving the document to another expense, as either
    // makes the saved owner differ from the current one.
    if (former != expense() && keepsItsOriginals(former))
        return ExpenseRuleError::originalOfLockedExpenseCannotBeRemoved().toError();
    const QStringList changed = changedKeys();
    // Too large a file is the first thing to tell, whatever else the change would do.
    if (changed.contains(QStringLiteral("fileData"))) {
        // Removing the data counts as 0 bytes and passes here; the loop over the protected keys
        // below still catches it.
        if (const std::optional<ExpenseRuleError> refusal = sizeRefusal(fileData().value_or(QByteArray()).size()))
            return refusal->toError();
    }
    // The stored file stays as it was saved; a new file comes as a new original. Name and role may change.
    std::optional<Error> readOnly;
    for (const QString &key : ExpenseChangeRecorder::protectedOriginalKeys()) {
        if (!changed.contains(key))
            continue;
        const PropertyDescription &property = *entity().property(key);
        // A field that was set and then put back to its saved value is listed as changed but is no
        // violation.
        if (committedValue(property) == value(property))
            continue;
        // The loop goes on after a violation, so each altered field gets its own line although a
        // single error is returned.
        ExpenseRuleError::printRefusal(QStringLiteral("Original ist schreibgeschützt, Änderung an %1 verworfen").arg(key));
        readOnly = ExpenseRuleError::originalIsReadOnly().toError();
    }
    return readOnly;
}

std::optional<Error> ExpenseDocument::validateForInsert() const
{
    // Repeats the check of `storeOriginal` for documents that were inserted in another way.
    if (const std::optional<ExpenseRuleError> refusal = sizeRefusal(fileData().value_or(QByteArray()).size()))
        return refusal->toError();
    return std::nullopt;
}
