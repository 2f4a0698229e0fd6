// Date texts and day normalisations: locale patterns, time zones and the fixed eight-digit form.
#include "LocalTimeZone.h"

#include "format/DateFormatting.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

// Builds dates from local calendar fields or UTC instants, formats or normalises them, and
// compares the resulting text or instant. Two process-wide settings steer the results: the time
// zone, which LocalTimeZone sets through TZ, and ICU's default locale, which DefaultLocale sets.
// Both guards put the earlier setting back in their destructors. A zone guard must therefore stand
// before the first localDate call that depends on it and live until the last check. Where no zone
// is set, the default hour of noon keeps dates away from the day's edges.
Date localDate(int year, int month, int day, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

// Reads the instant in the zone in force at the call, so the guard under which the date was built
// must still be alive.
QDateTime localOf(const Date& date)
{
    return date.toLocalDateTime();
}

// Switches ICU's default locale for one test.
class DefaultLocale
{
public:
    explicit DefaultLocale(const char* name)
        : m_previous(icu::Locale::getDefault())
    {
        // ICU functions return without acting when the status they receive already holds an error,
        // so it has to start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~DefaultLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_previous, status);
    }

private:
    // Held by value: getDefault returns a reference to ICU's own default, and the destructor needs
    // the locale as it was before the switch.
    icu::Locale m_previous;
};

} // namespace

struct NumericDateCase
{
    const char* locale;
    const char* expected;
};

class NumericDateStyleTest : public ::testing::TestWithParam<NumericDateCase>
{
};

TEST_P(NumericDateStyleTest, WritesTwoDigitDayAndMonthAndTheFullYearInTheLocalesOrder)
{
    LocalTimeZone zone("Europe/Berlin");
    // Day and month are both single digits and differ, so one date shows the padding and the
    // order: 05/01/2024 for en_GB, but 01/05/2024 for en_US.
    const Date date = localDate(2024, 1, 5);
    EXPECT_EQ(DateFormatting::numericDateStyle(QString::fromLatin1(GetParam().locale)).format(date),
        QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumericDateStyleTest,
    ::testing::Values(NumericDateCase { "de_DE", "05.01.2024" }, NumericDateCase { "de_CH", "05.01.2024" },
        NumericDateCase { "en_GB", "05/01/2024" }, NumericDateCase { "en_US", "01/05/2024" },
        NumericDateCase { "fr_FR", "05/01/2024" }, NumericDateCase { "pl_PL", "05.01.2024" },
        NumericDateCase { "nl_NL", "05-01-2024" }));

TEST(DateFormattingTest, GermanDatesNeverShortenTheYear)
{
    const Date date = localDate(2024, 1, 31);
    EXPECT_EQ(DateFormatting::numericDateStyle(QStringLiteral("de_DE")).format(date), QStringLiteral("31.01.2024"));
    // A single y in an ICU pattern writes the whole year, 2024, while yy would write 24.
    EXPECT_EQ(DateFormatting::numericDateStyle(QStringLiteral("de_DE")).pattern(), QStringLiteral("dd.MM.y"));
}

// Only the year is checked, so the test does not depend on the order or separators of the Thai
// pattern.
TEST(DateFormattingTest, ALocaleWithAnotherDefaultCalendarStillWritesTheGregorianYear)
{
    // Thailand counts Buddhist years by default (2567 for 2024).
    EXPECT_TRUE(DateFormatting::numericDateStyle(QStringLiteral("th_TH"))
                    .format(localDate(2024, 3, 9))
                    .contains(QStringLiteral("2024")));
}

TEST(DateFormattingTest, TheDayIsTakenInTheCurrentTimeZone)
{
    LocalTimeZone zone("Europe/Berlin");
    // 23:30 UTC on 31 January is already 1 February in Berlin.
    const Date lateUtc = Date::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 30), Qt::UTC));
    // A day taken in UTC would give 31.01.2024 here and 20240131 in the compact form.
    EXPECT_EQ(DateFormatting::numericDateStyle(QStringLiteral("de_DE")).format(lateUtc), QStringLiteral("01.02.2024"));
    EXPECT_EQ(DateFormatting::compactDate(lateUtc), QStringLiteral("20240201"));
}

TEST(DateFormattingTest, TheMediumDateTakesItsDayFromTheZoneTheProcessRunsInNow)
{
    // 23:30 UTC on 31 January is 1 February in Berlin and still 31 January in New York; a zone that
    // changes while the program runs changes the day the text names, as it changes the numeric one.
    DefaultLocale locale("de_DE");
    const Date lateUtc = Date::fromDateTime(QDateTime(QDate(2025, 1, 31), QTime(23, 30), Qt::UTC));
    // New York comes a second time after Berlin, so a formatter that kept the zone of an earlier
    // pass would fail in the second or third one.
    for (const auto& [zone, day] : { std::pair { "America/New_York", "31.01.2025" },
             std::pair { "Europe/Berlin", "01.02.2025" }, std::pair { "America/New_York", "31.01.2025" } }) {
        LocalTimeZone local(zone);
        EXPECT_EQ(DateFormatting::mediumDate(lateUtc), QString::fromLatin1(day)) << zone;
        // With de_DE as default locale the medium and the numeric text coincide, which ties both
        // to the same day.
        EXPECT_EQ(DateFormatting::mediumDate(lateUtc),
            DateFormatting::numericDateStyle(QStringLiteral("de_DE")).format(lateUtc))
            << zone;
    }
}

