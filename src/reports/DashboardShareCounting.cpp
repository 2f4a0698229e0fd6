// Where a row of the dashboard's shares counts on the day of a reading.
#include "reports/DashboardShareCounting.h"

#include "reports/AccountingScope.h"
#include "reports/ReportCalendar.h"

#include "model/DashboardShare.h"

#include <algorithm>

namespace {

// The start belongs to the period and the end does not, so a day on the border of two adjoining
// periods counts in the later one alone.
bool within(const Date& date, const Date& from, const Date& to)
{
    return !(date < from) && date < to;
}

} // namespace

DashboardShareCounting::DashboardShareCounting(
    DashboardShareArithmetic::Periods periods, QList<Date> starts, Date startOfToday, Date endOfToday, bool net)
    : m_periods(periods)
    , m_starts(std::move(starts))
    , m_startOfToday(startOfToday)
    , m_endOfToday(endOfToday)
    , m_net(net)
{ }

std::optional<DashboardShareCounting> DashboardShareCounting::of(const DashboardMetrics::Inputs& inputs)
{
    // All later day comparisons rest on these periods, so without them there is no counting at
    // all.
    const std::optional<DashboardShareArithmetic::Periods> periods = DashboardShareArithmetic::periodsOf(inputs);
    if (!periods)
        return std::nullopt;
    const AccountingScope chart = AccountingScope::make(periods->chartStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
    // Stepping back by a calendar day, not by 24 hours, keeps the start right where the clock
    // changes.
    const Date startOfToday = ReportCalendar::addingDays(chart.endOfToday, -1).value_or(chart.endOfToday);
    return DashboardShareCounting(*periods, chart.monthStarts(), startOfToday, chart.endOfToday, inputs.net);
}

std::optional<qsizetype> DashboardShareCounting::chartMonth(const Date& date) const
{
    // These checks keep the index below in range: an earlier date would give -1, and a date from
    // `monthEnd` on would fall into the last month.
    if (m_starts.isEmpty() || date < m_starts.first() || !(date < m_periods.monthEnd))
        return std::nullopt;
    // The first start after the date, less one, is the month that holds it. With starts on 1
    // January, 1 February and 1 March, 10 February finds position 2 and gives 1; 1 February itself
    // gives 1 too.
    return qsizetype(std::upper_bound(m_starts.cbegin(), m_starts.cend(), date) - m_starts.cbegin()) - 1;
}

// `add` indexes the chart sums without checking their size, so totals handed to it need the
// lengths set here.
DashboardShareArithmetic::Totals DashboardShareCounting::empty() const
{
    DashboardShareArithmetic::Totals totals;
    totals.income.assign(size_t(m_starts.size()), 0);
    totals.expenses.assign(size_t(m_starts.size()), 0);
    return totals;
}

// Sums are whole numbers, so taking a row back with the same values under the same counting
// restores the totals exactly.
void DashboardShareCounting::add(DashboardShareArithmetic::Totals& totals, const DashboardShareRows::Row& row, int sign) const
{
    const qint64 amount = sign * (m_net ? row.units.net : row.units.gross);
    const auto inChart = [&](std::vector<qint64>& sums) {
        if (const std::optional<qsizetype> month = row.date ? chartMonth(*row.date) : std::nullopt)
            sums[size_t(*month)] += amount;
    };
    if (row.kind == DashboardShare::income() && row.date) {
        totals.revenueMonth += within(*row.date, m_periods.monthStart, m_periods.monthEnd) ? amount : 0;
        totals.revenueYear += within(*row.date, m_periods.yearStart, m_periods.yearEnd) ? amount : 0;
        inChart(totals.income);
    } else if (row.kind == DashboardShare::receivable()) {
        totals.receivables += amount;
    } else if (row.kind == DashboardShare::paidExpense()) {
        totals.liveExpenses += sign;
        // A payment dated tomorrow or later leaves the expense among the live ones but out of the
        // sums.
        if (!row.date || !paidByToday(row))
            return;
        totals.expensesMonth += within(*row.date, m_periods.monthStart, m_periods.monthEnd) ? amount : 0;
        totals.expensesYear += within(*row.date, m_periods.yearStart, m_periods.yearEnd) ? amount : 0;
        inChart(totals.expenses);
        if (row.unconverted && within(*row.date, m_periods.earliest(), countedEnd()))
            totals.unconverted += sign;
    } else if (row.kind == DashboardShare::payable()) {
        totals.liveExpenses += sign;
        totals.payables += amount;
        // An unconverted payable is counted as such whatever its date, and is not counted as
        // overdue. One due today is not overdue yet.
        if (row.unconverted)
            totals.unconverted += sign;
        else if (row.date && *row.date < m_startOfToday)
            totals.overduePayables += sign;
    }
}

DashboardMetrics DashboardShareCounting::metrics(const DashboardShareArithmetic::Totals& totals, int openQuoteCount) const
{
    return DashboardShareArithmetic::metrics(totals, m_starts, openQuoteCount);
}
