// The change history of expenses, written inside the save it describes.
#include "model/ExpenseChangeRecorder.h"

#include "model/Expense.h"
#include "model/ExpenseChange.h"
#include "model/ExpenseChangeJSON.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"

#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QMap>
#include <QSet>
#include <QUuid>

#include <memory>

namespace {

// Adds history rows to a context while it is being saved, so that a change and its description are
// stored together. The hook set by `install` calls `handleWillSave`, which looks at updated
// expenses and at added or removed documents. Committed values decide whether an expense already
// has a history and what it held before; current values give the new state. Both sides go through
// `valueText`, and a row is written only where the texts differ. The hook remembers the rows it
// added, because a repeated attempt has to drop them first.
std::optional<QString> trimmedText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The reference can arrive as an object or as a bare ObjectID, which is looked up in the context
// of `object`. A reference that cannot be resolved reads as no supplier. A supplier whose name is
// blank is still told apart by its upper-case UUID.
std::optional<QString> supplierText(const QVariant& value, const ManagedObject& object)
{
    ManagedObject* related = value.value<ManagedObject*>();
    if (!related && value.metaType() == QMetaType::fromType<ObjectID>()) {
        ObjectContext* context = object.managedObjectContext();
        if (!context)
            return std::nullopt;
        const Result<ManagedObject*> found = context->existingObject(value.value<ObjectID>());
        if (!found)
            return std::nullopt;
        related = found.value();
    }
    const Supplier* supplier = ManagedObject::as<Supplier>(related);
    if (!supplier)
        return std::nullopt;
    if (std::optional<QString> name = trimmedText(supplier->name()))
        return name;
    return supplier->id().toString(QUuid::WithoutBraces).toUpper();
}

// Asks for the committed value, so a review or lock set in the running save does not count yet.
// The key has to name a property of the object's entity, since the result of the lookup is
// dereferenced.
bool hasSavedValue(const ManagedObject& object, const QString& key)
{
    return object.committedValue(*object.entity().property(key)).isValid();
}

// The row joins the context being saved and so appears among its inserted objects, which is how
// the hook in `install` finds it again. Field rows carry the property name as key; rows for events
// use a key that starts with "@".
ExpenseChange* insertRow(ObjectContext& context, Expense& expense, const Date& at, const QString& key,
    const std::optional<QString>& before, const std::optional<QString>& after)
{
    auto* row = context.insert<ExpenseChange>();
    row->setChangedAt(at);
    row->setFieldKey(key);
    row->setValueBefore(before);
    row->setValueAfter(after);
    row->setExpense(&expense);
    return row;
}

// Two independent parts: field rows for an expense that was already reviewed or locked, and one
// "@locked" row for the save that locks it. A reviewed expense that is locked while its notes
// change gets the notes row first and then the "@locked" row.
void recordFieldChanges(ObjectContext& context, Expense& expense, const Date& at)
{
    const QStringList changed = expense.changedKeys();
    const bool wasLocked = hasSavedValue(expense, QStringLiteral("lockedAt"));
    const bool wasReviewed = hasSavedValue(expense, QStringLiteral("reviewedAt"));
    const bool lockChanges = changed.contains(QStringLiteral("lockedAt"));
    // True only on the step from no saved lock to a lock. Changing the date of a saved lock
    // therefore writes no second "@locked" row.
    const bool lockingNow = !wasLocked && lockChanges && expense.lockedAt().has_value();

    // Judged by the saved state: the save that sets the first review writes no field rows, since
    // until then the expense was a draft without history.
    if (wasLocked || wasReviewed) {
        // Walking the tracked keys instead of `changed` gives the rows a fixed order.
        for (const QString& key : ExpenseChangeRecorder::trackedKeys()) {
            if (!changed.contains(key))
                continue;
            const PropertyDescription& property = *expense.entity().property(key);
            const std::optional<QString> before
                = ExpenseChangeRecorder::valueText(expense.committedValue(property), key, expense);
            const std::optional<QString> after
                = ExpenseChangeRecorder::valueText(expense.value(property), key, expense);
            // A key can be listed as changed although its text is the same: notes going from
            // "Taxi" to "Taxi " leave no row.
            if (before == after)
                continue;
            // Numbering an expense for the first time is not a change of its number.
            if (key == QLatin1String("internalNumber") && (!before || before->isEmpty()))
                continue;
            // Nor is filling in the seller's data that the lock completes.
            if (lockingNow && !before && (key == QLatin1String("sellerName") || key == QLatin1String("sellerVATID")))
                continue;
            insertRow(context, expense, at, key, before, after);
        }
    }
    // `lockedAt` is not a tracked key, so this row is what records the lock. The snapshot reads
    // current values and thus includes the edits made in the same save.
    if (lockingNow)
        insertRow(context, expense, at, QStringLiteral("@locked"), std::nullopt,
            ExpenseChangeRecorder::snapshotText(expense));
}

// The expense's saved review or lock starts its history.
bool hasHistory(const Expense& expense)
{
    return hasSavedValue(expense, QStringLiteral("reviewedAt")) || hasSavedValue(expense, QStringLiteral("lockedAt"));
}

} // namespace

