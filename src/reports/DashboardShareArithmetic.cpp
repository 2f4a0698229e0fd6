// What each record adds to the dashboard's key figures.
#include "reports/DashboardShareArithmetic.h"

#include "reports/ReportCalendar.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "tax/Money.h"

#include <algorithm>
#include <cmath>

namespace {

// Millionths of a cent: the shared cent rounding looks at six decimals of the cent count, so sums of
// these units round exactly as the sum of the amounts would.
constexpr double unitsPerAmount = 1e8;
constexpr qint64 unitsPerCent = 1000000;

qint64 units(double amount)
{
    // NaN and infinity have no whole-number equivalent and count as nothing. A qint64 holds
    // amounts up to about 92 billion in these units, which bounds the sums too.
    return std::isfinite(amount) ? qint64(std::llround(amount * unitsPerAmount)) : 0;
}

// Rounded half away from zero to cents, never a negative zero.
double finished(qint64 sum)
{
    // Division truncates toward zero and the remainder takes the sign of the sum, hence one branch
    // for each sign. 1,499,999 units give 1 cent; -1,500,000 give -1 with a rest of -500,000, so
    // -2 cents, or -0.02.
    qint64 cents = sum / unitsPerCent;
    const qint64 rest = sum % unitsPerCent;
    if (rest >= unitsPerCent / 2)
        ++cents;
    else if (rest <= -unitsPerCent / 2)
        --cents;
    return cents == 0 ? 0.0 : double(cents) / 100.0;
}

bool isLiveObject(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

bool countsAsIncome(const Invoice& invoice)
{
    // Tests the object as it stands now, whatever the caller's `paid` flag says. A status text
    // that maps to no known status is treated like a draft and does not count.
    if (!isLiveObject(&invoice) || invoice.trashedAt() || invoice.documentType() == DocumentType::correction)
        return false;
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && *status != DocumentStatus::draft;
}

double openReceivable(const Invoice& invoice, bool net, CompanyCountry country)
{
    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    if (!ledger.requestsPayment || ledger.isSettled())
        return 0;
    // Entries above the amount due leave nothing open rather than a negative receivable.
    const double open = std::max(0.0, Money::roundedToCents(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries)));
    if (!net)
        return open;
    // Whole cents make the comparison of open and due exact, and the test below keeps a zero
    // amount due out of the division.
    const qint64 o = Money::wholeCents(open);
    const qint64 d = Money::wholeCents(ledger.amountDue);
    if (o < 1 || d == 0)
        return 0;
    const double n = InvoicePaymentRules::netAfterDeductions(invoice, country);
    // With nothing paid yet the whole net amount is open, and no proportion needs rounding.
    if (o == d)
        return n;
    // The net amount shrinks in the ratio of open to due: with 100.00 net, 119.00 due and 59.50
    // open it is 100.00 * 5950 / 11900 = 50.00.
    return Money::roundedToCents(n * double(o) / double(d));
}

} // namespace

std::optional<DashboardShareArithmetic::Periods> DashboardShareArithmetic::periodsOf(const DashboardMetrics::Inputs& inputs)
{
    // Each date builds on an earlier one, and a step that fails leaves the later ones empty, so
    // the single test at the end covers them all.
    const std::optional<Date> monthStart = ReportCalendar::startOfMonth(inputs.now);
    const std::optional<Date> monthEnd = monthStart ? ReportCalendar::addingMonths(*monthStart, 1) : std::nullopt;
    const std::optional<Date> yearStart = ReportCalendar::startOfYear(inputs.now);
    const std::optional<Date> yearEnd = yearStart ? ReportCalendar::addingYears(*yearStart, 1) : std::nullopt;
    // The current month is itself a chart month: six months in June go back five, to 1 January. A
    // length of zero or less is taken as one month.
    const std::optional<Date> chartStart
        = monthStart ? ReportCalendar::addingMonths(*monthStart, 1 - std::max(1, inputs.chartMonths)) : std::nullopt;
    if (!monthEnd || !yearEnd || !chartStart)
        return std::nullopt;
    return Periods { *monthStart, *monthEnd, *yearStart, *yearEnd, *chartStart };
}

double DashboardShareArithmetic::rounded(qint64 sum)
{
    return finished(sum);
}

DashboardShareArithmetic::InvoiceAmounts DashboardShareArithmetic::invoiceAmounts(
    const Invoice& invoice, bool paid, bool outstanding, CompanyCountry country, PaymentAllocationLookup& lookup)
{
    InvoiceAmounts amounts;
    if (!isLiveObject(&invoice))
        return amounts;
    // Without the split over the rates only the gross amounts are asked for.
    const bool net = lookup.splitsByCategory;
    // The two parts are independent, so a partly paid invoice can have both payment events and a
    // receivable. Without the split, net stays 0 and means "not computed".
    if (paid && countsAsIncome(invoice)) {
        for (const PaymentEvent& event : lookup.events(invoice))
            amounts.events.append({ event.date, { units(event.gross), net ? units(event.netAmount(country)) : 0 } });
    }
    if (outstanding && !invoice.trashedAt() && invoice.isAwaitingPayment()) {
        amounts.receivable = Units { units(openReceivable(invoice, false, country)),
            net ? units(openReceivable(invoice, true, country)) : 0 };
    }
    return amounts;
}

DashboardShareArithmetic::ExpenseCount DashboardShareArithmetic::expenseCount(const Expense& expense, const QString& currencyCode)
{
    ExpenseCount result;
    result.paid = expense.hasPaidStatus();
    if (result.paid) {
        result.paidDate = expense.paidDate();
        // A paid expense without a paid date falls back to its invoice date here, while `paidDate`
        // stays empty so that the two cases remain distinguishable.
        result.date = result.paidDate.value_or(expense.invoiceDate());
    } else if (expense.documentKindRaw() != QLatin1String("creditNote")) {
        // An unpaid credit note gets no date, so it cannot become overdue.
        result.date = expense.dueDate();
    }
    if (const std::optional<::ExpenseAmounts> amounts = expense.amounts(currencyCode))
        result.amounts = Units { units(amounts->gross), units(amounts->netCost) };
    return result;
}

DashboardMetrics DashboardShareArithmetic::metrics(const Totals& totals, const QList<Date>& chartStarts, int openQuoteCount)
{
    DashboardMetrics metrics;
    metrics.openQuoteCount = openQuoteCount;
    // Rounding happens once per total: two shares of 0.004 are 400,000 units each and together
    // give 0.01, where rounding each first would give 0.
    metrics.revenueThisMonth = finished(totals.revenueMonth);
    metrics.revenueThisYear = finished(totals.revenueYear);
    metrics.outstandingReceivables = finished(totals.receivables);
    metrics.expensesThisMonth = finished(totals.expensesMonth);
    metrics.expensesThisYear = finished(totals.expensesYear);
    metrics.openPayables = finished(totals.payables);
    metrics.overduePayableCount = int(totals.overduePayables);
    metrics.unconvertedExpenseCount = int(totals.unconverted);
    metrics.hasExpenses = totals.liveExpenses > 0;
    for (qsizetype i = 0; i < chartStarts.size(); ++i) {
        // A month beyond the end of the sums reads as 0, so the chart has one point per start even
        // when the totals are shorter.
        const auto at = [i](const std::vector<qint64>& sums) { return size_t(i) < sums.size() ? sums[size_t(i)] : 0; };
        metrics.months.append({ chartStarts.at(i), finished(at(totals.income)), finished(at(totals.expenses)) });
    }
    return metrics;
}
