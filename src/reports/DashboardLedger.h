// The dashboard's key figures together with what each invoice and expense contributes to them, so
// that a saved or deleted record moves the figures by exactly what it adds and takes, without a new
// pass over all documents. Sums are held in whole millionths of a cent: adding and taking back is
// exact, and the figures are rounded to cents by the shared rule only when they are read.
#pragma once

#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <algorithm>

#include <optional>
#include <vector>

class Expense;
class Invoice;
class ManagedObject;
class PaymentAllocationLookup;
struct ObjectChanges;
struct SavedChanges;
class ObjectContext;

class DashboardLedger
{
public:
    DashboardLedger() = default;
    // The full computation over the dashboard's fetched lists, as `DashboardMetrics::Inputs` holds
    // them; sums are kept in millionths of a cent and rounded to cents once at the end. A computation
    // cancelled on the way is not complete and follows nothing.
    explicit DashboardLedger(const DashboardMetrics::Inputs& inputs);

    // The first moment from which payments, refunds and paid expenses count in some figure: an
    // invoice that is neither dated, paid nor given a payment from then on, and is not owed, adds
    // nothing; nor does a paid expense dated and paid before. None when the periods cannot be formed.
    static std::optional<Date> countedSince(const DashboardMetrics::Inputs& inputs);
    // The month, the year and the chart of the day of `now`, each from its start to its end.
    struct Periods
    {
        Date monthStart;
        Date monthEnd;
        Date yearStart;
        Date yearEnd;
        Date chartStart;

        // Nothing dated before it adds to a figure.
        Date earliest() const { return std::min({ monthStart, yearStart, chartStart }); }
    };
    // None when the calendar cannot form them.
    static std::optional<Periods> periodsOf(const DashboardMetrics::Inputs& inputs);
    // A sum of millionths of a cent in cents, rounded as the figures are.
    static double rounded(qint64 sum);

    // ---- What a record adds, whatever the day ---------------------------------------------------
    // The amounts in millionths of a cent, gross and net (net under the company's country).
    struct Units
    {
        qint64 gross = 0;
        qint64 net = 0;

        bool operator==(const Units&) const = default;
    };
    // An invoice: its payment events and refunds by their day while it counts as income (`paid`: it
    // meets `paidInvoicesPredicate`), and what is still receivable while it is owed (`outstanding`:
    // it meets `outstandingInvoicesPredicate`). The lookup computes the split over the rates
    // (`splitsByCategory`) when the net amounts are wanted.
    struct InvoiceAmounts
    {
        QList<std::pair<Date, Units>> events;
        std::optional<Units> receivable;
    };
    static InvoiceAmounts invoiceAmounts(
        const Invoice& invoice, bool paid, bool outstanding, CompanyCountry country, PaymentAllocationLookup& lookup);
    // A live expense outside the trash: paid (counted under its paid date, or its invoice date, once
    // paid as of the day) or payable (overdue after its due date, a credit note never). Without an
    // amount in the base currency it is unconverted and adds no amount.
    struct ExpenseCount
    {
        bool paid = false;
        std::optional<Date> date;
        std::optional<Date> paidDate;
        std::optional<Units> amounts;
    };
    static ExpenseCount expenseCount(const Expense& expense, const QString& currencyCode);

    bool isComplete() const { return m_complete; }
    // Whether changes can be followed under these inputs: the same amount mode, currency, country,
    // chart length and day of now. Anything else asks for a full computation.
    bool follows(const DashboardMetrics::Inputs& inputs) const;

    // ---- Following changes ----------------------------------------------------------------------
    // Reads the records again from their context, its unsaved changes included, and moves the
    // figures by the difference: invoices (also named by their payments and line items) with the
    // refunds that depend on them, expenses and quotes. Records deleted, trashed or outside the
    // company's scope are taken out. False when a change cannot be followed (a deleted payment or
    // line item whose invoice is unknown): then only a full computation is right.
    bool follow(ObjectContext& context, const CompanyScope& scope, const QList<ManagedObject*>& records,
        const QList<ObjectID>& deleted);
    // The same for a save of the context or of another one merged into it, and for the context's
    // own changes before they are saved.
    bool follow(ObjectContext& context, const CompanyScope& scope, const SavedChanges& changes);
    bool follow(ObjectContext& context, const CompanyScope& scope, const ObjectChanges& changes);
    // Every change the context holds unsaved, for a ledger read from the stored records alone (on a
    // context of its own): afterwards it gives what a reading of this context would.
    bool followUnsaved(ObjectContext& context, const CompanyScope& scope);

