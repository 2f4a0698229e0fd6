// The series dates, due limits, lead days, service periods and the rewind of recurring templates,
// in Europe/Berlin, checked against ICU's calendar addition across both clock changes.
#include "RecurringTestSupport.h"

#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringSchedule.h"

#include "model/RecurringTemplateOrder.h"
#include "store/ObjectContext.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// The Berlin zone is passed in explicitly, so the expected days do not depend on the time zone of
// the machine that runs the tests.
const RecurrenceCalendar calendar(QTimeZone("Europe/Berlin"));

// Noon is the default because it lies far from midnight and from the hour the clocks change. A
// step that came out one hour off would still fall on the expected day, so tests about the clock
// change pass their own times.
Date berlin(int year, int month, int day, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin")));
}

// The anchor plus k steps as ICU's Gregorian calendar adds them in Europe/Berlin.
Date icuStep(const Date& anchor, RecurrenceInterval interval, int k)
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance() takes over the time zone object and hands the new calendar to the caller,
    // so the calendar goes into a unique_ptr and the zone is not deleted here.
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale("de_DE"), status));
    EXPECT_TRUE(U_SUCCESS(status));
    // ICU counts milliseconds since 1970 as a double, hence the factor 1000 here and the division
    // at the end.
    cal->setTime(anchor.unixSeconds() * 1000.0, status);
    // There is no default branch: an interval value without a case here would return the anchor
    // unchanged, and the comparison with step() would then fail.
    switch (interval.value()) {
    case RecurrenceInterval::weekly:
        cal->add(UCAL_WEEK_OF_YEAR, k, status);
        break;
    case RecurrenceInterval::monthly:
        cal->add(UCAL_MONTH, k, status);
        break;
    case RecurrenceInterval::quarterly:
        // ICU has no field for quarters, so a quarter is three months: k = 5 adds 15 months in a
        // single call.
        cal->add(UCAL_MONTH, 3 * k, status);
        break;
    case RecurrenceInterval::yearly:
        cal->add(UCAL_YEAR, k, status);
        break;
    }
    const UDate millis = cal->getTime(status);
    // ICU functions do nothing once status holds an error, so this one check covers setTime(),
    // add() and getTime() together.
    EXPECT_TRUE(U_SUCCESS(status));
    return Date::fromUnixSeconds(millis / 1000.0);
}

// Reduces an instant to its Berlin calendar day, for checks where only the day matters. A wrong
// time of day passes such a check unnoticed; tests that care about it compare the Date itself.
QDate dayOf(const Date& date)
{
    return calendar.day(date);
}

} // namespace

// The interval is stored by its raw text in the template; an unknown text reads as monthly.
TEST(RecurrenceIntervalTest, StoredTextsAndTitles)
{
    QStringList raw;
    QStringList titles;
    for (RecurrenceInterval interval : RecurrenceInterval::allCases()) {
        raw.append(interval.rawValue());
        titles.append(interval.title());
        // The way back from text to interval has to be exact, since a template keeps nothing but
        // the text.
        EXPECT_EQ(RecurrenceInterval::fromRawValue(interval.rawValue()), interval);
    }
    // allCases() fixes the order as well as the content of both lists. Changing one of the raw
    // texts would make templates already stored with the old text read as monthly.
    EXPECT_EQ(raw, QStringList({ "weekly", "monthly", "quarterly", "yearly" }));
    EXPECT_EQ(titles, QStringList({ "Wöchentlich", "Monatlich", "Vierteljährlich", "Jährlich" }));
    // The match is case-sensitive. fromRawValue() gives no value for an unknown or null text, so
    // the fallback to monthly is not made in this function but where a template's interval is
    // read.
    EXPECT_FALSE(RecurrenceInterval::fromRawValue(QStringLiteral("Weekly")));
    EXPECT_FALSE(RecurrenceInterval::fromRawValue(QString()));
}