// Adding a key here extends both the field rows and the snapshot. Each entry has to be a property
// of Expense, because `recordFieldChanges` dereferences the property it looks up.
const QStringList& ExpenseChangeRecorder::trackedKeys()
{
    static const QStringList keys = {
        QStringLiteral("internalNumber"),
        QStringLiteral("documentKindRaw"),
        QStringLiteral("typeCode"),
        QStringLiteral("supplierInvoiceNumber"),
        QStringLiteral("invoiceDate"),
        QStringLiteral("receivedDate"),
        QStringLiteral("serviceDate"),
        QStringLiteral("servicePeriodStart"),
        QStringLiteral("servicePeriodEnd"),
        QStringLiteral("dueDate"),
        QStringLiteral("currencyCode"),
        QStringLiteral("netTotal"),
        QStringLiteral("vatTotal"),
        QStringLiteral("grossTotal"),
        QStringLiteral("grossInBaseCurrencyValue"),
        QStringLiteral("vatLinesData"),
        QStringLiteral("taxTreatmentRaw"),
        QStringLiteral("ownSmallBusiness"),
        QStringLiteral("inputTaxFlatRate"),
        QStringLiteral("categoryKey"),
        QStringLiteral("paymentStatusRaw"),
        QStringLiteral("paidDate"),
        QStringLiteral("paymentMethodRaw"),
        QStringLiteral("supplierIBAN"),
        QStringLiteral("supplierBIC"),
        QStringLiteral("paymentReference"),
        QStringLiteral("precedingInvoiceNumber"),
        QStringLiteral("sellerName"),
        QStringLiteral("sellerVATID"),
        QStringLiteral("notes"),
        QStringLiteral("supplier"),
        QStringLiteral("trashedAt"),
    };
    return keys;
}

// `ExpenseDocument::validateForUpdate` goes through this list, so these have to be properties of
// ExpenseDocument.
const QStringList& ExpenseChangeRecorder::protectedOriginalKeys()
{
    static const QStringList keys = { QStringLiteral("fileData"), QStringLiteral("sha256"), QStringLiteral("byteSize"),
        QStringLiteral("contentType") };
    return keys;
}

void ExpenseChangeRecorder::install(ObjectContext& context)
{
    if (isInstalled(context))
        return;
    context.userInfo().insert(QString::fromLatin1(userInfoKey), true);
    // The rows of an attempt that failed are still pending: the next attempt replaces them, so that no
    // change is described twice. Rows that others insert stay.
    auto written = std::make_shared<QSet<ObjectID>>();
    // The hook holds the set through a shared pointer, so what one attempt noted is still there at
    // the next, after `install` has long returned.
    context.addWillSaveHook([written](ObjectContext& saving) {
        for (ManagedObject* object : saving.insertedObjects()) {
            if (written->contains(object->objectID()))
                saving.deleteObject(object);
        }
        written->clear();
        // Taken after the leftovers are deleted and before new rows are added, so the difference
        // is exactly what the recorder inserted. With A and B pending before and A, B and R after,
        // only R is noted.
        const QList<ManagedObject*> pending = saving.insertedObjects();
        const QSet<ManagedObject*> before(pending.cbegin(), pending.cend());
        handleWillSave(saving, Date::now());
        for (ManagedObject* object : saving.insertedObjects()) {
            if (!before.contains(object))
                written->insert(object->objectID());
        }
    });
}

