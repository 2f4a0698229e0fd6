// Default interest: the rate tables and proposals, day counts, periods cut at payments, one rounding
// at the end, the Dutch compounding and collection costs, the Luxembourg late-invoice rule and the
// day from which interest runs.
#include "ReminderTestSupport.h"

#include "payments/reminders/StatutoryInterest.h"
#include "tax/CollectionCosts.h"

namespace {

using Basis = ReminderService::InterestStart::Basis;

TEST(StatutoryRates, ProposalsOnTheFirstOfAugust2025)
{
    // Half-years start at local midnight, so the zone is fixed before the first date is built. The
    // object has a name so that it lives to the end of the test.
    LocalTimeZone zone("Europe/Berlin");
    const Date on = day(2025, 8, 1);
    struct Case
    {
        CompanyCountry country;
        double business;
        double consumer;
    };
    const Case cases[] = {
        { CompanyCountry::germany, 10.27, 6.27 },
        { CompanyCountry::austria, 10.73, 4 },
        { CompanyCountry::switzerland, 5, 5 },
        { CompanyCountry::france, 7.86, 2.62 },
        { CompanyCountry::luxembourg, 10.15, 4.25 },
        { CompanyCountry::netherlands, 10.15, 6 },
    };
    for (const Case& c : cases) {
        // The second argument is true for a business client. The raw country value is printed on
        // failure, since one line serves all six countries.
        EXPECT_DOUBLE_EQ(StatutoryInterest::suggestedRate(c.country, true, on), c.business) << qPrintable(c.country.rawValue());
        EXPECT_DOUBLE_EQ(StatutoryInterest::suggestedRate(c.country, false, on), c.consumer) << qPrintable(c.country.rawValue());
    }
    // The half-year of 1 October 2026 starts before the Austrian row of 16 September 2026.
    EXPECT_DOUBLE_EQ(StatutoryInterest::suggestedRate(CompanyCountry::austria, true, day(2026, 10, 1)), 10.73);
    // 31 December still belongs to the half-year from 1 July 2024.
    EXPECT_DOUBLE_EQ(StatutoryInterest::suggestedRate(CompanyCountry::germany, true, day(2024, 12, 31)), 12.37);
    // Midnight of 1 January is the first moment of the new half-year, so the new rate applies at
    // once: 2.27 + 9 = 11.27.
    EXPECT_DOUBLE_EQ(StatutoryInterest::suggestedRate(CompanyCountry::germany, true, day(2025, 1, 1, 0)), 11.27);
}

TEST(StatutoryRates, TableLookupBeforeBetweenAndAfterTheRows)
{
    const QList<StatutoryInterest::Entry>& germany = StatutoryInterest::table(StatutoryInterest::Table::germany);
    // A day before the first row still gets a rate; 0 is the answer for a table without rows,
    // checked at the end.
    EXPECT_DOUBLE_EQ(StatutoryInterest::rate(germany, QDate(2020, 5, 5)), 3.62);
    // A row counts from its own date on: 30 June has the old rate, 1 July the new one.
    EXPECT_DOUBLE_EQ(StatutoryInterest::rate(germany, QDate(2025, 6, 30)), 2.27);
    EXPECT_DOUBLE_EQ(StatutoryInterest::rate(germany, QDate(2025, 7, 1)), 1.27);
    // After the last row its rate stays in force, so a date years ahead still gets a number.
    EXPECT_DOUBLE_EQ(StatutoryInterest::rate(germany, QDate(2031, 1, 1)), 1.52);
    EXPECT_DOUBLE_EQ(StatutoryInterest::rate({}, QDate(2025, 1, 1)), 0);
}

// 1 January is in standard time, 30 March 03:00 already in summer time. Going back 88 days of 24
// hours and 3 hours would land at 23:00 on 31 December, in the wrong half-year, so the start must
// come from the calendar date.
TEST(StatutoryRates, HalfYearStartIsLocalMidnightAcrossTheClockChanges)
{
    LocalTimeZone zone("Europe/Berlin");
    // 30 March and 26 October 2025 are the days of the clock changes in Berlin.
    EXPECT_EQ(StatutoryInterest::halfYearStart(day(2025, 3, 30, 3)), dayStart(2025, 1, 1));
    // 02:00 occurs twice on this day, in summer and in standard time; the result must be the same
    // for both.
    EXPECT_EQ(StatutoryInterest::halfYearStart(day(2025, 10, 26, 2)), dayStart(2025, 7, 1));
    EXPECT_EQ(StatutoryInterest::halfYearStart(day(2025, 10, 26, 2)).toLocalDateTime().time(), QTime(0, 0));
}

// The costs are a sliding scale: 15 % of the first 2500, 10 % of the next 2500, 5 % of the next
// 5000, 1 % of the next 190000 and 0.5 % above that, with a minimum of 40 and a maximum of 6775.
TEST(StatutoryRates, DutchCollectionCosts)
{
    // 15 % of 100 is 15, so the minimum of 40 applies. 3000 gives 375 + 50 = 425, and 10000 gives
    // 375 + 250 + 250 = 875. One million reaches the maximum exactly, so two million costs the
    // same. The minimum does not apply to zero or negative amounts.
    const std::pair<double, double> cases[] = { { 100, 40 }, { 1000, 150 }, { 3000, 425 }, { 10000, 875 },
        { 200000, 2775 }, { 1000000, 6775 }, { 2000000, 6775 }, { 0, 0 }, { -50, 0 } };
    for (const auto& [amount, costs] : cases)
        EXPECT_DOUBLE_EQ(CollectionCosts::netherlandsAmount(amount), costs) << amount;
}

// An empty subclass gives these tests the set-up of ReminderTest under a suite name of their own.
// The suite above uses plain TEST, and googletest does not allow TEST and TEST_F in one suite.
class InterestTest : public ReminderTest
{ };

TEST_F(InterestTest, DayCountsAreCalendarDaysAcrossClockChanges)
{
    // Both ends count: 31 - 1 + 1 = 31.
    EXPECT_EQ(ReminderService::inclusiveDayCount(day(2025, 3, 1), day(2025, 3, 31)), 31);
    // The time of day is ignored, so a start later in the day than the end still gives one day and
    // not zero.
    EXPECT_EQ(ReminderService::inclusiveDayCount(day(2025, 3, 31, 23), day(2025, 3, 31, 0)), 1);
    // A start one day after the end gives an empty period.
    EXPECT_EQ(ReminderService::inclusiveDayCount(day(2025, 4, 1), day(2025, 3, 31)), 0);
    // 30 March has 23 hours, 26 October 25: each counts once.
    EXPECT_EQ(ReminderService::inclusiveDayCount(day(2025, 3, 29, 23), day(2025, 3, 31, 0)), 3);
    // These are 24 + 25 + 23 = 72 hours. Dividing by 24 and adding one would give 4 days.
    EXPECT_EQ(ReminderService::inclusiveDayCount(day(2025, 10, 25, 0), day(2025, 10, 27, 23)), 3);
}

TEST_F(InterestTest, PeriodsAreCutAtPaymentDaysAndRoundedOnceAtTheEnd)
{
    // A dueInvoice without a fifth argument has a business client; the tests pass false for a
    // private one.
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 28));
    // 1000 × 10.27 % × 31 / 365 = 8.7225, rounded to 8.72.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(
                         ReminderService::interestSegments(*document, day(2025, 3, 1), day(2025, 3, 31)), 10.27),
        8.72);

    row(document, 400, day(2025, 3, 16), day(2025, 3, 16));
    const QList<InterestSegment> segments
        = ReminderService::interestSegments(*document, day(2025, 3, 1), day(2025, 3, 31, 18));
    ASSERT_EQ(segments.size(), 2);
    // The payment day already belongs to the lower amount, so the first period ends the day
    // before: 15 + 16 days make up the 31 without a gap or overlap. The hour 18 of the requested
    // end is dropped. An empty rate means that totalInterest applies the rate passed to it.
    EXPECT_EQ(segments[0], (InterestSegment { dayStart(2025, 3, 1), dayStart(2025, 3, 15), 1000, std::nullopt }));
    EXPECT_EQ(segments[1], (InterestSegment { dayStart(2025, 3, 16), dayStart(2025, 3, 31), 600, std::nullopt }));
    // 4.2205… + 2.7012… = 6.9217…; rounding each period first would give 4.22 + 2.70 = 6.92 here
    // too, so the next case shows the single rounding.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(segments, 10.27), 6.92);
    // One day on 18.25 at 10 % is 18.25 × 0.1 / 365 = 0.005, exactly half a cent.
    const QList<InterestSegment> halves { { dayStart(2025, 1, 1), dayStart(2025, 1, 1), 18.25, std::nullopt },
        { dayStart(2025, 1, 2), dayStart(2025, 1, 2), 18.25, std::nullopt } };
    // 0.005 + 0.005: one rounding gives a cent, rounding each half first would give two.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(halves, 10), 0.01);
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(segments, 0), 0);
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest({}, 10.27), 0);
}