// Runs 8 anchors through 4 intervals and 11 step counts, 352 comparisons in all. Instants are
// compared, not days, so a result that is off by the one hour of a clock change fails.
TEST(RecurrenceCalendarTest, SeriesStepsEqualIcuAdditionAcrossBothClockChanges)
{
    // Anchors on both sides of the clock changes of 2025, at times that the changes would move.
    const QList<Date> anchors = {
        berlin(2025, 1, 31, 12), berlin(2025, 3, 29, 0, 30), berlin(2025, 3, 30, 1, 30), berlin(2025, 3, 30, 12),
        berlin(2025, 10, 25, 23, 30), berlin(2025, 10, 26, 12), berlin(2024, 2, 29, 12), berlin(2024, 10, 27, 0, 0),
    };
    for (const Date& anchor : anchors) {
        for (const RecurrenceInterval interval : RecurrenceInterval::allCases()) {
            // Negative counts walk back before the anchor. 12 and 13 take monthly steps just to
            // and past a full year, and 52 and 53 do the same for weekly ones.
            for (int k : { -2, -1, 1, 2, 3, 5, 7, 12, 13, 52, 53 }) {
                const std::optional<Date> ours = interval.step(anchor, k, calendar);
                // An ASSERT and not an EXPECT, because the next statement dereferences the
                // optional.
                ASSERT_TRUE(ours.has_value());
                EXPECT_EQ(ours->unixSeconds(), icuStep(anchor, interval, k).unixSeconds())
                    << qPrintable(anchor.toDateTime().toString(Qt::ISODate)) << " " << qPrintable(interval.rawValue())
                    << " k=" << k;
            }
        }
    }
}

TEST(RecurrenceCalendarTest, StepsKeepTheWallClockTimeOverTheClockChange)
{
    // 12:00 before the spring change plus one week is 12:00 after it: 167 hours, not 168.
    const Date before = berlin(2025, 3, 27, 12);
    // advance() gets no anchor, only the date to move on from. From 27 March the week ends on 3
    // April, with the change of 30 March in between.
    const Date after = RecurrenceInterval(RecurrenceInterval::weekly).advance(before, calendar);
    EXPECT_EQ(after.secondsSinceReference() - before.secondsSinceReference(), 167 * 3600.0);
    // The elapsed hours alone do not show what a clock on the wall reads, so the result is also
    // converted back to Berlin time.
    EXPECT_EQ(after.toDateTime().toTimeZone(QTimeZone("Europe/Berlin")).time(), QTime(12, 0));
}

// nextOccurrence() gets both the anchor and the current date. A series that stepped on from 28
// February would stay on the 28th; counted from the anchor of 31 January it returns to 31 March.
TEST(RecurrenceCalendarTest, OccurrencesComeBackToTheMonthEnd)
{
    struct Case
    {
        RecurrenceInterval interval;
        QDate anchor;
        // The date the walk starts after. In these cases it equals the anchor, so the first result
        // is one step on.
        QDate after;
        // The results in order, each found from the one before it.
        QList<QDate> following;
    };
    // The yearly series from 29 February 2024 falls on the 28th for three years and is back on the
    // 29th in 2028. The quarterly one from 30 November is cut short only in February and returns
    // to the 30th in May.
    const QList<Case> cases = {
        { RecurrenceInterval::monthly, { 2025, 1, 31 }, { 2025, 1, 31 },
            { { 2025, 2, 28 }, { 2025, 3, 31 }, { 2025, 4, 30 }, { 2025, 5, 31 } } },
        { RecurrenceInterval::monthly, { 2024, 1, 31 }, { 2024, 1, 31 }, { { 2024, 2, 29 }, { 2024, 3, 31 } } },
        { RecurrenceInterval::quarterly, { 2024, 11, 30 }, { 2024, 11, 30 },
            { { 2025, 2, 28 }, { 2025, 5, 30 }, { 2025, 8, 30 }, { 2025, 11, 30 } } },
        { RecurrenceInterval::yearly, { 2024, 2, 29 }, { 2024, 2, 29 }, { { 2025, 2, 28 }, { 2026, 2, 28 }, { 2027, 2, 28 }, { 2028, 2, 29 } } },
        { RecurrenceInterval::weekly, { 2025, 3, 27 }, { 2025, 3, 27 }, { { 2025, 4, 3 }, { 2025, 4, 10 } } },
    };
    for (const Case& c : cases) {
        const Date anchor = berlin(c.anchor.year(), c.anchor.month(), c.anchor.day());
        Date current = berlin(c.after.year(), c.after.month(), c.after.day());
        for (const QDate& expected : c.following) {
            // The result is fed back as the new current date while the anchor stays fixed. Passing
            // the current date as anchor too would lose the original day of the month after the
            // first short month.
            current = c.interval.nextOccurrence(anchor, current, calendar);
            EXPECT_EQ(dayOf(current), expected) << qPrintable(c.interval.rawValue());
        }
    }
}

