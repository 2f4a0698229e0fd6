// The period presets of the DATEV export.
#include "datev/DatevExportPeriods.h"

#include <QDateTime>

namespace DatevExportPeriods {

Date startOfDay(const QDate& day)
{
    const QDateTime midnight = day.startOfDay();
    return midnight.isValid() ? Date::fromDateTime(midnight) : Date::now();
}

Date startOfCurrentYear(const Date& now)
{
    return startOfDay(QDate(now.localDay().year(), 1, 1));
}

// Stepping back from the first of this month avoids month lengths: on 31 March it gives 1 to 28 or
// 29 February.
Period lastMonth(const Date& now)
{
    const QDate today = now.localDay();
    const QDate first(today.year(), today.month(), 1);
    return { startOfDay(first.addMonths(-1)), startOfDay(first.addDays(-1)) };
}

Period lastQuarter(const Date& now)
{
    const QDate today = now.localDay();
    // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7.
    const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    return { startOfDay(first.addMonths(-3)), startOfDay(first.addDays(-1)) };
}

Period currentFiscalYear(const Date& now, std::optional<int> fiscalYearStartMonth)
{
    const QDate today = now.localDay();
    const int startMonth = fiscalYearStartMonth.value_or(1);
    // With start month 7, 15 March 2025 belongs to the year begun in July 2024.
    const int year = today.month() < startMonth ? today.year() - 1 : today.year();
    const QDate first(year, startMonth, 1);
    // A start month outside 1 to 12 forms no date; the period is then today alone.
    return { first.isValid() ? startOfDay(first) : startOfDay(today), startOfDay(today) };
}

} // namespace DatevExportPeriods