    // The waiting quotes, so that a change of one of them can be followed.
    void setOpenQuotes(const QList<ManagedObject*>& quotes);

    // ---- What it shows --------------------------------------------------------------------------
    DashboardMetrics metrics() const;

private:
    // What one invoice adds to the figures, in millionths of a cent.
    struct InvoiceShare
    {
        qint64 revenueMonth = 0;
        qint64 revenueYear = 0;
        qint64 receivables = 0;
        // Chart month positions with their income.
        QList<std::pair<qsizetype, qint64>> income;
        // The original whose receipts its refunds give back; its own id for an ordinary invoice.
        QUuid family;
        bool refund = false;

        bool isEmpty() const { return !refund && !revenueMonth && !revenueYear && !receivables && income.isEmpty(); }
    };
    // What one live expense adds.
    struct ExpenseShare
    {
        qint64 month = 0;
        qint64 year = 0;
        qint64 chart = 0;
        qint64 payables = 0;
        qint32 chartMonth = -1;
        bool overdue = false;
        bool unconverted = false;

        bool isEmpty() const { return !month && !year && !chart && !payables && !overdue && !unconverted; }
    };
    struct Totals
    {
        qint64 revenueMonth = 0;
        qint64 revenueYear = 0;
        qint64 receivables = 0;
        qint64 expensesMonth = 0;
        qint64 expensesYear = 0;
        qint64 payables = 0;
        qsizetype overduePayables = 0;
        qsizetype unconverted = 0;
        qsizetype liveExpenses = 0;
        std::vector<qint64> income;
        std::vector<qint64> expenses;
    };

    InvoiceShare invoiceShare(const Invoice& invoice, bool paid, bool outstanding, PaymentAllocationLookup& lookup) const;
    // Of an expense or a stored row of one.
    template <typename E> ExpenseShare expenseShare(const E& expense) const;
    void add(const InvoiceShare& share, int sign);
    void add(const ExpenseShare& share, int sign);
    void setInvoice(const ObjectID& id, InvoiceShare share);
    void setExpense(const ObjectID& id, std::optional<ExpenseShare> share);
    // The key of a record: its object ID, whose temporary form gives way to the permanent one once saved.
    ObjectID keyOf(const ManagedObject& record);
    std::optional<qsizetype> chartMonth(const Date& date) const;

    bool m_complete = false;
    bool m_net = false;
    QString m_currencyCode;
    CompanyCountry m_country = CompanyCountry::germany;
    Date m_now;
    int m_chartMonths = 0;
    // The periods of `now`, fixed at the full computation; each computation brings its own payment lookup.
    std::optional<AccountingScope> m_month;
    std::optional<AccountingScope> m_year;
    std::optional<AccountingScope> m_chart;
    QList<Date> m_starts;

    Totals m_totals;
    QHash<ObjectID, InvoiceShare> m_invoices;
    // The shares of the expenses that add something, and of those not saved yet.
    QHash<ObjectID, ExpenseShare> m_expenses;
    // The live saved expenses by row: most of a long history add nothing, and need no share kept.
    std::vector<bool> m_liveExpenseRows;
    // The refunding documents of each original, by its id, for its refunds are counted from its receipts.
    QHash<QUuid, QSet<ObjectID>> m_refunds;
    // The waiting quotes, once they are known; until then the count handed in.
    std::optional<QSet<ObjectID>> m_openQuotes;
    int m_openQuoteCount = 0;
    // Records kept under a temporary ID until their first save.
    QHash<const ManagedObject*, ObjectID> m_temporary;
};