TEST(RecurrenceCalendarTest, NextAndPreviousAroundTheAnchor)
{
    const RecurrenceInterval monthly = RecurrenceInterval::monthly;
    const Date anchor = berlin(2025, 3, 15);
    // Before the anchor the next date is one step on, never the anchor itself.
    EXPECT_EQ(dayOf(monthly.nextOccurrence(anchor, berlin(2025, 1, 1), calendar)), QDate(2025, 4, 15));
    // The series also runs backwards past its anchor, which the periods billed in arrears need for
    // their first date: one step before 15 March is 15 February.
    EXPECT_EQ(dayOf(monthly.previousOccurrence(anchor, anchor, calendar)), QDate(2025, 2, 15));
    // One second later the anchor itself lies strictly before the date, so it is returned, and as
    // the exact instant rather than just the same day.
    EXPECT_EQ(monthly.previousOccurrence(anchor, anchor.addingSeconds(1), calendar), anchor);
    EXPECT_EQ(dayOf(monthly.previousOccurrence(anchor, berlin(2025, 6, 1), calendar)), QDate(2025, 5, 15));
    // Strictly before: the previous occurrence of an occurrence is the one before it.
    EXPECT_EQ(dayOf(monthly.previousOccurrence(anchor, berlin(2025, 5, 15), calendar)), QDate(2025, 4, 15));
}

// The list begins with the date passed in, even when the series does not contain it, and goes on
// with the series dates after it. It ends at the first date the test refuses or when the count is
// reached.
TEST(RecurrenceCalendarTest, OccurrenceListStartsAtTheFirstDateAndStopsAtTheTestOrLimit)
{
    const RecurrenceInterval monthly = RecurrenceInterval::monthly;
    const Date anchor = berlin(2025, 1, 31);
    const Date limit = berlin(2025, 6, 1);
    // The count of 10 is far above what the limit leaves, so it is the test on the date that ends
    // this list.
    const QList<Date> dates = monthly.occurrences(anchor, berlin(2025, 2, 10), 10,
        [&](const Date& date) { return date < limit; }, calendar);
    QList<QDate> days;
    for (const Date& date : dates)
        days.append(dayOf(date));
    // 10 February is no date of the series from 31 January but comes first as the starting date.
    // Then follow the month ends up to 31 May; 30 June lies after the limit of 1 June, so the list
    // ends at 5 entries.
    EXPECT_EQ(days, (QList<QDate> { { 2025, 2, 10 }, { 2025, 2, 28 }, { 2025, 3, 31 }, { 2025, 4, 30 }, { 2025, 5, 31 } }));
    // With a test that accepts everything, the count is what ends the list, and the starting date
    // uses up one of the two places.
    EXPECT_EQ(monthly.occurrences(anchor, anchor, 2, [](const Date&) { return true; }, calendar).size(), 2);
    // A count of zero gives an empty list, without the starting date.
    EXPECT_TRUE(monthly.occurrences(anchor, anchor, 0, [](const Date&) { return true; }, calendar).isEmpty());
}

// The starting dates lie up to nine years after the anchor. However occurrences() finds its first
// step, the result must equal the plain walk from the anchor that the test makes with icuStep().
TEST(RecurrenceCalendarTest, ASeriesBegunYearsEarlierListsTheDatesThatWalkingFromItsStartGives)
{
    struct Case
    {
        RecurrenceInterval interval;
        Date anchor;
        Date from;
    };
    // In the first case 02:30 falls into the hour skipped on 27 March 2016, and 470 weeks later
    // the series reaches 30 March 2025, again a spring change. In the fourth, the series date at
    // 18:00 is later than the start at 09:00 on the same 31 March, so that day appears twice in
    // the list.
    const Case cases[] = {
        { RecurrenceInterval::weekly, berlin(2016, 3, 27, 2, 30), berlin(2025, 3, 30, 1, 0) },
        { RecurrenceInterval::weekly, berlin(2016, 1, 4, 23, 30), berlin(2025, 10, 26, 12, 0) },
        { RecurrenceInterval::monthly, berlin(2016, 1, 31), berlin(2025, 2, 10) },
        { RecurrenceInterval::monthly, berlin(2016, 1, 31, 18, 0), berlin(2025, 3, 31, 9, 0) },
        { RecurrenceInterval::quarterly, berlin(2015, 11, 30), berlin(2025, 2, 28, 12, 0) },
        { RecurrenceInterval::yearly, berlin(2016, 2, 29), berlin(2025, 3, 1) },
        { RecurrenceInterval::yearly, berlin(2024, 2, 29), berlin(2024, 2, 29) },
    };
    for (const Case& c : cases) {
        const QList<Date> dates = c.interval.occurrences(c.anchor, c.from, 6, [](const Date&) { return true; }, calendar);
        // The first date, then each time the first step after the date before it, counted from the anchor.
        QList<Date> expected { c.from };
        // k is raised before its first use, so the walk begins one step after the anchor, and the
        // anchor itself is never added as a series date.
        int k = 0;
        while (expected.size() < 6) {
            Date next = icuStep(c.anchor, c.interval, ++k);
            // Strictly later, so a series date equal to the starting date is not listed twice: the
            // quarterly case starts on 28 February 2025 at 12:00, which is itself a date of the
            // series, and goes on with 30 May.
            if (next > expected.last())
                expected.append(next);
        }
        // Compares whole lists of instants, so a missing, extra or shifted date fails alike.
        EXPECT_EQ(dates, expected) << c.interval.rawValue().toStdString() << " from " << dayOf(c.from).toString(Qt::ISODate).toStdString();
    }
}