bool ExpenseChangeRecorder::isInstalled(const ObjectContext& context)
{
    return context.userInfo().value(QString::fromLatin1(userInfoKey)).toBool();
}

// Unknown keys, null values and to-many relationships give none. Old and new value are turned into
// text by the same rules, so a difference in notation alone is not taken for a change.
std::optional<QString> ExpenseChangeRecorder::valueText(
    const QVariant& value, const QString& key, const ManagedObject& object)
{
    const PropertyDescription* property = object.entity().property(key);
    if (!property || !value.isValid())
        return std::nullopt;
    if (property->isToOne())
        return supplierText(value, object);
    if (!property->isAttribute())
        return std::nullopt;
    switch (property->type) {
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return QString::number(value.toLongLong());
    case AttributeType::Double: {
        // Cents are the precision of the text: 19.994 and 19.99 both read "19.99".
        const double rounded = Money::roundedToCents(value.toDouble());
        // A negative zero reads as zero.
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
    }
    case AttributeType::String:
        return trimmedText(value.toString());
    case AttributeType::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case AttributeType::Date:
        // UTC makes the text independent of the machine's time zone: midnight of 1 March 2023 at
        // UTC+1 reads "2023-02-28T23:00:00Z". Fractions of a second are dropped.
        return value.value<Date>().toDateTime().toUTC().toString(Qt::ISODate);
    case AttributeType::Binary: {
        const QByteArray data = value.toByteArray();
        if (data.isEmpty())
            return std::nullopt;
        // Decoding and encoding again brings the lines into the encoder's own notation, so that
        // equal lines stored as different bytes can compare equal. Data that cannot be decoded
        // falls through to Base64.
        if (key == QLatin1String("vatLinesData")) {
            if (const std::optional<QList<ExpenseVATLine>> lines = Expense::decodeVATLines(data))
                if (const std::optional<QByteArray> encoded = Expense::encodeVATLines(*lines))
                    return QString::fromUtf8(*encoded);
        }
        return QString::fromLatin1(data.toBase64());
    }
    case AttributeType::UUID:
        return value.toUuid().toString(QUuid::WithoutBraces).toUpper();
    }
    return std::nullopt;
}

std::optional<QString> ExpenseChangeRecorder::snapshotText(const Expense& expense)
{
    QMap<QString, QString> values;
    // A copy, so that appending `lockedAt` leaves the shared list of tracked keys as it is.
    QStringList keys = trackedKeys();
    keys.append(QStringLiteral("lockedAt"));
    for (const QString& key : std::as_const(keys)) {
        // A field without text is left out of the object instead of being stored as an empty
        // value.
        if (const std::optional<QString> text = valueText(expense.value(QStringView(key)), key, expense))
            values.insert(key, *text);
    }
    return ExpenseChangeJSON::text(values);
}

void ExpenseChangeRecorder::handleWillSave(ObjectContext& context, const Date& at)
{
    // All three lists are taken before the first row is inserted, so the loops do not run over the
    // recorder's own rows.
    const QList<ManagedObject*> updated = context.updatedObjects();
    const QList<ManagedObject*> inserted = context.insertedObjects();
    const QList<ManagedObject*> deleted = context.deletedObjects();

    for (ManagedObject* object : updated) {
        if (auto* expense = ManagedObject::as<Expense>(object))
            recordFieldChanges(context, *expense, at);
    }
    for (ManagedObject* object : inserted) {
        auto* document = ManagedObject::as<ExpenseDocument>(object);
        Expense* expense = document ? document->expense() : nullptr;
        // A document that arrives together with a new expense is not recorded, nor is one added
        // before the expense had a saved review or lock.
        if (!expense || expense->isInserted() || expense->isDeleted() || !hasHistory(*expense))
            continue;
        insertRow(context, *expense, at, QStringLiteral("@documentAdded"), std::nullopt, document->changeSnapshot());
    }
    for (ManagedObject* object : deleted) {
        auto* document = ManagedObject::as<ExpenseDocument>(object);
        // Uses the saved owner, since deletion may already have cleared the current relationship.
        // If the expense is deleted too, no row is written for it.
        Expense* expense = document ? document->owningExpense() : nullptr;
        if (!expense || expense->isDeleted() || !hasHistory(*expense))
            continue;
        insertRow(context, *expense, at, QStringLiteral("@documentRemoved"), document->changeSnapshot(), std::nullopt);
    }
}
