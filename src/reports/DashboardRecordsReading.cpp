// The dashboard's figures computed from a company's records.
#include "reports/DashboardRecordsReading.h"

#include "reports/DashboardShareCounting.h"
#include "reports/DashboardShareRows.h"

#include "store/Error.h"
#include "store/ObjectContext.h"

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
    using Records = DashboardShareRows::Records;
    for (const Records records : { Records::invoices, Records::expenses }) {
        std::optional<QUuid> after;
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