TEST(RecurrenceCalendarTest, DueLimitIsTheStartOfTheDayAfterPlusLeadDays)
{
    // Late on the day the clocks go back: tomorrow starts 25 hours after today's start.
    const Date now = berlin(2025, 10, 26, 23, 30);
    // Adding 24 hours to the start of 26 October would give 23:00 on that same day. The limit has
    // to come from the calendar day instead.
    EXPECT_EQ(calendar.dateAfterDays(0, now), berlin(2025, 10, 27, 0, 0));
    // Negative lead days count as zero and cannot move the limit into the past.
    EXPECT_EQ(calendar.dateAfterDays(-3, now), berlin(2025, 10, 27, 0, 0));
    // The start of 27 October plus 5 days is 1 November, at midnight.
    EXPECT_EQ(calendar.dateAfterDays(5, now), berlin(2025, 11, 1, 0, 0));
    // The next day starts at 00:00 even though its clocks change two hours later.
    EXPECT_EQ(calendar.startOfNextDay(berlin(2025, 3, 29, 23, 59)), berlin(2025, 3, 30, 0, 0));
}

// Adds nothing to RecurringTest; it gives these tests a suite name of their own while they use its
// addTemplate(), at(), view() and m_client.
class RecurringRulesTest : public RecurringTest
{ };

TEST_F(RecurringRulesTest, LeadDaysAreCappedByIntervalAndOnlyCountWhenBillingInAdvance)
{
    struct Case
    {
        // Interval and mode are given as stored text, not as typed values, so that an unknown
        // interval can be tested too.
        QString interval;
        QString mode;
        int lead;
        int effective;
    };
    // A weekly lead is capped at 6 days, a monthly one at 27 and a yearly one at 60, while 40 days
    // pass for a quarter. The unknown interval gets the monthly cap. In the other two modes the
    // lead counts as 0, whatever the template holds.
    const QList<Case> cases = {
        { QStringLiteral("monthly"), QStringLiteral("currentPeriod"), 40, 27 },
        { QStringLiteral("quarterly"), QStringLiteral("currentPeriod"), 40, 40 },
        { QStringLiteral("yearly"), QStringLiteral("currentPeriod"), 90, 60 },
        { QStringLiteral("weekly"), QStringLiteral("currentPeriod"), 9, 6 },
        { QStringLiteral("bogus"), QStringLiteral("currentPeriod"), 40, 27 },
        { QStringLiteral("monthly"), QStringLiteral("previousPeriod"), 40, 0 },
        { QStringLiteral("monthly"), QStringLiteral("generationDay"), 10, 0 },
    };
    for (const Case& c : cases) {
        RecurringInvoice* recurring = addTemplate({ .interval = c.interval, .mode = c.mode,
            .start = at(2025, 1, 1), .leadDays = c.lead });
        EXPECT_EQ(RecurringTemplateOrder::effectiveLeadDays(*recurring), c.effective) << qPrintable(c.interval);
    }
}