TEST(DateFormattingTest, NumericDateUsesTheDocumentLanguagesLocaleAndTheCurrentOneWithoutLanguage)
{
    const Date date = localDate(2024, 1, 31);
    EXPECT_EQ(DateFormatting::numericDate(date, QStringLiteral("de")), QStringLiteral("31.01.2024"));
    // The language code alone gives the day first, unlike the en_US default locale below, which
    // puts the month first.
    EXPECT_EQ(DateFormatting::numericDate(date, QStringLiteral("en")), QStringLiteral("31/01/2024"));
    EXPECT_EQ(DateFormatting::numericDate(date, QStringLiteral("nl")), QStringLiteral("31-01-2024"));
    {
        // Each default locale gets its own block, so the first guard has restored the old locale
        // before the next one saves it.
        DefaultLocale locale("en_US");
        EXPECT_EQ(DateFormatting::numericDate(date, std::nullopt), QStringLiteral("01/31/2024"));
        // A code that names no document language counts as no language.
        EXPECT_EQ(DateFormatting::numericDate(date, QStringLiteral("xx")), QStringLiteral("01/31/2024"));
    }
    {
        DefaultLocale locale("de_AT");
        EXPECT_EQ(DateFormatting::numericDate(date, std::nullopt), QStringLiteral("31.01.2024"));
    }
}

TEST(DateFormattingTest, RecentDocumentDatesAreGermanWhateverTheLocale)
{
    // These locales would bring Arabic digits, the Islamic or the Buddhist year if the style took
    // anything from the default locale.
    for (const char* name : { "en_US", "ar_EG@numbers=arab;calendar=islamic", "th_TH", "de_CH" }) {
        DefaultLocale locale(name);
        EXPECT_EQ(DateFormatting::recentDocumentDateStyle().format(localDate(2026, 3, 5)), QStringLiteral("05.03.2026"))
            << name;
        // Half past midnight is near the day's edge: in a zone at least an hour ahead of UTC, a
        // day taken in UTC would be 30 September.
        EXPECT_EQ(DateFormatting::recentDocumentDateStyle().format(localDate(2026, 10, 1, 0, 30)),
            QStringLiteral("01.10.2026"))
            << name;
        // The German date of the screens and messages is the same text.
        EXPECT_EQ(DateFormatting::germanDate(localDate(2026, 3, 5)), QStringLiteral("05.03.2026")) << name;
        EXPECT_EQ(DateFormatting::germanDate(localDate(2026, 10, 1, 0, 30)), QStringLiteral("01.10.2026")) << name;
    }
}

TEST(DateFormattingTest, CompactDateKeepsWesternDigitsWhateverTheLocale)
{
    DefaultLocale locale("ar_EG@numbers=arab;calendar=islamic");
    EXPECT_EQ(DateFormatting::compactDate(localDate(2024, 2, 29)), QStringLiteral("20240229"));
    // A year below 1000 is padded to four digits, 0987 followed by 03 and 04, which keeps the text
    // at eight characters.
    EXPECT_EQ(DateFormatting::compactDate(localDate(987, 3, 4)), QStringLiteral("09870304"));
}

TEST(DateFormattingTest, NormalizedDayIsTheFirstMidnightOfTheMonthInTheCurrentTimeZone)
{
    LocalTimeZone zone("Europe/Berlin");
    // Berlin went to summer time on this very day, so the input lies at UTC+2 but 1 March at
    // UTC+1. Stepping back in blocks of 24 hours would miss midnight by an hour, which is why the
    // expected instant is 23:00 UTC on 29 February.
    const Date lastEvening = localDate(2024, 3, 31, 23, 30);
    const QDateTime first = localOf(DateFormatting::normalizedDay(lastEvening));
    EXPECT_EQ(first.date(), QDate(2024, 3, 1));
    EXPECT_EQ(first.time(), QTime(0, 0));
    // The instant is the Berlin midnight, not the UTC one.
    EXPECT_EQ(
        DateFormatting::normalizedDay(lastEvening).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 0), Qt::UTC));
}

TEST(DateFormattingTest, NoonKeepsTheCalendarDayOfTheInput)
{
    LocalTimeZone zone("America/New_York");
    // New York's clocks skip an hour on 10 March 2024. Noon is therefore 11 hours after midnight,
    // and adding 12 hours to the start of the day would give 13:00.
    for (const Date& date : { localDate(2024, 3, 10, 0, 10), localDate(2024, 3, 10, 23, 50) }) {
        const QDateTime noon = localOf(DateFormatting::noon(date));
        EXPECT_EQ(noon.date(), QDate(2024, 3, 10));
        EXPECT_EQ(noon.time(), QTime(12, 0));
    }
}

TEST(DateFormattingTest, NoonWorksInTheCalendarThatTheCallerPasses)
{
    LocalTimeZone zone("UTC");
    const QTimeZone tokyo("Asia/Tokyo");
    // 20:00 UTC on 9 March is already 10 March in Tokyo.
    const Date evening = Date::fromDateTime(QDateTime(QDate(2024, 3, 9), QTime(20, 0), Qt::UTC));
    // The result is converted to Tokyo before it is read, because the local zone is UTC, where the
    // same instant is 03:00 on 10 March.
    const QDateTime noon = DateFormatting::noon(evening, tokyo).toDateTime().toTimeZone(tokyo);
    EXPECT_EQ(noon.date(), QDate(2024, 3, 10));
    EXPECT_EQ(noon.time(), QTime(12, 0));
    // A default-constructed QTimeZone is invalid; the date then comes back unchanged instead of
    // being moved to noon in some other zone.
    EXPECT_EQ(DateFormatting::noon(evening, QTimeZone()), evening);
}
