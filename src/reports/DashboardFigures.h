// Everything the dashboard shows of the records of one company, read from a context in one go: the
// figures, the review queue, the open expenses, the latest invoices and the recurring duplicates.
// Records are named by their object IDs, so that a reading on a background context can be shown
// with the objects of the window's context.
#pragma once

#include "reports/DashboardLedger.h"
#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/ObjectID.h"
#include "store/Result.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>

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
        // Without the figures only the lists are read: the figures then come from a ledger that
        // follows the changes.
        bool figures = true;
    };

    DashboardMetrics metrics;
    // The figures with what each record adds to them, to follow the changes of the records from here on.
    std::shared_ptr<DashboardLedger> ledger;
    // The expenses waiting for their review, in queue order.
    QList<ObjectID> reviewQueue;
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
    // The figures were summed from the stored shares (`DashboardShares`), with the context's unsaved
    // changes on top: no ledger follows them, for the next reading sums them again at about no cost.
    bool fromShares = false;

    static constexpr int openExpensesShown = 5;
    static constexpr int chartMonths = 6;
    static constexpr int recentInvoicesShown = 10;

    // Reads in the context, on its thread; the fetches see the context's unsaved changes. A reading
    // cancelled from another thread stops early, and what it gives means nothing.
    static Result<DashboardFigures> read(
        ObjectContext& context, const Request& request, const std::atomic_bool* cancelled = nullptr);
    // The figures alone, with what each record adds to them; of a long history only the records
    // that may add something are read. Cancelled, the ledger is not complete.
    static Result<std::shared_ptr<DashboardLedger>> readFigures(
        ObjectContext& context, const Request& request, const std::atomic_bool* cancelled = nullptr);
    // Whether the ledger of an earlier reading can follow changes for this request; else the
    // figures are read in full again.
    static bool follows(const DashboardLedger& ledger, const Request& request);
    // How many invoices and expenses of the company a reading would go through, each counted up to
    // the limit at most (none: all).
    static Result<int> countRecords(ObjectContext& context, const CompanyScope& scope, int limit = 0);
};
