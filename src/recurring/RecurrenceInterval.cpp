// The recurrence intervals and their series dates.
#include "recurring/RecurrenceInterval.h"

#include "model/RecurringInvoice.h"
#include "store/RawValueTable.h"

#include <algorithm>

namespace {

// Computes the dates of a series by adding k intervals to its anchor in a single addition, with
// the calendar doing the date arithmetic. The searches for a next or previous date try k from 1
// upwards, at most this many times. The listing of occurrences first estimates a k close to its
// start date and walks on from there under its own, larger bound. Most of this relies on the dates
// growing with k.
constexpr int maximumSteps = 1000;
// The listing checks k against this before raising it, so the last step it tries is 100000.
constexpr int maximumListSteps = 99999;

constexpr auto recurrenceIntervalTable = rawValueTable<RecurrenceInterval>({
    { RecurrenceInterval::weekly, u"weekly", u"Wöchentlich" },
    { RecurrenceInterval::monthly, u"monthly", u"Monatlich" },
    { RecurrenceInterval::quarterly, u"quarterly", u"Vierteljährlich" },
    { RecurrenceInterval::yearly, u"yearly", u"Jährlich" },
});

} // namespace

std::optional<RecurrenceInterval> RecurrenceInterval::fromRawValue(const QString& raw)
{
    return recurrenceIntervalTable.fromRawValue(raw);
}

RecurrenceInterval RecurrenceInterval::of(const RecurringInvoice& recurring)
{
    return fromRawValue(recurring.intervalRaw()).value_or(monthly);
}

QList<RecurrenceInterval> RecurrenceInterval::allCases()
{
    return recurrenceIntervalTable.allCases();
}

QString RecurrenceInterval::rawValue() const
{
    return recurrenceIntervalTable.rawValue(*this);
}

QString RecurrenceInterval::title() const
{
    return recurrenceIntervalTable.localizedName(*this);
}

RecurrenceCalendar::Unit RecurrenceInterval::unit() const
{
    switch (m_value) {
    case weekly:
        return RecurrenceCalendar::Unit::week;
    case yearly:
        return RecurrenceCalendar::Unit::year;
    case monthly:
    case quarterly:
        break;
    }
    return RecurrenceCalendar::Unit::month;
}

int RecurrenceInterval::count() const
{
    // A quarter has no calendar unit of its own: it is three months, so step 2 of a quarterly
    // series adds 6 months.
    return m_value == quarterly ? 3 : 1;
}

std::optional<Date> RecurrenceInterval::step(const Date& anchor, int k, const RecurrenceCalendar& calendar) const
{
    return calendar.adding(anchor, unit(), k * count());
}

Date RecurrenceInterval::advance(const Date& date, const RecurrenceCalendar& calendar) const
{
    return step(date, 1, calendar).value_or(date);
}

Date RecurrenceInterval::nextOccurrence(const Date& anchor, const Date& after, const RecurrenceCalendar& calendar) const
{
    for (int k = 1; k <= maximumSteps; ++k) {
        const std::optional<Date> candidate = step(anchor, k, calendar);
        if (candidate && *candidate > after)
            return *candidate;
    }
    // Reached when 1000 steps do not pass the date, which for a weekly series is 7000 days or
    // about 19 years. The result then counts from the given date and need not lie on the series.
    return advance(after, calendar);
}

Date RecurrenceInterval::previousOccurrence(const Date& anchor, const Date& before, const RecurrenceCalendar& calendar) const
{
    Date candidate = anchor;
    for (int k = 1; k <= maximumSteps; ++k) {
        const std::optional<Date> next = step(anchor, k, calendar);
        // The comparison is strict: with a monthly anchor of 31 January and 31 March as the limit,
        // 28 February passes, 31 March stops the loop, and 28 February is returned.
        if (!next || !(*next < before))
            break;
        candidate = *next;
    }
    if (candidate < before)
        return candidate;
    // The anchor is not before the date, so the series is extended backwards: anchor and date both
    // 10 May give 10 April for a monthly interval.
    return step(anchor, -1, calendar).value_or(anchor);
}

int RecurrenceInterval::stepsNotAfter(const Date& anchor, const Date& date, const RecurrenceCalendar& calendar) const
{
    // The most days one step can span.
    int longest = 1;
    switch (unit()) {
    case RecurrenceCalendar::Unit::day:
        longest = 1;
        break;
    case RecurrenceCalendar::Unit::week:
        longest = 7;
        break;
    case RecurrenceCalendar::Unit::month:
        longest = 31;
        break;
    case RecurrenceCalendar::Unit::year:
        longest = 366;
        break;
    }
    // A quarterly step thus counts as 93 days, never less than its real length, which keeps the
    // estimate below from overshooting.
    longest *= std::max(1, count());
    const int days = calendar.daysBetween(anchor, date);
    // Also covers a date before the anchor, where the day count is negative.
    if (days <= longest)
        return 0;
    // One step less for a time of day on the last day that lies before the anchor's.
    int k = std::min(days / longest - 1, maximumListSteps);
    while (k > 0) {
        const std::optional<Date> candidate = step(anchor, k, calendar);
        if (candidate && !(*candidate > date))
            return k;
        // Steps down when the estimated date cannot be formed or is still too late.
        --k;
    }
    return 0;
}

QList<Date> RecurrenceInterval::occurrences(const Date& anchor, const Date& from, int limit,
    const std::function<bool(const Date&)>& test, const RecurrenceCalendar& calendar) const
{
    QList<Date> dates;
    if (limit <= 0)
        return dates;
    // The first date is taken as given, even off the grid: anchor 1 January, from 20 January,
    // monthly, lists 20 January, 1 February, 1 March.
    Date current = from;
    // Steps up to the first date are skipped, not walked: the dates grow with k, so none of them
    // lies after it.
    int k = stepsNotAfter(anchor, from, calendar);
    // The first date that fails the test ends the list; if that is the start date, the list is
    // empty.
    while (test(current)) {
        dates.append(current);
        if (dates.size() >= limit)
            break;
        std::optional<Date> found;
        while (!found) {
            // k carries on from one found date to the next and is never reset, so the bound holds
            // for the whole list, not for each date.
            if (k > maximumListSteps)
                return dates;
            ++k;
            const std::optional<Date> candidate = step(anchor, k, calendar);
            // A date that cannot be formed ends the series; the dates found so far are still
            // returned.
            if (!candidate)
                return dates;
            if (*candidate > current)
                found = candidate;
        }
        current = *found;
    }
    return dates;
}
