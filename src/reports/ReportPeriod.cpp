// The period a report shows.
#include "reports/ReportPeriod.h"

#include "reports/ReportCalendar.h"

#include "format/DateFormatting.h"
#include "model/QuarterInterval.h"
#include "store/LocalizedStrings.h"
#include "ui/DateFieldText.h"

#include <algorithm>

// Computes the dates a report covers from a granularity and an anchor date, or from two custom
// days. The interval is the base of the rest: the label, moving by whole periods and the change to
// a custom range all start from it. It is half-open, so its end is the first moment after the last
// day, and whatever shows or stores a last day steps back by one.
QString ReportGranularity::rawValue() const
{
    switch (m_value) {
    case month:
        return QStringLiteral("month");
    case quarter:
        return QStringLiteral("quarter");
    case year:
        return QStringLiteral("year");
    case custom:
        break;
    }
    return QStringLiteral("custom");
}

QString ReportGranularity::title() const
{
    return LocalizedStrings::text(QStringLiteral("report.granularity.") + rawValue());
}

ReportPeriod ReportPeriod::starting(ReportGranularity granularity, const Date& now)
{
    // The custom range is filled from the start of the year to now for every granularity, so its
    // two dates are set even while they are not used.
    return { granularity, now, ReportCalendar::startOfYear(now).value_or(now), now };
}

std::pair<Date, Date> ReportPeriod::interval() const
{
    // The fallback when a month, quarter or year cannot be formed: the single day of the date. If
    // the next day cannot be formed either, start and end are equal and the interval is empty.
    auto dayOf = [](const Date& date) -> std::pair<Date, Date> {
        const Date start = ReportCalendar::startOfDay(date).value_or(date);
        return { start, ReportCalendar::addingDays(start, 1).value_or(start) };
    };
    switch (granularity) {
    case ReportGranularity::month: {
        const std::optional<Date> start = ReportCalendar::startOfMonth(anchor);
        const std::optional<Date> end = start ? ReportCalendar::addingMonths(*start, 1) : std::nullopt;
        return start && end ? std::make_pair(*start, *end) : dayOf(anchor);
    }
    case ReportGranularity::quarter:
        return quarterInterval(anchor, 0).value_or(dayOf(anchor));
    case ReportGranularity::year: {
        const std::optional<Date> start = ReportCalendar::startOfYear(anchor);
        const std::optional<Date> end = start ? ReportCalendar::addingYears(*start, 1) : std::nullopt;
        return start && end ? std::make_pair(*start, *end) : dayOf(anchor);
    }
    case ReportGranularity::custom:
        break;
    }
    // The two custom days may come in either order: 20 March and 5 March give the start of 5 March
    // to the start of 21 March, with both days included.
    const Date first = std::min(customStart, customEnd);
    const Date last = std::max(customStart, customEnd);
    const Date start = ReportCalendar::startOfDay(first).value_or(first);
    const Date lastDay = ReportCalendar::startOfDay(last).value_or(last);
    return { start, ReportCalendar::addingDays(lastDay, 1).value_or(lastDay) };
}

QString ReportPeriod::label(const QString& locale) const
{
    const auto [start, end] = interval();
    const QDate day = start.localDay();
    switch (granularity) {
    case ReportGranularity::month:
        return DateFieldText::monthAndYear(start, locale);
    case ReportGranularity::quarter:
        // Integer division turns the month into its quarter: August gives (8 - 1) / 3 + 1 = 3.
        return LocalizedStrings::format(QStringLiteral("report.period.quarter %lld %lld"),
            { qint64(day.isValid() ? (day.month() - 1) / 3 + 1 : 1), qint64(day.isValid() ? day.year() : 0) });
    case ReportGranularity::year:
        return DateFieldText::yearText(day.isValid() ? day.year() : 0);
    case ReportGranularity::custom:
        break;
    }
    const NumericDateStyle style = DateFormatting::numericDateStyle(locale);
    // The end is exclusive, so the last day shown is the one before: an interval from 1 January to
    // 1 February reads as ending on 31 January.
    const Date last = ReportCalendar::addingDays(end, -1).value_or(start);
    return style.format(start) + QStringLiteral(" \u2013 ") + style.format(last);
}

ReportPeriod ReportPeriod::shifted(int periods) const
{
    if (granularity == ReportGranularity::custom)
        return *this;
    // Moves from the start of the period and not from the anchor. A first of the month exists in
    // every month, so no day is shortened on the way, as the 31st would be.
    const Date start = interval().first;
    std::optional<Date> moved;
    if (granularity == ReportGranularity::month)
        moved = ReportCalendar::addingMonths(start, periods);
    else if (granularity == ReportGranularity::quarter)
        moved = ReportCalendar::addingMonths(start, 3 * periods);
    else
        moved = ReportCalendar::addingYears(start, periods);
    ReportPeriod result = *this;
    // If the target cannot be formed, the anchor stays and the same period is returned.
    if (moved)
        result.anchor = *moved;
    return result;
}

bool ReportPeriod::canMoveForward(const Date& now) const
{
    if (granularity == ReportGranularity::custom)
        return false;
    const std::optional<Date> limit = ReportCalendar::addingYears(now, 5);
    // Looks at the start of the next period. On 15 June 2025 the limit is 15 June 2030, so by
    // months June 2030 can still be reached, as it starts before the limit, but July 2030 cannot.
    return limit && shifted(1).interval().first < *limit;
}

ReportPeriod ReportPeriod::switchedTo(ReportGranularity next, const Date& now) const
{
    if (next == granularity)
        return *this;
    ReportPeriod result = *this;
    // Between month, quarter and year nothing else changes. The anchor stays, so going from August
    // to its year and back shows August again.
    result.granularity = next;
    if (next == ReportGranularity::custom) {
        // The range starts as the period that was shown, first to last day.
        const auto [start, end] = interval();
        // The interval above is that of this period, not of result, whose granularity is already
        // custom and would give the old custom range.
        result.customStart = start;
        result.customEnd = ReportCalendar::addingDays(end, -1).value_or(start);
        result.anchor = start;
    } else if (granularity == ReportGranularity::custom) {
        // Takes the earlier of now and the end of the range: a range reaching into the future
        // leads to the current period, a past one to the period in which it ended.
        result.anchor = now < customEnd ? now : customEnd;
    }
    return result;
}
