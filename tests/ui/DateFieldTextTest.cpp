// The date controls' calendar, locale and texts, and the quick choices of the calendar popover.
#include "store/LocalizedStrings.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "ui/DateShortcut.h"
#include "DateTestSupport.h"
#include "LocalTimeZone.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Checks the date arithmetic, the localized texts and the shortcuts behind the date controls. The
// fixture sets the time zone to Berlin and the default locale to German, so that days and words do
// not depend on the machine. The text functions get their locale as an argument, and the table
// tests run them through five languages. Shortcuts are given the current time as a value, which
// lets a test choose it freely.
class DateControlsTest : public ::testing::Test
{
protected:
    LocalTimeZone zone { "Europe/Berlin" };
    DefaultLocale locale { "de_DE" };
};

// Gives the date's wall time in the zone set by the test, so that day and hour can be compared on
// their own.
QDateTime local(const Date& date)
{
    return date.toLocalDateTime();
}

TEST_F(DateControlsTest, TheLocaleIsTheInterfaceLanguageWithTheUsersRegion)
{
    EXPECT_EQ(DateFieldSupport::localeIdentifier(QString(), QStringLiteral("")), QStringLiteral("de"));
    EXPECT_EQ(DateFieldSupport::localeIdentifier(QStringLiteral("de"), QStringLiteral("de_AT")), QStringLiteral("de_AT"));
    // The interface language replaces the user's language, and only the region is taken over: fr
    // with de_CH gives fr_CH.
    EXPECT_EQ(DateFieldSupport::localeIdentifier(QStringLiteral("fr"), QStringLiteral("de_CH")), QStringLiteral("fr_CH"));
    // Only language and region are kept; the further part is dropped.
    EXPECT_EQ(DateFieldSupport::localeIdentifier(QStringLiteral("en"), QStringLiteral("en_US_POSIX")), QStringLiteral("en_US"));
    // Without a region to take over, the language stands alone.
    EXPECT_EQ(DateFieldSupport::localeIdentifier(QStringLiteral("pl"), QStringLiteral("fr")), QStringLiteral("pl"));
}

TEST_F(DateControlsTest, FirstOfMonthAndCombineKeepTheTimeOfTheReplacedValue)
{
    EXPECT_EQ(local(DateFieldSupport::firstOfMonth(2026, 2)), QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::LocalTime));
    // Taken before the call as a lower bound: the clock runs on, so the result cannot be compared
    // for equality.
    const Date before = Date::now();
    const Date invalid = DateFieldSupport::firstOfMonth(2026, 13);
    EXPECT_GE(invalid, before) << "a month that makes no day gives the current time";

    // The quarter second shows that the time is carried over with its fraction, not just to the
    // full second.
    const Date timeOf = localDate(2026, 3, 1, 9, 15, 30).addingSeconds(0.25);
    const Date combined = DateFieldSupport::combine(localDate(2026, 4, 5), timeOf);
    EXPECT_EQ(combined, localDate(2026, 4, 5, 9, 15, 30).addingSeconds(0.25));
    // 29 March 2026: the clock jumps from 02:00 to 03:00 in Berlin.
    const Date skipped = DateFieldSupport::combine(localDate(2026, 3, 29), localDate(2026, 3, 1, 2, 30));
    // The day must survive the shift; only the hour moves, from 2:30 to 3:30.
    EXPECT_EQ(local(skipped).date(), QDate(2026, 3, 29));
    EXPECT_EQ(local(skipped).time(), QTime(3, 30)) << "a wall time that does not exist moves behind the gap";
}

TEST_F(DateControlsTest, WeeksStartOnTheLocalesFirstWeekdayAndWeekendsFollowIt)
{
    // Weekdays count from 1 for Sunday, so 2 is Monday.
    EXPECT_EQ(DateFieldSupport::firstWeekday(), 2);
    EXPECT_TRUE(DateFieldSupport::isWeekend(QDate(2026, 6, 6)));
    EXPECT_TRUE(DateFieldSupport::isWeekend(QDate(2026, 6, 7)));
    EXPECT_FALSE(DateFieldSupport::isWeekend(QDate(2026, 6, 5)));
    // Replaces the locale set by the fixture. The next call must already follow it, so a first
    // weekday kept from the earlier call would fail here.
    DefaultLocale american("en_US");
    EXPECT_EQ(DateFieldSupport::firstWeekday(), 1);
    EXPECT_TRUE(DateFieldSupport::isWeekend(QDate(2026, 6, 6)));
}

