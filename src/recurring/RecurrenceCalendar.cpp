// The recurrence calendar.
#include "recurring/RecurrenceCalendar.h"

#include <cmath>

namespace {

// QDateTime holds milliseconds; the rest of a stored instant is carried over unchanged.
double subMillisecond(const Date& date, const QDateTime& rounded)
{
    // An instant at 10.0004 s whose date-time holds 10.000 s gives 0.0004, which adding() puts
    // back onto its result.
    return date.secondsSinceReference() - Date::fromDateTime(rounded).secondsSinceReference();
}

} // namespace

RecurrenceCalendar::RecurrenceCalendar()
    : m_zone(QTimeZone::systemTimeZone())
{ }

RecurrenceCalendar::RecurrenceCalendar(QTimeZone zone)
    : m_zone(std::move(zone))
{ }

std::optional<Date> RecurrenceCalendar::adding(const Date& date, Unit unit, int count) const
{
    const QDateTime local = date.toDateTime().toTimeZone(m_zone);
    if (!local.isValid())
        return std::nullopt;
    const double rest = subMillisecond(date, local);
    // The wall-clock time on the target day, resolved in the zone; a time the zone skips that day
    // moves forward by the skipped span, as the platform calendars do.
    QDate target = local.date();
    switch (unit) {
    case Unit::day:
        target = target.addDays(count);
        break;
    case Unit::week:
        // Widened before the multiplication, so that a large week count cannot overflow int.
        target = target.addDays(qint64(count) * 7);
        break;
    case Unit::month:
        target = target.addMonths(count);
        break;
    case Unit::year:
        target = target.addYears(count);
        break;
    }
    if (!target.isValid())
        return std::nullopt;
    // Only the date was moved, so the clock time holds across a clock change: 09:00 plus one day
    // is 09:00 even when just 23 hours lie between.
    const QDateTime moved(target, local.time(), m_zone);
    if (!moved.isValid())
        return std::nullopt;
    return Date(Date::fromDateTime(moved).secondsSinceReference() + rest);
}

QDate RecurrenceCalendar::day(const Date& date) const
{
    return date.toDateTime().toTimeZone(m_zone).date();
}

Date RecurrenceCalendar::startOfDay(const Date& date) const
{
    const QDateTime start = day(date).startOfDay(m_zone);
    return start.isValid() ? Date::fromDateTime(start) : date;
}

Date RecurrenceCalendar::startOfNextDay(const Date& date) const
{
    // Goes through the calendar day instead of adding 86400 seconds, because a day with a clock
    // change lasts 23 or 25 hours.
    const QDateTime next = day(date).addDays(1).startOfDay(m_zone);
    return next.isValid() ? Date::fromDateTime(next) : startOfDay(date).addingSeconds(86400);
}

Date RecurrenceCalendar::dateAfterDays(int days, const Date& date) const
{
    const Date base = startOfNextDay(date);
    if (days < 1)
        return base;
    // For 10 March 15:00 and 3 days the base is 11 March 00:00 and the result 14 March 00:00, so
    // all of 13 March still lies before it.
    return addingDays(base, days).value_or(base);
}

int RecurrenceCalendar::daysBetween(const Date& from, const Date& to) const
{
    // Compares local calendar days, not elapsed time: from 23:59 to 00:01 the next morning counts
    // as 1.
    return int(day(from).daysTo(day(to)));
}

Date RecurrenceCalendar::noon(const Date& date) const
{
    return noon(day(date));
}

Date RecurrenceCalendar::noon(const QDate& day) const
{
    const QDateTime moment(day, QTime(12, 0), m_zone);
    // Falls back to the start of the day when 12:00 cannot be formed in the zone.
    return moment.isValid() ? Date::fromDateTime(moment) : Date::fromDateTime(day.startOfDay(m_zone));
}