TEST_F(RecurringRulesTest, ServicePeriodsByMode)
{
    struct Case
    {
        QString mode;
        QDate start;
        QDate occurrence;
        // An empty optional is an expectation too: the date must be absent, not merely unchecked.
        std::optional<QDate> delivery;
        std::optional<QDate> periodStart;
        std::optional<QDate> periodEnd;
    };
    // generationDay gives a delivery date and no period, the other two modes a period and no
    // delivery date. A period ends the day before the next series date: from 1 March it runs to 31
    // March, and the one before it from 1 to 28 February, or to the 29th in 2024.
    const QList<Case> cases = {
        { QStringLiteral("generationDay"), { 2025, 1, 1 }, { 2025, 3, 1 }, QDate(2025, 3, 1), {}, {} },
        { QStringLiteral("currentPeriod"), { 2025, 1, 1 }, { 2025, 3, 1 }, {}, QDate(2025, 3, 1), QDate(2025, 3, 31) },
        { QStringLiteral("previousPeriod"), { 2025, 1, 1 }, { 2025, 3, 1 }, {}, QDate(2025, 2, 1), QDate(2025, 2, 28) },
        { QStringLiteral("previousPeriod"), { 2024, 1, 1 }, { 2024, 3, 1 }, {}, QDate(2024, 2, 1), QDate(2024, 2, 29) },
        // The very first date in arrears bills the period one step before the start.
        { QStringLiteral("previousPeriod"), { 2025, 1, 1 }, { 2025, 1, 1 }, {}, QDate(2024, 12, 1), QDate(2024, 12, 31) },
        // Month-end anchor: the current period of 28 February ends the day before 31 March.
        { QStringLiteral("currentPeriod"), { 2025, 1, 31 }, { 2025, 2, 28 }, {}, QDate(2025, 2, 28), QDate(2025, 3, 30) },
    };
    for (const Case& c : cases) {
        RecurringInvoice* recurring = addTemplate(
            { .mode = c.mode, .start = at(c.start.year(), c.start.month(), c.start.day()) });
        const RecurringSchedule::ServiceDates dates = RecurringSchedule::serviceDates(
            *recurring, at(c.occurrence.year(), c.occurrence.month(), c.occurrence.day()), calendar);
        // Turns an optional date into an optional day, so that absent dates can be compared as
        // well as present ones.
        auto day = [](const std::optional<Date>& date) { return date ? std::optional<QDate>(dayOf(*date)) : std::nullopt; };
        EXPECT_EQ(day(dates.deliveryDate), c.delivery) << qPrintable(c.mode);
        EXPECT_EQ(day(dates.periodStart), c.periodStart) << qPrintable(c.mode);
        EXPECT_EQ(day(dates.periodEnd), c.periodEnd) << qPrintable(c.mode);
    }
}

TEST_F(RecurringRulesTest, CreationDayLiesTheLeadDaysBeforeThePeriod)
{
    // The entry of 40 days is capped at 27 for a monthly template, and the 27 days are counted as
    // calendar days.
    RecurringInvoice* recurring = addTemplate(
        { .mode = QStringLiteral("currentPeriod"), .start = at(2025, 4, 1), .leadDays = 40 });
    // 27 days before 1 April, over the spring clock change.
    EXPECT_EQ(dayOf(RecurringTemplateOrder::creationDate(*recurring, at(2025, 4, 1))), QDate(2025, 3, 5));
    // The lead of 40 stays in the template but no longer counts in this mode, so the creation day
    // is the series date itself.
    recurring->setServicePeriodModeRaw(QStringLiteral("generationDay"));
    EXPECT_EQ(dayOf(RecurringTemplateOrder::creationDate(*recurring, at(2025, 4, 1))), QDate(2025, 4, 1));
}