// One locale with the texts expected for the same evening. The compact form is the display form
// without the weekday. The texts hold letters outside ASCII and are therefore read as UTF-8.
struct TextCase
{
    const char* locale;
    const char* display;
    const char* compact;
    const char* full;
    const char* numeric;
    const char* monthTitle;
};

class DateTextsByLocale : public ::testing::TestWithParam<TextCase>
{
protected:
    // This suite does not derive from DateControlsTest and needs its own zone for the local day to
    // be certain.
    LocalTimeZone zone { "Europe/Berlin" };
};

TEST_P(DateTextsByLocale, FollowTheLocalesOrderAndWords)
{
    const TextCase& c = GetParam();
    const QString locale = QString::fromLatin1(c.locale);
    // Late in the evening: the local day counts, not the day in UTC.
    const Date date = localDate(2026, 9, 3, 23, 30);
    EXPECT_EQ(DateFieldText::display(date, false, locale), QString::fromUtf8(c.display));
    EXPECT_EQ(DateFieldText::display(date, true, locale), QString::fromUtf8(c.compact));
    EXPECT_EQ(DateFieldText::fullDate(date, locale), QString::fromUtf8(c.full));
    EXPECT_EQ(DateFieldText::numeric(date, locale), QString::fromUtf8(c.numeric));
    // The title stands alone, so it starts with a capital even where the language writes months in
    // lower case: "Septembre 2026" beside "3 septembre 2026".
    EXPECT_EQ(DateFieldText::monthTitle(date, locale), QString::fromUtf8(c.monthTitle));
}

// Polish shows that the title cannot be cut out of the full date: the month is "września" after a
// day but "Wrzesień" on its own.
INSTANTIATE_TEST_SUITE_P(FiveLanguages, DateTextsByLocale,
    ::testing::Values(
        TextCase { "de_DE", "Do., 3. Sept. 2026", "3. Sept. 2026", "Donnerstag, 3. September 2026", "03.09.2026",
            "September 2026" },
        TextCase { "en_GB", "Thu, 3 Sept 2026", "3 Sept 2026", "Thursday, 3 September 2026", "03/09/2026",
            "September 2026" },
        TextCase { "fr_FR", "jeu. 3 sept. 2026", "3 sept. 2026", "jeudi 3 septembre 2026", "03/09/2026",
            "Septembre 2026" },
        TextCase { "pl_PL", "czw., 3 wrz 2026", "3 wrz 2026", "czwartek, 3 września 2026", "03.09.2026",
            "Wrzesień 2026" },
        TextCase { "nl_NL", "do 3 sep 2026", "3 sep 2026", "donderdag 3 september 2026", "03-09-2026",
            "September 2026" }));

TEST_F(DateControlsTest, TheTemplateIsTheLastDayOfSeptember2026WhateverTheDateShown)
{
    // The function takes no date, so a width measured from its text does not change with the date
    // shown. 30 September 2026 is a Wednesday, hence "Mi.".
    EXPECT_EQ(DateFieldText::widthTemplate(false, QStringLiteral("de_DE")), QStringLiteral("Mi., 30. Sept. 2026"));
    EXPECT_EQ(DateFieldText::widthTemplate(true, QStringLiteral("de_DE")), QStringLiteral("30. Sept. 2026"));
    // Each locale has its own template; one kept from another locale would fail here.
    EXPECT_NE(DateFieldText::widthTemplate(false, QStringLiteral("en_GB")),
        DateFieldText::widthTemplate(false, QStringLiteral("de_DE")));
}

TEST_F(DateControlsTest, CapitalizedFirstUpperCasesOnlyTheFirstCharacterByTheLocalesRules)
{
    EXPECT_EQ(DateFieldText::capitalizedFirst(QString(), QStringLiteral("de")), QString());
    // A digit has no upper case, and the first letter after it is left alone.
    EXPECT_EQ(DateFieldText::capitalizedFirst(QStringLiteral("3 días"), QStringLiteral("es")), QStringLiteral("3 días"));
    EXPECT_EQ(DateFieldText::capitalizedFirst(QStringLiteral("heute"), QStringLiteral("de")), QStringLiteral("Heute"));
    // Turkish turns i into a dotted capital, which upper-casing without the locale would miss.
    EXPECT_EQ(DateFieldText::capitalizedFirst(QStringLiteral("iyi"), QStringLiteral("tr")), QStringLiteral("\u0130yi"));
    // The rest stays as it was; it is not put into lower case.
    EXPECT_EQ(DateFieldText::capitalizedFirst(QStringLiteral("éTÉ"), QStringLiteral("fr")), QStringLiteral("ÉTÉ"));
}

