// Everything the dashboard shows of the records of one company, read from a context in one go: the
// figures summed from the stored shares, the review queue, the open expenses, the latest invoices
// and the recurring duplicates.
// Records are named by their object IDs, so that a reading on a background context can be shown
// with the objects of the window's context.
#pragma once

#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/ObjectID.h"
#include "store/Result.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Expense;
class ObjectContext;

struct DashboardFigures
{
    struct Request
    {
        CompanyScope scope;
        bool net = false;
        QString currencyCode = QStringLiteral("EUR");
        CompanyCountry country = CompanyCountry::germany;
        Date now;
        // Cancelled cases stay among the latest invoices.
        bool showCancelled = false;
        // Recurring duplicates are reported from here on; dismissed ones are left out.
        Date duplicatesSince;
        QSet<QString> dismissedDuplicates;
    };

    DashboardMetrics metrics;
    // How many expenses wait for their review (`reviewQueue` reads them).
    qsizetype reviewQueueCount = 0;
    // The open expenses in their order, and the first few of them.
    qsizetype openExpenseCount = 0;
    QList<ObjectID> firstOpenExpenses;
    // The latest invoices (cancelled cases left out unless asked for), and the first few of them.
    qsizetype recentInvoiceCount = 0;
    QList<ObjectID> firstRecentInvoices;
    // The invoices of each recurring duplicate shown, as the report groups them.
    QList<QList<ObjectID>> duplicates;
    // Invoices and expenses read: what the next reading will about cost.
    qsizetype recordCount = 0;
    // The figures were computed from the records, for the company's shares were not complete.
    bool fromRecords = false;

    static constexpr int openExpensesShown = 5;
    static constexpr int chartMonths = 6;
    static constexpr int recentInvoicesShown = 10;

    // Reads in the context, on its thread: the figures summed from the company's stored shares
    // (`DashboardSharesReading`) with the context's unsaved changes on top, and the lists, whose
    // fetches see those changes too. None while the company's shares are not complete under the
    // country.
    static Result<std::optional<DashboardFigures>> read(ObjectContext& context, const Request& request);
    // The same until the shares are complete, the figures computed from the records
    // (`DashboardRecordsReading`): on a context of its own that holds no records yet.
    static Result<DashboardFigures> readFromRecords(ObjectContext& context, const Request& request);
    // The expenses of the company waiting for their review, in queue order: what a review goes
    // through, read when it starts.
    static Result<QList<Expense*>> reviewQueue(ObjectContext& context, const CompanyScope& scope);
    // How many invoices and expenses of the company a reading would go through, each counted up to
    // the limit at most (none: all).
    static Result<int> countRecords(ObjectContext& context, const CompanyScope& scope, int limit = 0);
};
