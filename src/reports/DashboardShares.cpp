// The save hook of the dashboard's shares.
#include "reports/DashboardShares.h"

#include "reports/DashboardShareMarker.h"

#include "model/CompanyProfile.h"
#include "model/AdditionalCompany.h"
#include "model/DashboardShare.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "store/LogCategories.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

namespace {

// Keeps the stored share rows in step with each save: a hook registered under one name runs before
// the save and swaps old rows for newly computed ones. A batch computed beforehand travels to that
// hook as a map in the context's user info, under a key of its own, and is taken out there. The
// hook works in a fixed order: the marker, then the batch, then the records the context itself
// changes, so that the last step can override rows the batch brought.
const QString hookName = QStringLiteral("dashboardShares");
const QString batchKey = QStringLiteral("DashboardShares.batch");

using Records = DashboardShareRows::Records;

// A missing id travels as a null QVariant, which `idOf` turns back into none.
QVariant optionalID(const std::optional<QUuid>& id)
{
    return id ? QVariant::fromValue(*id) : QVariant();
}

std::optional<QUuid> idOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QUuid>(value.toUuid());
}

// The batch the context's save carries, taken from it.
std::optional<DashboardShares::Batch> takeBatch(ObjectContext& context)
{
    // Taking removes the entry, so a later save of the same context doesn't place the batch a
    // second time.
    const QVariant carried = context.userInfo().take(batchKey);
    if (!carried.isValid())
        return std::nullopt;
    const QVariantMap values = carried.toMap();
    DashboardShares::Batch batch;
    batch.scope = CompanyScope::fromCompanyID(idOf(values.value(QStringLiteral("companyID"))));
    // The kind comes back from its int: 0 is invoices, 1 is expenses.
    batch.records = Records(values.value(QStringLiteral("records")).toInt());
    batch.range = { idOf(values.value(QStringLiteral("after"))), values.value(QStringLiteral("through")).toUuid() };
    // Just the transaction number is carried; the store's identifier comes from the saving
    // context, which must therefore belong to the store the batch was read from.
    batch.readAt = HistoryToken(context.store()->identifier(), values.value(QStringLiteral("readAt")).toLongLong());
    return batch;
}

// Whether a save since the batch was read changed what the rows of its records hang on: the
// records themselves (the numbering of expenses alone changes nothing of them), the lines and
// payments of invoices, or a company's country.
bool changesSince(const QList<HistoryTransaction>& transactions, Records records)
{
    const QString companies[] = { CompanyProfile::entityDescription().name(), AdditionalCompany::entityDescription().name() };
    const QStringList invoiceParts { Invoice::entityDescription().name(), InvoicePayment::entityDescription().name(),
        InvoiceLineItem::entityDescription().name() };
    const QString expense = Expense::entityDescription().name();
    static const QStringList unread { QStringLiteral("internalNumber") };
    for (const HistoryTransaction& transaction : transactions) {
        for (const HistoryChange& change : transaction.changes) {
            // Neither the scope nor the range is compared here: a change to any company makes the
            // batch stale.
            if (change.entityName == companies[0] || change.entityName == companies[1])
                return true;
            if (records == Records::invoices && invoiceParts.contains(change.entityName))
                return true;
            // An update of `internalNumber` alone leaves the batch valid; one of `internalNumber`
            // and another property does not, nor does an insertion or deletion.
            if (records == Records::expenses && change.entityName == expense
                && (change.type != HistoryChange::Type::Update
                    || std::any_of(change.updatedProperties.cbegin(), change.updatedProperties.cend(),
                        [](const QString& property) { return !unread.contains(property); })))
                return true;
        }
    }
    return false;
}

// The batch's rows take the place of those the store holds for its range.
void placeBatch(ObjectContext& context, const DashboardShares::Batch& batch)
{
    const Result<QList<HistoryTransaction>> since = context.fetchHistory(batch.readAt);
    // A history that can't be read counts as a change, so the rows are computed again.
    if (!since || changesSince(since.value(), batch.records)) {
        // Read again as the store holds the records now: the rows of the batch go.
        const QStringList& kinds = DashboardShareRows::kinds(batch.records);
        for (ManagedObject* object : context.insertedObjects()) {
            auto* row = ManagedObject::as<DashboardShare>(object);
            if (row && kinds.contains(row->kindRaw()))
                context.deleteObject(row);
        }
        // A new lookup, so the country is read now and not taken from an earlier computation.
        DashboardShareRows::Countries countries(context);
        const Result<QList<DashboardShareRows::Row>> rows
            = DashboardShareRows::ofRange(context, batch.scope, batch.records, batch.range, countries);
        // Returning here skips the clearing below, so the rows already stored for the range stay.
        if (!rows) {
            qCWarning(lcStore) << "Anteile der Übersicht nicht gelesen:" << rows.error().fullDescription();
            return;
        }
        for (const DashboardShareRows::Row& row : rows.value())
            DashboardShareRows::insert(context, row);
    }
    // Just stored rows are deleted; the new ones, still unsaved insertions, remain.
    if (const Status cleared = DashboardShareRows::deleteStoredRowsIn(context, batch.scope, batch.records, batch.range); !cleared)
        qCWarning(lcStore) << "Anteile der Übersicht nicht ersetzt:" << cleared.error().fullDescription();
}

} // namespace

void DashboardShares::install(PersistentStore& store)
{
    store.addWillSaveHook(hookName, [](ObjectContext& context) { writeChanged(context); });
}

bool DashboardShares::isInstalled(const PersistentStore& store)
{
    return store.hasWillSaveHook(hookName);
}

void DashboardShares::writeChanged(ObjectContext& context)
{
    DashboardShareMarker::keepInStep(context);
    if (const std::optional<Batch> batch = takeBatch(context))
        placeBatch(context, *batch);
    const DashboardShareRows::Changed changed = DashboardShareRows::changedIn(context);
    if (changed.isEmpty())
        return;
    // Must come before the insertions, as it also removes rows inserted in this context. That
    // includes a batch's rows for the same owners, so a record both in the batch and changed here
    // doesn't end up with two sets.
    DashboardShareRows::deleteRowsOf(context, changed.owners());
    for (const DashboardShareRows::Row& row : changed.rows(context))
        DashboardShareRows::insert(context, row);
}

void DashboardShares::carry(ObjectContext& context, const Batch& batch)
{
    // Carrying again before the save replaces the earlier batch. The keys and the int must match
    // what `takeBatch` reads.
    context.userInfo().insert(batchKey,
        QVariantMap { { QStringLiteral("companyID"), optionalID(batch.scope.companyID()) },
            { QStringLiteral("records"), int(batch.records) }, { QStringLiteral("after"), optionalID(batch.range.after) },
            { QStringLiteral("through"), QVariant::fromValue(batch.range.through) },
            { QStringLiteral("readAt"), batch.readAt.transaction() } });
}