TEST_F(DateControlsTest, DayDistanceCountsCalendarDaysWhateverTheHours)
{
    // Two minutes apart but on two days, so 1. The next pair is almost a whole day apart within
    // one date, so 0.
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2026, 4, 5, 23, 59), localDate(2026, 4, 6, 0, 1)), 1);
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2026, 4, 5, 0, 1), localDate(2026, 4, 5, 23, 59)), 0);
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2026, 4, 6), localDate(2026, 4, 5, 23)), -1);
    // Across the short spring day and the long autumn day.
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2026, 3, 28, 12), localDate(2026, 3, 30, 12)), 2);
    // 49 hours lie between these two noons and 47 between the two in March. Dividing hours by 24
    // and cutting off would give 1 for March.
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2026, 10, 24, 12), localDate(2026, 10, 26, 12)), 2);
    // 2024 has 366 days, so its first and last day are 365 apart.
    EXPECT_EQ(DateFieldText::dayDistance(localDate(2024, 1, 1), localDate(2024, 12, 31)), 365);
}

// The days are signed: positive lies ahead, negative has passed.
struct RelativeCase
{
    const char* locale;
    int days;
    const char* text;
};

// Needs no zone, as the function gets a finished count of days and no dates.
class RelativeTexts : public ::testing::TestWithParam<RelativeCase>
{ };

TEST_P(RelativeTexts, UseTheLanguagesNamedDaysAndNumericDistances)
{
    const RelativeCase& c = GetParam();
    EXPECT_EQ(DateFieldText::relativeDays(c.days, QString::fromLatin1(c.locale)), QString::fromUtf8(c.text));
}

// In these cases distances from -1 to 1 have a word of their own; 3 and -5 are written with the
// number.
INSTANTIATE_TEST_SUITE_P(FiveLanguages, RelativeTexts,
    ::testing::Values(RelativeCase { "de_DE", 0, "heute" }, RelativeCase { "de_DE", 1, "morgen" },
        RelativeCase { "de_DE", -1, "gestern" }, RelativeCase { "de_DE", 3, "in 3 Tagen" },
        RelativeCase { "de_DE", -5, "vor 5 Tagen" }, RelativeCase { "en_GB", 0, "today" },
        RelativeCase { "en_GB", 1, "tomorrow" }, RelativeCase { "en_GB", 3, "in 3 days" },
        RelativeCase { "fr_FR", -1, "hier" }, RelativeCase { "fr_FR", 3, "dans 3 jours" },
        RelativeCase { "pl_PL", 0, "dzisiaj" }, RelativeCase { "pl_PL", 3, "za 3 dni" },
        RelativeCase { "nl_NL", 1, "morgen" }, RelativeCase { "nl_NL", 3, "over 3 dagen" }));

TEST_F(DateControlsTest, DayCountsUseTheSingularForOneAndKeepNegativeCounts)
{
    EXPECT_EQ(DateFieldText::dayCount(1, QStringLiteral("de_DE")), QStringLiteral("1 Tag"));
    EXPECT_EQ(DateFieldText::dayCount(14, QStringLiteral("de_DE")), QStringLiteral("14 Tage"));
    EXPECT_EQ(DateFieldText::dayCount(1, QStringLiteral("en_GB")), QStringLiteral("1 day"));
    // A no-break space stands between number and word, written as an escape because it looks like
    // a plain space in the source.
    EXPECT_EQ(DateFieldText::dayCount(366, QStringLiteral("fr_FR")), QStringLiteral("366\u00a0jours"));
    EXPECT_EQ(DateFieldText::dayCount(5, QStringLiteral("pl_PL")), QStringLiteral("5 dób"));
    // A count keeps its minus sign, unlike the relative text, which says "vor 5 Tagen" for -5.
    EXPECT_EQ(DateFieldText::dayCount(-3, QStringLiteral("de_DE")), QStringLiteral("-3 Tage"));
}

TEST_F(DateControlsTest, MonthAndWeekdayNamesAreTheShortStandAloneForms)
{
    const QStringList months = DateFieldText::shortMonthSymbols(QStringLiteral("de_DE"));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.front(), QStringLiteral("Jan"));
    // The stand-alone form differs from the one inside a date, which is "Sept." with a point.
    EXPECT_EQ(months[8], QStringLiteral("Sep"));
    const QStringList weekdays = DateFieldText::shortWeekdaySymbols(QStringLiteral("de_DE"));
    ASSERT_EQ(weekdays.size(), 7);
    // The list begins with Sunday although the German week starts on Monday, so a calendar header
    // has to rotate it by firstWeekday().
    EXPECT_EQ(weekdays.front(), QStringLiteral("So"));
    // A year is no quantity: it gets no thousands separator.
    EXPECT_EQ(DateFieldText::yearText(2026), QStringLiteral("2026"));
}

