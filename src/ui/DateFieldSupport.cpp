// The calendar and the locale every date control computes and writes in.
#include "ui/DateFieldSupport.h"

#include "store/LocalizedStrings.h"
#include "format/DateFormatting.h"

#include <QDateTime>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <cmath>
#include <memory>

namespace DateFieldSupport {

namespace {

// Converts moments to calendar days in the local time zone, does the arithmetic on those days and
// converts the result back to a moment. Steps that keep a time of day go through one helper that
// copes with clock changes, while day steps end at the start of the day. The first weekday and the
// weekend come from an ICU calendar built anew for the call from ICU's default locale, with fixed
// answers when it cannot be created.
std::unique_ptr<icu::Calendar> currentCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

std::optional<Date> fromLocal(const QDate& day, const QTime& time)
{
    if (!day.isValid())
        return std::nullopt;
    const QDateTime moment(day, time, Qt::LocalTime);
    if (moment.isValid())
        return Date::fromDateTime(moment);
    // A wall time the clock skips (the hour a spring change leaves out): as much time after the
    // day's start as the wall time names, which lands behind the gap.
    const QDateTime shifted = day.startOfDay(Qt::LocalTime).addMSecs(time.msecsSinceStartOfDay());
    // With a gap from 02:00 to 03:00, 02:30 becomes 03:30, two and a half elapsed hours after
    // midnight. Where the gap is the day's last hour, 23:30 would slide into the next day, so it
    // is refused.
    if (!shifted.isValid() || shifted.date() != day)
        return std::nullopt;
    return Date::fromDateTime(shifted);
}

} // namespace

QString localeIdentifier(const QString& interfaceLanguage, const QString& currentLocale)
{
    const QString language = interfaceLanguage.isEmpty() ? QStringLiteral("de") : interfaceLanguage;
    const icu::Locale locale(currentLocale.toUtf8().constData());
    // Only the country of the current locale is used: an interface in "en" on a "de_AT" system
    // gives "en_AT".
    const QString region = QString::fromLatin1(locale.getCountry());
    return region.isEmpty() ? language : language + QLatin1Char('_') + region;
}

QString localeIdentifier()
{
    return localeIdentifier(LocalizedStrings::interfaceLanguage(), DateFormatting::currentLocaleIdentifier());
}

QDate day(const Date& date)
{
    return date.localDay();
}

Date startOfDay(const QDate& day)
{
    return Date::fromDateTime(day.startOfDay(Qt::LocalTime));
}

Date startOfDay(const Date& date)
{
    const QDate local = day(date);
    return local.isValid() ? startOfDay(local) : date;
}

bool isSameDay(const Date& a, const Date& b)
{
    return day(a) == day(b);
}

std::optional<Date> startOfDayAddingDays(const Date& date, int days)
{
    // Counts calendar days, not spans of 24 hours, so a 23- or 25-hour day still leads to the
    // start of the next one.
    const QDate shifted = day(date).addDays(days);
    if (!shifted.isValid())
        return std::nullopt;
    return startOfDay(shifted);
}

std::optional<Date> addingMonths(const Date& date, int months)
{
    const QDateTime local = date.toLocalDateTime();
    // 31 January plus one month is 28 or 29 February, and a month back from there does not return
    // to the 31st.
    return fromLocal(local.date().addMonths(months), local.time());
}

std::optional<Date> addingYears(const Date& date, int years)
{
    const QDateTime local = date.toLocalDateTime();
    return fromLocal(local.date().addYears(years), local.time());
}

Date firstOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? startOfDay(first) : Date::now();
}

Date combine(const Date& day, const Date& timeOf)
{
    const QDateTime time = timeOf.toLocalDateTime();
    // QDateTime keeps milliseconds; what lies below them is carried over as it is.
    const double belowMilliseconds = timeOf.secondsSinceReference() - Date::fromDateTime(timeOf.toDateTime()).secondsSinceReference();
    // The parameter hides the function day, hence the qualified name.
    const std::optional<Date> combined = fromLocal(DateFieldSupport::day(day), time.time());
    return combined ? combined->addingSeconds(belowMilliseconds) : day;
}

int firstWeekday()
{
    const auto calendar = currentCalendar();
    if (!calendar)
        return 2;
    UErrorCode status = U_ZERO_ERROR;
    const int first = calendar->getFirstDayOfWeek(status);
    return U_SUCCESS(status) ? first : 2;
}

bool isWeekend(const QDate& day)
{
    const auto calendar = currentCalendar();
    // Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
    const int weekday = day.dayOfWeek() % 7 + 1; // Qt: Monday 1 … Sunday 7; ICU: Sunday 1 … Saturday 7
    if (!calendar)
        return weekday == UCAL_SATURDAY || weekday == UCAL_SUNDAY;
    UErrorCode status = U_ZERO_ERROR;
    const UCalendarWeekdayType type = calendar->getDayOfWeekType(UCalendarDaysOfWeek(weekday), status);
    if (U_FAILURE(status))
        return weekday == UCAL_SATURDAY || weekday == UCAL_SUNDAY;
    // ICU has separate types for days on which the weekend begins or ends partway; they count as
    // weekend too.
    return type != UCAL_WEEKDAY;
}

} // namespace DateFieldSupport
