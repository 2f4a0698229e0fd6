// The first computation of a company's dashboard shares.
#include "reports/DashboardShareComputation.h"

#include "reports/DashboardShareMarker.h"
#include "reports/DashboardShareRows.h"
#include "reports/DashboardShares.h"

#include "store/Error.h"
#include "store/ObjectContext.h"

namespace {

using Records = DashboardShareRows::Records;

Error stopped()
{
    return Error::store(StoreErrorCode::WorkStopped, QStringLiteral("Die Berechnung der Übersicht wurde angehalten."));
}

// One batch: the range after `after`, read in one state of the store with the history's position
// at that state, then written as a save that carries the batch. Returns where the range ends.
Result<QUuid> writeBatch(ObjectContext& context, const CompanyScope& scope, CompanyCountry country, Records records,
    const std::optional<QUuid>& after)
{
    DashboardShares::Batch batch;
    batch.scope = scope;
    batch.records = records;
    QList<DashboardShareRows::Row> rows;
    {
        if (const Status begun = context.beginReadTransaction(); !begun)
            return begun.error();
        DashboardShareRows::Countries countries(context);
        const Result<HistoryToken> readAt = context.newestHistoryToken();
        const Result<DashboardShareRows::Range> range = readAt
            ? DashboardShareRows::nextRange(context, scope, records, after,
                records == Records::invoices ? DashboardShareComputation::invoicesPerBatch : DashboardShareComputation::expensesPerBatch)
            : Result<DashboardShareRows::Range>(readAt.error());
        const Result<QList<DashboardShareRows::Row>> read
            = range ? DashboardShareRows::ofRange(context, scope, records, range.value(), countries)
                    : Result<QList<DashboardShareRows::Row>>(range.error());
        context.endReadTransaction();
        if (!read)
            return read.error();
        batch.readAt = readAt.value();
        batch.range = range.value();
        rows = read.value();
    }
    // The records read go before the rows come: the save holds the rows and the progress alone.
    context.reset();
    for (const DashboardShareRows::Row& row : std::as_const(rows))
        DashboardShareRows::insert(context, row);
    DashboardShareMarker::noteWritten(context, scope, country, records, batch.range.through);
    DashboardShares::carry(context, batch);
    const Status saved = context.saveIfChanged();
    context.reset();
    if (!saved)
        return saved.error();
    return batch.range.through;
}

} // namespace

Status DashboardShareComputation::complete(
    ObjectContext& context, const CompanyScope& scope, const std::function<void()>& afterBatch)
{
    if (!context.store() || !DashboardShares::isInstalled(*context.store()))
        return Error::store(StoreErrorCode::StoreSave,
            QStringLiteral("Die Anteile der Übersicht werden nur in einem Datenbestand berechnet, dessen Speichern sie fortschreibt."));
    DashboardShareRows::Countries countries(context);
    const CompanyCountry country = countries.of(scope.companyID());
    // Another window may have computed them meanwhile, or done part of them.
    const Result<bool> done = DashboardShareMarker::areComplete(context, scope, country);
    if (!done)
        return done.error();
    if (done.value())
        return {};
    for (const Records records : { Records::invoices, Records::expenses }) {
        Result<std::optional<QUuid>> through = DashboardShareMarker::writtenThrough(context, scope, country, records);
        if (!through)
            return through.error();
        std::optional<QUuid> after = through.value();
        while (after != DashboardShareRows::lastID()) {
            if (context.isStopRequested())
                return stopped();
            const Result<QUuid> written = writeBatch(context, scope, country, records, after);
            if (!written)
                return written.error();
            after = written.value();
            if (afterBatch)
                afterBatch();
        }
    }
    // One marker, also when another context computed the shares at the same time: the save hook
    // keeps the one saved first.
    DashboardShareMarker::markComplete(context, scope, country);
    const Status marked = context.saveIfChanged();
    context.reset();
    return marked;
}

Status DashboardShareComputation::completeOnOwnContext(PersistentStore& store, const CompanyScope& scope)
{
    ObjectContext context(&store, ObjectContext::Concurrency::PrivateQueue);
    context.setName(QStringLiteral("dashboardShares"));
    Status completed;
    context.performAndWait([&] { completed = complete(context, scope); });
    return completed;
}