// The test changes one condition at a time and undoes it before the next, so each refusal has a
// single cause. A new check added here must reset its condition as well.
TEST_F(RecurringRulesTest, EarlyGenerationDateOnlyForLiveActiveTemplatesNotYetDue)
{
    const Date now = at(2025, 5, 20, 9);
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    // The early date is the template's own next date, unchanged.
    EXPECT_EQ(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar), at(2025, 6, 1));
    // At 09:00 on 20 May the limit is the start of 21 May, so a date on the 20th is already due.
    recurring->setNextGenerationDate(at(2025, 5, 20));
    EXPECT_FALSE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar)) << "due today: the run's";
    recurring->setNextGenerationDate(at(2025, 6, 1));
    // The next date of 1 June lies one day after the end day, so the series has no further date to
    // offer.
    recurring->setEndDate(at(2025, 5, 31));
    EXPECT_FALSE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar)) << "after the end day";
    recurring->setEndDate(std::nullopt);
    recurring->setIsActive(false);
    EXPECT_FALSE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar));
    recurring->setIsActive(true);
    // Without a client there is nobody to bill, and the template offers no early date.
    recurring->setClient(nullptr);
    EXPECT_FALSE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar));
    // With 5 lead days in advance billing the date must lie at least 6 days ahead.
    recurring->setClient(m_client);
    // The mode has to change too, because lead days count only in currentPeriod.
    recurring->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    recurring->setLeadDays(5);
    // The limit is the start of 21 May plus 5 days, the start of 26 May. 25 May lies before it and
    // counts as due.
    recurring->setNextGenerationDate(at(2025, 5, 25));
    EXPECT_FALSE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar));
    // 26 May is the first day that is not before the limit, so it can be generated early.
    recurring->setNextGenerationDate(at(2025, 5, 26));
    EXPECT_TRUE(RecurringSchedule::earlyGenerationDate(*recurring, now, calendar));
}

TEST_F(RecurringRulesTest, TrashingADraftGeneratedAheadRewindsTheTemplate)
{
    // Generated early for 1 June on 20 May: the next date moved to 1 July.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 7, 1) });
    auto* ahead = view().insert<Invoice>();
    ahead->setDeliveryDate(at(2025, 6, 1));
    ahead->setRecurringInvoice(recurring);
    auto* due = view().insert<Invoice>();
    due->setDeliveryDate(at(2025, 5, 1));
    due->setRecurringInvoice(recurring);
    ASSERT_SAVED(view());

    // The mark has to be set before the call, since relinkGeneratedInvoices() looks for trashed
    // invoices and leaves live ones alone.
    ahead->setTrashedAt(at(2025, 5, 20, 10));
    // Returns the dates that became free again; the caller can use them to release claims on these
    // dates.
    const QList<Date> released = RecurringSchedule::relinkGeneratedInvoices(*recurring, at(2025, 5, 20, 10), calendar);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(dayOf(released.first()), QDate(2025, 6, 1));
    // The next date goes back from 1 July to 1 June, so the period will be billed after all.
    EXPECT_EQ(recurring->nextGenerationDate(), at(2025, 6, 1));
    // The trashed draft loses its link to the template, while the live one for 1 May keeps it.
    EXPECT_EQ(ahead->recurringInvoice(), nullptr);
    EXPECT_EQ(due->recurringInvoice(), recurring);

    // The draft of a date that is already due is not handed back.
    due->setTrashedAt(at(2025, 5, 20, 10));
    EXPECT_TRUE(RecurringSchedule::relinkGeneratedInvoices(*recurring, at(2025, 5, 20, 10), calendar).isEmpty());
    EXPECT_EQ(recurring->nextGenerationDate(), at(2025, 6, 1));
}

// A date is handed back only if no other invoice of the template still stands for it. The first
// pass puts a live second draft on 1 June, the second a trashed invoice that had already been
// sent.
TEST_F(RecurringRulesTest, RewindStopsAtALiveDuplicateOrAnIssuedInvoice)
{
    for (const bool issuedInstead : { false, true }) {
        // Each pass makes its own template, so the invoices of the first pass cannot affect the
        // second.
        RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 7, 1) });
        auto* trashed = view().insert<Invoice>();
        trashed->setDeliveryDate(at(2025, 6, 1));
        trashed->setRecurringInvoice(recurring);
        trashed->setTrashedAt(at(2025, 5, 20));
        auto* other = view().insert<Invoice>();
        // The time of day differs from the trashed draft's, yet both count for the same date,
        // because the calendar day decides.
        other->setDeliveryDate(at(2025, 6, 1, 8));
        other->setRecurringInvoice(recurring);
        if (issuedInstead) {
            other->setTrashedAt(at(2025, 5, 20));
            // The status outweighs the trash mark: an issued invoice blocks the rewind even when
            // it has been trashed.
            other->setStatusRaw(QStringLiteral("sent"));
        }
        // A refusal changes nothing at all: no date is released, the next date stays on 1 July and
        // the trashed draft stays linked.
        EXPECT_TRUE(RecurringSchedule::relinkGeneratedInvoices(*recurring, at(2025, 5, 20, 10), calendar).isEmpty());
        EXPECT_EQ(recurring->nextGenerationDate(), at(2025, 7, 1));
        EXPECT_EQ(trashed->recurringInvoice(), recurring);
    }
}