TEST_F(InterestTest, PaymentsOnTheStartDayAndOnOneDayOpenNoExtraPeriod)
{
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 28));
    // A payment on the first day must not leave an empty period before it; it just lowers the
    // starting amount.
    row(document, 100, day(2025, 3, 1), day(2025, 3, 1));
    row(document, 50, day(2025, 3, 10), day(2025, 3, 10));
    // The second entry on 10 March shares the cut of the first: 900 - 50 - 50 = 800.
    settlement(document, 50, day(2025, 3, 10), day(2025, 3, 10), QStringLiteral("writeOff"));
    const QList<InterestSegment> segments
        = ReminderService::interestSegments(*document, day(2025, 3, 1), day(2025, 3, 20));
    ASSERT_EQ(segments.size(), 2);
    EXPECT_DOUBLE_EQ(segments[0].amount, 900) << "a payment on the first day lowers the first period";
    EXPECT_DOUBLE_EQ(segments[1].amount, 800) << "a settlement lowers the amount like a payment";
    // A start after the end gives no periods, not one with a negative length.
    EXPECT_TRUE(ReminderService::interestSegments(*document, day(2025, 3, 21), day(2025, 3, 20)).isEmpty());
}

TEST_F(InterestTest, OpenAmountAtTheEndOfADay)
{
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 28));
    row(document, 400, day(2025, 3, 16), day(2025, 3, 16));
    // The whole day counts, whatever the hour: at 23:00 on the 15th nothing is paid yet, while
    // midnight of the 16th already includes that day's payment.
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*document, day(2025, 3, 15, 23)), 1000);
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*document, day(2025, 3, 16, 0)), 600);
    // 400 + 700 = 1100 exceeds the invoice by 100; the overpayment must not turn into negative
    // interest.
    row(document, 700, day(2025, 3, 17), day(2025, 3, 17));
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*document, day(2025, 3, 17)), 0) << "never below 0";

    // A paid mark that the rows do not explain: nothing open, so no interest.
    Invoice* marked = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 28));
    // The row explains 100 of 1000. The paid status still wins over the remaining 900.
    row(marked, 100, day(2025, 3, 5), day(2025, 3, 5));
    marked->setStatusRaw(QStringLiteral("paid"));
    marked->setPaidDate(day(2025, 3, 6));
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*marked, day(2025, 3, 31)), 0);
    // Paid fields of an older version without rows are read as entries.
    Invoice* older = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 28));
    older->setStatusRaw(QStringLiteral("paid"));
    older->setPaidDate(day(2025, 3, 20));
    older->setPaidAmountValue(1000.0);
    // The mark acts as a payment of 1000 dated on the paid date, so the day before is still fully
    // open.
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*older, day(2025, 3, 19)), 1000);
    EXPECT_DOUBLE_EQ(ReminderService::openAmount(*older, day(2025, 3, 20)), 0);
}

