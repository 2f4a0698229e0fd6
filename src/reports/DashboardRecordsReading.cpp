// The dashboard's figures computed from a company's records.
#include "reports/DashboardRecordsReading.h"

#include "reports/DashboardShareCounting.h"
#include "reports/DashboardShareMarker.h"
#include "reports/DashboardShareRows.h"

#include "model/DashboardShare.h"
#include "store/Error.h"
#include "store/ObjectContext.h"

namespace {

using Records = DashboardShareRows::Records;

// The company's stored rows of the records through `through`, which the first computation has
// written already: each of them as the save that wrote it last put it, user's saves included.
Status addWritten(ObjectContext& context, const CompanyScope& scope, Records records, const QUuid& through,
    const DashboardShareCounting& counting, DashboardShareArithmetic::Totals& totals)
{
    const QStringList& kinds = DashboardShareRows::kinds(records);
    FetchRequest request(DashboardShare::entityDescription());
    request.where(DashboardShareRows::companyIs(scope.companyID())
        && Predicate::in(QStringLiteral("kindRaw"), QVariantList(kinds.cbegin(), kinds.cend()))
        && DashboardShareRows::Range { std::nullopt, through }.of(QStringLiteral("ownerID")));
    return DashboardShareRows::readStored(
        context, request, [&](const DashboardShareRows::Row& row) { counting.add(totals, row, 1); });
}

} // namespace

Result<DashboardMetrics> DashboardRecordsReading::metrics(
    ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs)
{
    // The ranges are forgotten as they go, which would take objects and changes from under their users.
    if (context.hasChanges() || context.registeredObjectCount() > 0)
        return Error::store(StoreErrorCode::FetchFailed,
            QStringLiteral("Die Kennzahlen werden nur in einem eigenen, leeren Kontext aus den Belegen berechnet."));
    const std::optional<DashboardShareCounting> counting = DashboardShareCounting::of(inputs);
    if (!counting)
        return DashboardShareArithmetic::metrics({}, {}, inputs.openQuoteCount);
    DashboardShareArithmetic::Totals totals = counting->empty();
    DashboardShareRows::Countries countries(context);
    for (const Records records : { Records::invoices, Records::expenses }) {
        // Where the first computation has got to, the rows it wrote count, and the records after
        // them are read: the figures follow every save made meanwhile, whose hook keeps the rows of
        // what it saves, and a reading costs less the further the computation is.
        const Result<std::optional<QUuid>> written
            = DashboardShareMarker::writtenThrough(context, scope, inputs.country, records);
        if (!written)
            return written.error();
        context.reset();
        std::optional<QUuid> after = written.value();
        if (after) {
            if (const Status added = addWritten(context, scope, records, *after, *counting, totals); !added)
                return added.error();
        }
        while (after != DashboardShareRows::lastID()) {
            if (context.isStopRequested())
                return Error::store(StoreErrorCode::WorkStopped, QStringLiteral("Die Kennzahlen der Übersicht wurden nicht zu Ende gelesen."));
            const Result<DashboardShareRows::Range> range = DashboardShareRows::nextRange(
                context, scope, records, after, records == Records::invoices ? invoicesPerRange : expensesPerRange);
            if (!range)
                return range.error();
            const Result<QList<DashboardShareRows::Row>> rows
                = DashboardShareRows::ofRange(context, scope, records, range.value(), countries, inputs.net);
            if (!rows)
                return rows.error();
            for (const DashboardShareRows::Row& row : rows.value())
                counting->add(totals, row, 1);
            // The profiles the countries were read from stay known by value.
            context.reset();
            after = range.value().through;
        }
    }
    return counting->metrics(totals, inputs.openQuoteCount);
}
