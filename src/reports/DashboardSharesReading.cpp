// The dashboard's figures summed from the stored shares.
#include "reports/DashboardSharesReading.h"

#include "reports/DashboardShareCounting.h"
#include "reports/DashboardShareMarker.h"
#include "reports/DashboardShareRows.h"

#include "model/DashboardShare.h"
#include "store/ObjectContext.h"

namespace {

using Totals = DashboardShareArithmetic::Totals;

// Ids looked up in one statement: well within the bound parameters a statement takes.
constexpr qsizetype ownersPerStatement = 500;

Predicate dated(const Date& from, const Date& to)
{
    return Predicate::greaterOrEqual(QStringLiteral("date"), QVariant::fromValue(from))
        && Predicate::less(QStringLiteral("date"), QVariant::fromValue(to));
}

// Sums and counts of a company's saved rows of one kind.
class Sums
{
public:
    Sums(ObjectContext& context, const CompanyScope& scope, bool net)
        : m_context(context)
        , m_company(DashboardShareRows::companyIs(scope.companyID()))
        , m_net(net)
    { }

    Result<qint64> sum(const QString& kind, const Predicate& condition = Predicate()) const
    {
        FetchRequest request = of(kind, condition);
        request.propertiesToFetch = { FetchExpression::sum(QStringLiteral("total"), m_net ? QStringLiteral("net") : QStringLiteral("gross")) };
        const Result<QList<QVariantMap>> rows = m_context.fetchDictionaries(request);
        if (!rows)
            return rows.error();
        return rows.value().isEmpty() ? 0 : rows.value().first().value(QStringLiteral("total")).toLongLong();
    }
    // Of the saved rows alone, which a context holds no changes of outside its saves; counted up to
    // the limit at most (none: all).
    Result<int> count(const QString& kind, const Predicate& condition = Predicate(), int limit = 0) const
    {
        FetchRequest request = of(kind, condition);
        request.fetchLimit = limit;
        return m_context.count(request.storeOnly());
    }

private:
    FetchRequest of(const QString& kind, const Predicate& condition) const
    {
        FetchRequest request(DashboardShare::entityDescription());
        request.where(m_company && Predicate::equal(QStringLiteral("kindRaw"), kind) && condition);
        return request;
    }

    ObjectContext& m_context;
    Predicate m_company;
    bool m_net;
};

// The totals of the company's saved rows, one aggregate query for each.
// Of the live expenses only whether there are any is asked for: counted up to the limit at most.
Result<Totals> storedTotals(ObjectContext& context, const CompanyScope& scope, const DashboardShareCounting& counting, int expenseLimit)
{
    const DashboardShareArithmetic::Periods& periods = counting.periods();
    const QList<Date>& starts = counting.monthStarts();
    const Predicate paidByToday = Predicate::equal(QStringLiteral("paidDate"), QVariant())
        || Predicate::less(QStringLiteral("paidDate"), QVariant::fromValue(counting.endOfToday()));
    const Predicate converted = Predicate::equal(QStringLiteral("unconverted"), false);
    const Predicate unconverted = Predicate::equal(QStringLiteral("unconverted"), true);
    const Sums sums(context, scope, counting.net());
    std::optional<Error> failed;
    auto sum = [&](const QString& kind, const Predicate& condition = Predicate()) -> qint64 {
        Result<qint64> read = sums.sum(kind, condition);
        if (!read && !failed)
            failed = read.error();
        return read ? read.value() : 0;
    };
    auto count = [&](const QString& kind, const Predicate& condition = Predicate(), int limit = 0) -> int {
        Result<int> read = sums.count(kind, condition, limit);
        if (!read && !failed)
            failed = read.error();
        return read ? read.value() : 0;
    };
    const QString income = DashboardShare::income();
    const QString paid = DashboardShare::paidExpense();
    const QString payable = DashboardShare::payable();
    Totals totals;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        totals.income.push_back(sum(income, dated(starts.at(i), counting.endOf(i))));
        totals.expenses.push_back(sum(paid, dated(starts.at(i), counting.endOf(i)) && paidByToday));
    }
    // The chart ends with the month of today.
    const bool monthCharted = !starts.isEmpty() && starts.last() == periods.monthStart;
    totals.revenueMonth = monthCharted ? totals.income.back() : sum(income, dated(periods.monthStart, periods.monthEnd));
    totals.revenueYear = sum(income, dated(periods.yearStart, periods.yearEnd));
    totals.receivables = sum(DashboardShare::receivable());
    totals.expensesMonth = monthCharted ? totals.expenses.back()
                                        : sum(paid, dated(periods.monthStart, periods.monthEnd) && paidByToday);
    totals.expensesYear = sum(paid, dated(periods.yearStart, periods.yearEnd) && paidByToday);
    totals.payables = sum(payable);
    totals.overduePayables = count(payable, converted && Predicate::less(QStringLiteral("date"), QVariant::fromValue(counting.startOfToday())));
    totals.unconverted = count(payable, unconverted)
        + count(paid, unconverted && dated(periods.earliest(), counting.countedEnd()) && paidByToday);
    // The store stops counting at the limit.
    totals.liveExpenses = count(payable, Predicate(), expenseLimit) + count(paid, Predicate(), expenseLimit);
    if (failed)
        return *failed;
    return totals;
}

// The context's unsaved changes on top of the saved rows: the saved rows of the records they touch
// are taken back, and the rows the records would have now are added.
Status addPending(ObjectContext& context, const CompanyScope& scope, const DashboardShareCounting& counting,
    const DashboardShareRows::Changed& changed, Totals& totals)
{
    const QVariantList owners = changed.owners();
    for (qsizetype first = 0; first < owners.size(); first += ownersPerStatement) {
        FetchRequest request(DashboardShare::entityDescription());
        // The company is told by the row, so that the store finds the rows by their owners.
        request.where(Predicate::in(QStringLiteral("ownerID"), owners.mid(first, ownersPerStatement)));
        const Status read = DashboardShareRows::readStored(context, request, [&](const DashboardShareRows::Row& row) {
            if (row.companyID == scope.companyID())
                counting.add(totals, row, -1);
        });
        if (!read)
            return read;
    }
    for (const DashboardShareRows::Row& row : changed.rows(context, counting.net())) {
        if (row.companyID == scope.companyID())
            counting.add(totals, row, 1);
    }
    return {};
}

} // namespace

Result<std::optional<DashboardMetrics>> DashboardSharesReading::metrics(
    ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs)
{
    const Result<bool> complete = DashboardShareMarker::areComplete(context, scope, inputs.country);
    if (!complete)
        return complete.error();
    if (!complete.value())
        return std::optional<DashboardMetrics>();
    const std::optional<DashboardShareCounting> counting = DashboardShareCounting::of(inputs);
    if (!counting)
        return std::optional<DashboardMetrics>(DashboardShareArithmetic::metrics({}, {}, inputs.openQuoteCount));
    const std::optional<DashboardShareRows::Changed> pending
        = context.hasChanges() ? std::optional<DashboardShareRows::Changed>(DashboardShareRows::changedIn(context)) : std::nullopt;
    // Counted up to one more than the changes may take away, the live expenses tell whether any are left.
    const int expenseLimit = pending ? int(pending->expenses.size()) + 1 : 1;
    Result<Totals> totals = storedTotals(context, scope, *counting, expenseLimit);
    if (!totals)
        return totals.error();
    if (pending) {
        if (const Status followed = addPending(context, scope, *counting, *pending, totals.value()); !followed)
            return followed.error();
    }
    return std::optional<DashboardMetrics>(counting->metrics(totals.value(), inputs.openQuoteCount));
}