TEST_F(InterestTest, DutchConsumerInterestCompoundsYearly)
{
    // Due on 29 February 2024, so interest runs from 1 March 2024 and its first anniversary is 1
    // March 2025.
    Invoice* document = dueInvoice(1000, day(2024, 1, 1), day(2024, 2, 29), false);
    const QList<InterestSegment> accrued = StatutoryInterest::accruedInterest(
        ReminderService::interestSegments(*document, day(2024, 3, 1), day(2025, 6, 30)), false);
    // Two cuts make three periods: the rate change from 7 to 6 on 1 January 2025 and the
    // anniversary on 1 March 2025.
    ASSERT_EQ(accrued.size(), 3);
    EXPECT_EQ(accrued[0].start, dayStart(2024, 3, 1));
    EXPECT_EQ(accrued[0].end, dayStart(2024, 12, 31));
    EXPECT_EQ(accrued[0].ratePercent, 7.0);
    EXPECT_EQ(accrued[1].end, dayStart(2025, 2, 28));
    EXPECT_EQ(accrued[1].ratePercent, 6.0);
    EXPECT_EQ(accrued[2].start, dayStart(2025, 3, 1));
    // 1000 × 7 % × 306 / 365 = 58.685 and 1000 × 6 % × 59 / 365 = 9.699 together raise the amount
    // to 1068.38. The divisor is 365 in the leap year 2024 too.
    EXPECT_NEAR(accrued[2].amount, 1068.38, 0.005) << "the first year's interest is added on the anniversary";
    // The last 122 days add 21.43 on the raised amount. The 6 passed here does not replace the 7
    // of the first period, because a period's own rate goes first.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(accrued, 6), 89.81);
    EXPECT_TRUE(StatutoryInterest::accruedInterest({}, false).isEmpty());
}

