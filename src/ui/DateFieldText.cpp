// The texts the date controls show for dates and day counts.
#include "ui/DateFieldText.h"

#include "format/IcuText.h"

#include "ui/DateFieldSupport.h"
#include "format/NumericDateStyle.h"

#include <QDate>
#include <QHash>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <limits>
#include <memory>

namespace DateFieldText {

namespace {

using IcuText::fromUnicode;
using IcuText::gregorianLocale;
using IcuText::toUnicode;

// Building a formatter costs far more than using one, and a day grid writes dozens of texts, so each
// thread keeps one per locale and field list.
icu::SimpleDateFormat* formatterFor(const QString& locale, const char16_t* skeleton)
{
    // Entries stay for the life of the thread, so a returned pointer remains valid after later
    // inserts. It belongs to the cache: callers must not delete it or hand it to another thread.
    // The values are shared pointers because QHash copies them.
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;
    // The key joins both parts, as in "de_AT|dMMMy". A failed build is not stored, so the next
    // call tries again.
    const QString key = locale + QLatin1Char('|') + QString::fromUtf16(skeleton);
    if (auto it = formatters.constFind(key); it != formatters.cend())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = gregorianLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return nullptr;
    // The skeleton only names the wanted fields; their order and punctuation in the pattern come
    // from the locale.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    // The day is taken in the local time zone first and handed over as noon UTC of that day, so the
    // formatter never meets the time zone and the calendar stays Gregorian for every year.
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), icuLocale, status);
    // QDate counts in the Gregorian calendar for all years, while ICU by default uses the Julian
    // one before October 1582. Moving the change to the far past makes both agree on old dates.
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    // The formatter takes ownership of the calendar, which replaces the one it was built with.
    formatter->adoptCalendar(calendar);
    formatters.insert(key, formatter);
    return formatter.get();
}

QString format(const Date& date, const QString& locale, const char16_t* skeleton)
{
    const QDate day = date.localDay();
    icu::SimpleDateFormat* formatter = formatterFor(locale, skeleton);
    if (!day.isValid() || !formatter)
        return {};
    // Milliseconds from the start of 1970 to noon of the day: 2 January 1970 gives 1 * 86400000 +
    // 43200000 = 129600000. The formatter's calendar runs on GMT, so it reads the same day back.
    const UDate instant = double(QDate(1970, 1, 1).daysTo(day)) * 86400000.0 + 12 * 3600000.0;
    icu::UnicodeString text;
    formatter->format(instant, text);
    return fromUnicode(text);
}

QStringList symbols(const icu::UnicodeString* list, int32_t count, int32_t first)
{
    QStringList result;
    // count is the end index, not the number of names taken: first 1 and count 8 give seven names.
    for (int32_t i = first; i < count; ++i)
        result.append(fromUnicode(list[i]));
    return result;
}

} // namespace

QString display(const Date& date, bool compact, const QString& locale)
{
    return format(date, locale, compact ? u"dMMMy" : u"EEEdMMMy");
}

QString widthTemplate(bool compact, const QString& locale)
{
    const QDate sample(2026, 9, 30);
    return display(DateFieldSupport::startOfDay(sample), compact, locale);
}

QString fullDate(const Date& date, const QString& locale)
{
    return format(date, locale, u"EEEEdMMMMy");
}

QString numeric(const Date& date, const QString& locale)
{
    return NumericDateStyle(locale).format(date);
}

QString capitalizedFirst(const QString& text, const QString& locale)
{
    if (text.isEmpty())
        return text;
    const icu::UnicodeString unicode = toUnicode(text);
    // The first character may take two UTF-16 units, and a cut between them would break it. ICU
    // and Qt both count in these units, so the length also fits text.mid. The upper-cased part may
    // grow, as "ß" becomes "SS", without disturbing the rest.
    const int32_t firstLength = U16_LENGTH(unicode.char32At(0));
    icu::UnicodeString first(unicode, 0, firstLength);
    first.toUpper(icu::Locale(locale.toUtf8().constData()));
    return fromUnicode(first) + text.mid(firstLength);
}

QString monthTitle(const Date& date, const QString& locale)
{
    return capitalizedFirst(format(date, locale, u"MMMMy"), locale);
}

QString monthAndYear(const Date& date, const QString& locale)
{
    return format(date, locale, u"MMMMy");
}

QString yearText(int year)
{
    return QString::number(year);
}

int dayDistance(const Date& from, const Date& to)
{
    const QDate start = DateFieldSupport::day(from);
    const QDate end = DateFieldSupport::day(to);
    // Zero also stands for a date without a valid day, so a caller cannot tell that case from the
    // same day.
    if (!start.isValid() || !end.isValid())
        return 0;
    // The result is signed: from 23:59 on 30 September to 00:01 on 1 October it is 1, the other
    // way round -1.
    return int(start.daysTo(end));
}

QString relativeDays(int days, const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The null argument leaves the choice of number format to ICU. No capitalisation is asked for,
    // so a caller that uses the text as a title capitalises it itself, as DateShortcut::title
    // does.
    icu::RelativeDateTimeFormatter formatter(
        icu::Locale(locale.toUtf8().constData()), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return QString::number(days);
    icu::UnicodeString text;
    // The named form where the language has one ("morgen", "übermorgen"), the numeric one otherwise.
    formatter.format(double(days), UDAT_REL_UNIT_DAY, text, status);
    return U_FAILURE(status) ? QString::number(days) : fromUnicode(text);
}

QString dayCount(int days, const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat formatter(icu::Locale(locale.toUtf8().constData()), UMEASFMT_WIDTH_WIDE, status);
    if (U_FAILURE(status))
        return QString::number(days);
    // The measure takes ownership of the unit that createDay allocates, so nothing is deleted
    // here.
    icu::Measure measure(icu::Formattable(int32_t(days)), icu::MeasureUnit::createDay(status), status);
    if (U_FAILURE(status))
        return QString::number(days);
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    formatter.formatMeasures(&measure, 1, text, position, status);
    return U_FAILURE(status) || text.isEmpty() ? QString::number(days) : fromUnicode(text);
}

QStringList shortMonthSymbols(const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(gregorianLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const icu::UnicodeString* months
        = names.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    // The array belongs to names, so its entries are copied into the result before names goes out
    // of scope.
    return symbols(months, std::min(count, 12), 0);
}

QStringList shortWeekdaySymbols(const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(gregorianLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // ICU's list starts with an empty entry so that UCAL_SUNDAY (1) indexes Sunday.
    const icu::UnicodeString* weekdays
        = names.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    // Skipping entry 0 puts Sunday at index 0, so a number from DateFieldSupport::firstWeekday()
    // needs 1 subtracted: Monday, 2, is at index 1.
    return symbols(weekdays, std::min(count, 8), 1);
}

} // namespace DateFieldText
