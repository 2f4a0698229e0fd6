// The calendar arithmetic of reports.
#include "reports/ReportCalendar.h"

#include <QDate>
#include <QDateTime>

namespace ReportCalendar {

namespace {

// Converts a moment to its local calendar day, does the arithmetic on that day and converts back.
// Two helpers carry the rest: one gives the first moment of a day, the other moves a day and puts
// the old time back on it. An invalid day or time at any step ends in none, so callers need their
// own fallback.
std::optional<Date> firstMoment(const QDate& day)
{
    if (!day.isValid())
        return std::nullopt;
    const QDateTime moment = day.startOfDay();
    return moment.isValid() ? std::optional<Date>(Date::fromDateTime(moment)) : std::nullopt;
}

// Only the day passes through the step; the local time is put back unchanged. Adding one day to
// 09:00 therefore gives 09:00 even across a clock change, when 23 or 25 hours lie between.
std::optional<Date> moved(const Date& date, const std::function<QDate(const QDate&)>& step)
{
    const QDateTime local = date.toLocalDateTime();
    if (!local.isValid())
        return std::nullopt;
    const QDate day = step(local.date());
    if (!day.isValid())
        return std::nullopt;
    QDateTime result(day, local.time());
    if (!result.isValid())
        return std::nullopt;
    return Date::fromDateTime(result);
}

} // namespace

std::optional<Date> startOfMonth(const Date& date)
{
    const QDate day = date.localDay();
    return day.isValid() ? firstMoment(QDate(day.year(), day.month(), 1)) : std::nullopt;
}

std::optional<Date> startOfYear(const Date& date)
{
    const QDate day = date.localDay();
    return day.isValid() ? firstMoment(QDate(day.year(), 1, 1)) : std::nullopt;
}

std::optional<Date> startOfDay(const Date& date)
{
    return firstMoment(date.localDay());
}

std::optional<Date> addingMonths(const Date& date, int months)
{
    // QDate shortens a day the target month lacks: 31 January plus one month is 28 February, or 29
    // in a leap year. Going back a month then gives 28 January, not the 31st.
    return moved(date, [months](const QDate& day) { return day.addMonths(months); });
}

std::optional<Date> addingYears(const Date& date, int years)
{
    // 29 February moved to a year without that day becomes 28 February.
    return moved(date, [years](const QDate& day) { return day.addYears(years); });
}

std::optional<Date> addingDays(const Date& date, int days)
{
    return moved(date, [days](const QDate& day) { return day.addDays(days); });
}

} // namespace ReportCalendar