TEST_F(InterestTest, StatutoryRateIsSplitAtEachRateChange)
{
    CompanyProfile* german = company(QStringLiteral("DE"));
    Invoice* document = dueInvoice(1000, day(2025, 5, 1), day(2025, 5, 31));
    const double proposed = StatutoryInterest::suggestedRate(CompanyCountry::germany, true, day(2025, 7, 31));
    // The split depends on the charged rate being equal to the proposal, so the test stops here if
    // the proposal differs.
    ASSERT_DOUBLE_EQ(proposed, 10.27);
    const QList<InterestSegment> charged
        = ReminderService::chargedSegments(*document, german, day(2025, 6, 1), day(2025, 7, 31), proposed);
    ASSERT_EQ(charged.size(), 2);
    EXPECT_EQ(charged[0], (InterestSegment { dayStart(2025, 6, 1), dayStart(2025, 6, 30), 1000, 11.27 }));
    EXPECT_EQ(charged[1], (InterestSegment { dayStart(2025, 7, 1), dayStart(2025, 7, 31), 1000, 10.27 }));
    // 30 days at 11.27 give 9.263 and 31 days at 10.27 give 8.7225, together 17.9855. Rounding
    // each period first would give 9.26 + 8.72 = 17.98.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(charged, proposed), 17.99);

    // A rate the user typed runs over the whole time, also one that only nearly matches.
    for (double typed : { 10.0, 10.28 }) {
        const QList<InterestSegment> plain
            = ReminderService::chargedSegments(*document, german, day(2025, 6, 1), day(2025, 7, 31), typed);
        ASSERT_EQ(plain.size(), 1);
        EXPECT_FALSE(plain[0].ratePercent);
    }
    // 1000 × 10 % × 61 / 365 = 16.712: both months in one period at the typed rate.
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(ReminderService::chargedSegments(
                                                        *document, german, day(2025, 6, 1), day(2025, 7, 31), 10.0),
                         10.0),
        16.71);
    // Without a change inside the period nothing is cut and no period carries a rate of its own.
    const QList<InterestSegment> july
        = ReminderService::chargedSegments(*document, german, day(2025, 7, 2), day(2025, 7, 31), proposed);
    // The period starts on 2 July, one day after the change.
    ASSERT_EQ(july.size(), 1);
    EXPECT_FALSE(july[0].ratePercent);
}

