// The rows of the dashboard's shares (`DashboardShare`) as they are stored for an invoice or an
// expense, read from a context: of one record, of the records a context's changes touch, and of a
// company's records a range of ids at a time.
#pragma once

#include "reports/DashboardShareArithmetic.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/ObjectID.h"
#include "store/Predicate.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <functional>
#include <optional>

class DashboardShare;
class Expense;
class FetchRequest;
class Invoice;
class ManagedObject;
class ObjectContext;
class PaymentAllocationLookup;

class DashboardShareRows
{
public:
    DashboardShareRows() = delete;

    // One row of a record's share, before it is stored or as it was read.
    struct Row
    {
        QUuid owner;
        std::optional<QUuid> companyID;
        QString kind;
        std::optional<Date> date;
        std::optional<Date> paidDate;
        DashboardShareArithmetic::Units units;
        bool unconverted = false;
    };

    // The country each company's shares are computed under, looked up once per company.
    class Countries
    {
    public:
        explicit Countries(ObjectContext& context)
            : m_context(context)
        { }
        CompanyCountry of(const std::optional<QUuid>& companyID);

    private:
        ObjectContext& m_context;
        QHash<QUuid, CompanyCountry> m_known;
    };

    // The rows of a record as it is in its context now.
    static QList<Row> ofInvoice(const Invoice& invoice, Countries& countries, PaymentAllocationLookup& lookup);
    static std::optional<Row> ofExpense(const Expense& expense, Countries& countries);

    // The kinds of records with shares, and the kinds of their rows.
    enum class Records { invoices, expenses };
    static const QStringList& kinds(Records records);

    // The records with ids after `after` (from the first when none) up to and including `through`.
    struct Range
    {
        std::optional<QUuid> after;
        QUuid through;
        Predicate of(const QString& key) const;
    };
    // The greatest id: a range through it goes to the end.
    static QUuid lastID();
    // The range of the company's next `most` records after `after`, as the store holds them: up to
    // the last of them, or to the end when no more follow.
    static Result<Range> nextRange(
        ObjectContext& context, const CompanyScope& scope, Records records, const std::optional<QUuid>& after, qsizetype most);
    // The rows of the company's records of the range as the context reads them now, the records
    // read whole with their lines and payments; without `net` their net amounts are left out.
    static Result<QList<Row>> ofRange(ObjectContext& context, const CompanyScope& scope, Records records,
        const Range& range, Countries& countries, bool net = true);

    // The invoices and expenses among a context's unsaved changes, with the families of the
    // invoices (their originals and refunding documents, whose refunds are counted from their
    // receipts): the records whose rows a change asks for again.
    struct Changed
    {
        QHash<QUuid, Invoice*> invoices;
        QSet<QUuid> goneInvoices;
        QHash<QUuid, Expense*> expenses;
        QSet<QUuid> goneExpenses;

        bool isEmpty() const { return invoices.isEmpty() && expenses.isEmpty(); }
        QVariantList owners() const;
        // Their rows as they are in their context now; without `net` the net amounts are left out,
        // for the split of the payments over the rates is what costs.
        QList<Row> rows(ObjectContext& context, bool net = true) const;
    };
    static Changed changedIn(ObjectContext& context);

    // ---- Stored rows ----------------------------------------------------------------------------
    static Predicate companyIs(const std::optional<QUuid>& companyID);
    // The IDs of the rows the request finds in the store alone, each read with one of its values.
    static Result<QList<ObjectID>> storedIDs(ObjectContext& context, FetchRequest request, const QString& property);
    // The stored rows the request finds, each handed on as it was saved (without its owner).
    static Status readStored(ObjectContext& context, FetchRequest request, const std::function<void(const Row&)>& take);
    static DashboardShare* insert(ObjectContext& context, const Row& row);
    // Deletes the rows of the owners in the context: those stored, and those it inserted (by a save
    // that failed after its hook had run).
    static void deleteRowsOf(ObjectContext& context, const QVariantList& owners);
    // Deletes the company's stored rows of the records' kinds whose owners lie in the range.
    static Status deleteStoredRowsIn(ObjectContext& context, const CompanyScope& scope, Records records, const Range& range);
};
