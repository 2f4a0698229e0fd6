// Where a row of the dashboard's shares counts on the day of a reading: the month, the year, the
// chart's months and today; the readings from the shares and from the records add rows alike.
#pragma once

#include "reports/DashboardShareArithmetic.h"
#include "reports/DashboardShareRows.h"

#include <QList>

#include <optional>

class DashboardShareCounting
{
public:
    // None when the calendar cannot form the periods of the inputs' day.
    static std::optional<DashboardShareCounting> of(const DashboardMetrics::Inputs& inputs);

    // Adds the row to the totals (`sign` 1), or takes it back (-1).
    void add(DashboardShareArithmetic::Totals& totals, const DashboardShareRows::Row& row, int sign) const;
    // Totals of no rows with a sum for each chart month.
    DashboardShareArithmetic::Totals empty() const;
    DashboardMetrics metrics(const DashboardShareArithmetic::Totals& totals, int openQuoteCount) const;

    // ---- Where the stored rows count, for the queries that sum them ----------------------------
    const DashboardShareArithmetic::Periods& periods() const { return m_periods; }
    const QList<Date>& monthStarts() const { return m_starts; }
    // The end of the chart month at the position.
    Date endOf(qsizetype month) const { return month + 1 < m_starts.size() ? m_starts.at(month + 1) : m_periods.monthEnd; }
    Date startOfToday() const { return m_startOfToday; }
    Date endOfToday() const { return m_endOfToday; }
    // Paid expenses without an amount are counted when they lie in one of the periods.
    Date countedEnd() const { return std::max(m_periods.yearEnd, m_periods.monthEnd); }
    bool net() const { return m_net; }

private:
    DashboardShareCounting(DashboardShareArithmetic::Periods periods, QList<Date> starts, Date startOfToday, Date endOfToday, bool net);
    std::optional<qsizetype> chartMonth(const Date& date) const;
    // A paid expense counts once paid as of today: without a paid date, or paid before tomorrow.
    bool paidByToday(const DashboardShareRows::Row& row) const { return !row.paidDate || *row.paidDate < m_endOfToday; }

    DashboardShareArithmetic::Periods m_periods;
    QList<Date> m_starts;
    Date m_startOfToday;
    Date m_endOfToday;
    bool m_net = false;
};