TEST_F(InterestTest, DutchStatutoryRateCompoundsWhileATypedRateStaysSimple)
{
    CompanyProfile* dutch = company(QStringLiteral("NL"));
    Invoice* document = dueInvoice(1000, day(2024, 1, 1), day(2024, 2, 29), false);
    const QList<InterestSegment> statutory
        = ReminderService::chargedSegments(*document, dutch, day(2024, 3, 1), day(2025, 6, 30), 6);
    // 6 is the proposal for a Dutch consumer, so the charge takes the compounding path and reaches
    // the 89.81 of the test above.
    EXPECT_EQ(statutory.size(), 3);
    EXPECT_DOUBLE_EQ(ReminderService::totalInterest(statutory, 6), 89.81);
    const QList<InterestSegment> typed
        = ReminderService::chargedSegments(*document, dutch, day(2024, 3, 1), day(2025, 6, 30), 8);
    // 8 matches no proposal: one period, with neither the rate change nor the anniversary cut out.
    ASSERT_EQ(typed.size(), 1);
    EXPECT_FALSE(typed[0].ratePercent);
}

TEST_F(InterestTest, LateLuxembourgConsumerInvoice)
{
    // The lower-case code shows that the country is recognised regardless of case.
    CompanyProfile* luxembourg = company(QStringLiteral("lu"));
    // Delivered on 10 January and invoiced on 15 February, so more than a month lies between.
    Invoice* document = dueInvoice(500, day(2025, 2, 15), day(2025, 3, 1), false);
    document->setDeliveryDate(day(2025, 1, 10));
    EXPECT_TRUE(ReminderService::isLateLuxembourgConsumerInvoice(*document, luxembourg));
    // Exactly one month after delivery is still in time; lateness starts the day after.
    document->setInvoiceDate(day(2025, 2, 10));
    EXPECT_FALSE(ReminderService::isLateLuxembourgConsumerInvoice(*document, luxembourg)) << "within a month";
    // The late date is restored, so that the client type is the one condition that fails next.
    document->setInvoiceDate(day(2025, 2, 15));
    document->client()->setIsCompany(true);
    EXPECT_FALSE(ReminderService::isLateLuxembourgConsumerInvoice(*document, luxembourg));
    document->client()->setIsCompany(false);
    EXPECT_FALSE(ReminderService::isLateLuxembourgConsumerInvoice(*document, company(QStringLiteral("DE"))));
    EXPECT_FALSE(ReminderService::isLateLuxembourgConsumerInvoice(*document, nullptr));
}

TEST_F(InterestTest, InterestStartAndItsBasis)
{
    CompanyProfile* german = company(QStringLiteral("DE"));
    // Invoice of Monday 3 March 2025, due Monday 17 March, reminded Tuesday 1 April 2025.
    Invoice* document = dueInvoice(1000, day(2025, 3, 3), day(2025, 3, 17));
    // The own deadline is 1 April + 21 days = 22 April, with interest from the 23rd. Thirty days
    // after the due date is 16 April, with interest from the 17th. The earlier start wins and
    // names the basis.
    const auto start21 = ReminderService::suggestedInterestStart(*document, german, day(2025, 4, 1, 9), 21);
    EXPECT_EQ(start21.date, day(2025, 4, 17));
    EXPECT_EQ(start21.basis, Basis::thirtyDaysAfterDue);
    // With 14 days the own deadline is 15 April, so its start on the 16th comes before the 17th.
    const auto start14 = ReminderService::suggestedInterestStart(*document, german, day(2025, 4, 1, 9), 14);
    EXPECT_EQ(start14.date, day(2025, 4, 16));
    EXPECT_EQ(start14.basis, Basis::ownDeadline);
    // A private client: only the own deadline.
    document->client()->setIsCompany(false);
    // The same 21 days as above, but without the thirty-day rule the own deadline decides.
    EXPECT_EQ(ReminderService::suggestedInterestStart(*document, german, day(2025, 4, 1, 9), 21).date, day(2025, 4, 23));

    // Due Friday 14 March: 30 days later is Sunday 13 April, so Monday 14, so Tuesday 15 April.
    Invoice* friday = dueInvoice(1000, day(2025, 3, 1), day(2025, 3, 14));
    const auto thirty = ReminderService::suggestedInterestStart(*friday, german, day(2025, 4, 10), 30);
    EXPECT_EQ(thirty.date, day(2025, 4, 15));
    EXPECT_EQ(thirty.basis, Basis::thirtyDaysAfterDue);
}