TEST_F(DateControlsTest, ShortcutsResolveAgainstTheClockTheMonthOnScreenOrTheirBase)
{
    // Ten minutes past midnight in Berlin is still 28 February in UTC, so taking the day from UTC
    // would fail for both today and yesterday.
    const Date now = localDate(2026, 3, 1, 0, 10);
    // Lies in another year than now, so each result shows which of the two was used. Today and
    // yesterday go by now, the month shortcuts by the date shown.
    const Date shown = localDate(2024, 2, 15, 10, 30);
    EXPECT_EQ(DateShortcut::today().resolvedDate(shown, now), localDate(2026, 3, 1));
    EXPECT_EQ(DateShortcut::yesterday().resolvedDate(shown, now), localDate(2026, 2, 28));
    EXPECT_EQ(DateShortcut::startOfMonth().resolvedDate(localDate(2026, 3, 15, 10, 30), now), localDate(2026, 3, 1));
    // The length of the month comes from the calendar: 29 days in February 2024, 28 in 2025.
    EXPECT_EQ(DateShortcut::endOfMonth().resolvedDate(shown, now), localDate(2024, 2, 29));
    EXPECT_EQ(DateShortcut::endOfMonth().resolvedDate(localDate(2025, 2, 3), now), localDate(2025, 2, 28));
    EXPECT_EQ(DateShortcut::endOfMonth().resolvedDate(localDate(2026, 12, 31, 23), now), localDate(2026, 12, 31));
    const Date base = localDate(2026, 1, 2, 18);
    // Counts from its own base and ignores both arguments; the 18:00 of the base is dropped.
    EXPECT_EQ(DateShortcut::daysAfter(14, base).resolvedDate(shown, now), localDate(2026, 1, 16));
    EXPECT_EQ(DateShortcut::daysAfter(0, base).resolvedDate(shown, now), localDate(2026, 1, 2));
    EXPECT_EQ(DateShortcut::daysAfter(-3, base).resolvedDate(shown, now), localDate(2025, 12, 30));
}

TEST_F(DateControlsTest, ShortcutsAreEqualOnlyWithTheSameCountAndTheSameInstant)
{
    const Date base = localDate(2026, 1, 2, 18);
    EXPECT_EQ(DateShortcut::daysAfter(14, base), DateShortcut::daysAfter(14, base));
    // Both resolve to the same day, yet they differ, since equality compares the base to the
    // second.
    EXPECT_NE(DateShortcut::daysAfter(14, base), DateShortcut::daysAfter(14, base.addingSeconds(1)));
    EXPECT_NE(DateShortcut::daysAfter(14, base), DateShortcut::daysAfter(30, base));
    EXPECT_NE(DateShortcut::today(), DateShortcut::yesterday());
    const QSet<DateShortcut> set { DateShortcut::today(), DateShortcut::today(), DateShortcut::daysAfter(14, base),
        DateShortcut::daysAfter(14, base.addingSeconds(1)) };
    // Four entries leave three: the second today is a duplicate, while the bases one second apart
    // both stay. This needs a hash that agrees with equality.
    EXPECT_EQ(set.size(), 3);
}

TEST_F(DateControlsTest, ShortcutTitlesFollowTheLocaleAndTheStringTables)
{
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    EXPECT_EQ(DateShortcut::today().title(QStringLiteral("de_DE")), QStringLiteral("Heute"));
    EXPECT_EQ(DateShortcut::yesterday().title(QStringLiteral("de_DE")), QStringLiteral("Gestern"));
    // Today and yesterday take their words from the locale given: French appears although the
    // interface language is German. The titles for start and end of month are checked with the
    // interface language set to match.
    EXPECT_EQ(DateShortcut::today().title(QStringLiteral("fr_FR")), QStringLiteral("Aujourd’hui"));
    // The title depends on the count alone, so any base will do.
    EXPECT_EQ(DateShortcut::daysAfter(14, Date()).title(QStringLiteral("de_DE")), QStringLiteral("+14 Tage"));
    EXPECT_EQ(DateShortcut::daysAfter(1, Date()).title(QStringLiteral("en_GB")), QStringLiteral("+1 day"));
    EXPECT_EQ(DateShortcut::startOfMonth().title(QStringLiteral("de_DE")), QStringLiteral("Monatsanfang"));
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(DateShortcut::endOfMonth().title(QStringLiteral("en_GB")), QStringLiteral("End of month"));
    // The interface language is a static setting and would otherwise stay English for the tests
    // that run afterwards.
    LocalizedStrings::setInterfaceLanguage(QString());
}

} // namespace