TEST_F(InterestTest, EarlierRemindersDecideByDateThenLevel)
{
    CompanyProfile* swiss = company(QStringLiteral("CH"));
    Invoice* document = dueInvoice(1000, day(2025, 3, 3), day(2025, 3, 17), false);
    // On the due day itself: no earlier reminder.
    earlierReminder(document, 1, day(2025, 3, 17), day(2025, 3, 20));
    // A reminder has to be dated after the due date to count as an earlier one.
    EXPECT_EQ(ReminderService::suggestedInterestStart(*document, swiss, day(2025, 5, 2), 14).basis, Basis::ownDeadline);

    // The higher level is created first, so the order of creation cannot produce the expected
    // choice by chance.
    Reminder* second = earlierReminder(document, 2, day(2025, 3, 25), day(2025, 4, 12));
    Reminder* first = earlierReminder(document, 1, day(2025, 3, 25), day(2025, 4, 8));
    const auto start = ReminderService::suggestedInterestStart(*document, swiss, day(2025, 5, 2), 14);
    EXPECT_EQ(start.basis, Basis::earlierReminder);
    EXPECT_EQ(start.reminder, first) << "on equal dates the lower level";
    EXPECT_EQ(start.date, day(2025, 4, 9));
    // The comparison includes the reminder: the same day and basis with another reminder are not
    // equal.
    EXPECT_NE(start, (ReminderService::InterestStart { day(2025, 4, 9), Basis::earlierReminder, second }));
    // Saturday 12 April as deadline: the next business day is Monday 14, interest from Tuesday.
    first->setReminderDate(day(2025, 3, 26));
    // The level 1 reminder now dates from 26 March, so the level 2 one of 25 March is chosen: the
    // date goes before the level.
    EXPECT_EQ(ReminderService::suggestedInterestStart(*document, swiss, day(2025, 5, 2), 14).date, day(2025, 4, 15));
}

TEST_F(InterestTest, InterestStartByCountryAfterTheDueDate)
{
    // Delivered 10 January 2025, due 20 January.
    Invoice* document = dueInvoice(1000, day(2025, 1, 10), day(2025, 1, 20), false);
    document->setDeliveryDate(day(2025, 1, 10));
    const auto consumer = ReminderService::suggestedInterestStart(*document, company(QStringLiteral("LU")), day(2025, 5, 1), 14);
    // 10 January + 3 months = 10 April, with interest from the following day. The own deadline in
    // May would be later.
    EXPECT_EQ(consumer.date, day(2025, 4, 11));
    EXPECT_EQ(consumer.basis, Basis::threeMonthsAfterDelivery);
    document->client()->setIsCompany(true);
    const auto business = ReminderService::suggestedInterestStart(*document, company(QStringLiteral("LU")), day(2025, 5, 1), 14);
    // For a business client interest starts the day after the due date, without waiting for a
    // reminder.
    EXPECT_EQ(business.date, day(2025, 1, 21));
    EXPECT_EQ(business.basis, Basis::dueDate);
    // Austria, any client, earlier reminders or not.
    document->client()->setIsCompany(false);
    // This reminder is dated after the due date and would decide for the Swiss company of the test
    // above; for Austria it changes nothing.
    earlierReminder(document, 1, day(2025, 2, 1), day(2025, 2, 15));
    EXPECT_EQ(ReminderService::suggestedInterestStart(*document, company(QStringLiteral("AT")), day(2025, 5, 1), 14).basis,
        Basis::dueDate);
}

} // namespace
