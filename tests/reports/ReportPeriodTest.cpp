// Report periods: intervals across the clock changes, the shared quarter computation, labels,
// stepping, the five-year forward limit and switching the granularity.
#include "ReportsTestSupport.h"

#include "reports/ReportPeriod.h"

#include "model/ExpensePeriod.h"
#include "model/QuarterInterval.h"

namespace {

// Checks the calendar arithmetic of report periods against fixed local dates. A period is a plain
// value: interval() derives its range from the anchor, or from the two custom ends for a custom
// range, and shifted() and switchedTo() return a new value without touching the old one. Ranges
// run from a midnight up to the midnight after the last day, so the end is the start of the next
// period. This helper puts the anchor into the custom ends too, which lets a test see whether they
// survive a move. The last test covers the quarter function and an expense period that must agree
// with it.
ReportPeriod period(ReportGranularity granularity, const Date& anchor)
{
    return { granularity, anchor, anchor, anchor };
}

TEST(ReportPeriodTest, IntervalsRunFromMidnightToMidnightAcrossClockChanges)
{
    struct Case
    {
        ReportGranularity granularity;
        Date anchor;
        Date start;
        Date end;
    };
    // The first two anchors lie on the very days the clocks change, and 2:30 on 25 October occurs
    // twice. The quarter anchored at 23:59 on 31 December must still end at the new year.
    const QList<Case> cases = {
        // March holds the change to summer time, October the change back.
        { ReportGranularity::month, at(2026, 3, 29, 14), at(2026, 3, 1, 0), at(2026, 4, 1, 0) },
        { ReportGranularity::month, at(2026, 10, 25, 2, 30), at(2026, 10, 1, 0), at(2026, 11, 1, 0) },
        { ReportGranularity::quarter, at(2026, 5, 15), at(2026, 4, 1, 0), at(2026, 7, 1, 0) },
        { ReportGranularity::quarter, at(2026, 12, 31, 23, 59), at(2026, 10, 1, 0), at(2027, 1, 1, 0) },
        { ReportGranularity::year, at(2026, 7, 1), at(2026, 1, 1, 0), at(2027, 1, 1, 0) },
    };
    for (const Case& c : cases) {
        const auto [start, end] = period(c.granularity, c.anchor).interval();
        EXPECT_EQ(start, c.start) << c.granularity.rawValue().toStdString() << " " << start.toLocalDateTime().toString().toStdString();
        EXPECT_EQ(end, c.end) << c.granularity.rawValue().toStdString() << " " << end.toLocalDateTime().toString().toStdString();
    }
    // The March interval is one hour short of 31 days.
    const auto [marchStart, marchEnd] = period(ReportGranularity::month, at(2026, 3, 10)).interval();
    // That is 2674800 seconds. Adding 31 times 24 hours to the start would end at 1:00 on 1 April
    // instead of midnight.
    EXPECT_EQ(marchEnd.secondsSinceReference() - marchStart.secondsSinceReference(), 31 * 86400 - 3600);
}

TEST(ReportPeriodTest, CustomRangeCoversWholeDaysInEitherOrder)
{
    // The start, 10 March, lies after the end, 2 March. The range is put in order and widened to
    // whole days, so it ends at midnight on 11 March while the label names 10 March, the last day
    // included.
    ReportPeriod custom { ReportGranularity::custom, at(2026, 1, 1), at(2026, 3, 10, 18), at(2026, 3, 2, 7) };
    EXPECT_EQ(custom.interval(), std::make_pair(at(2026, 3, 2, 0), at(2026, 3, 11, 0)));
    EXPECT_EQ(custom.label(QStringLiteral("de_DE")), QStringLiteral("02.03.2026 \u2013 10.03.2026"));

    // 29 March has only 23 hours, so the end must come from the calendar: 24 hours after its
    // midnight is already 1:00 on 30 March.
    ReportPeriod oneDay { ReportGranularity::custom, at(2026, 1, 1), at(2026, 3, 29, 9), at(2026, 3, 29, 20) };
    const auto [start, end] = oneDay.interval();
    EXPECT_EQ(start, at(2026, 3, 29, 0));
    EXPECT_EQ(end, at(2026, 3, 30, 0));
    EXPECT_EQ(oneDay.label(QStringLiteral("de_DE")), QStringLiteral("29.03.2026 \u2013 29.03.2026"));
    // A custom range has no neighbour to step to, so a shift returns it unchanged and moving
    // forward is refused, however near the date.
    EXPECT_EQ(oneDay.shifted(3), oneDay);
    EXPECT_EQ(oneDay.shifted(-1), oneDay);
    EXPECT_FALSE(oneDay.canMoveForward(at(2026, 3, 1)));
}

TEST(ReportPeriodTest, LabelsOfMonthQuarterAndYear)
{
    EXPECT_EQ(period(ReportGranularity::month, at(2026, 3, 15)).label(QStringLiteral("de_DE")), QStringLiteral("März 2026"));
    EXPECT_EQ(period(ReportGranularity::month, at(2026, 3, 15)).label(QStringLiteral("en_US")), QStringLiteral("March 2026"));
    EXPECT_EQ(period(ReportGranularity::quarter, at(2026, 5, 15)).label(QStringLiteral("de_DE")), QStringLiteral("Q2 2026"));
    // No grouping in a year, whatever the locale.
    EXPECT_EQ(period(ReportGranularity::year, at(2026, 5, 15)).label(QStringLiteral("de_DE")), QStringLiteral("2026"));
    // Five digits would show a separator, as in 12,026, if the year were formatted as an ordinary
    // number.
    EXPECT_EQ(period(ReportGranularity::year, at(12026, 5, 15)).label(QStringLiteral("en_US")), QStringLiteral("12026"));
}

TEST(ReportPeriodTest, SteppingMovesTheAnchorToThePeriodStart)
{
    const ReportPeriod may = period(ReportGranularity::quarter, at(2026, 5, 15));
    // The step starts from the quarter's first day: 15 May goes to 1 April, and one quarter back
    // is 1 January.
    EXPECT_EQ(may.shifted(-1).anchor, at(2026, 1, 1, 0));
    const ReportPeriod november = period(ReportGranularity::quarter, at(2026, 11, 20));
    const ReportPeriod next = november.shifted(1);
    EXPECT_EQ(next.anchor, at(2027, 1, 1, 0));
    EXPECT_EQ(next.interval(), std::make_pair(at(2027, 1, 1, 0), at(2027, 4, 1, 0)));
    // Going to the month's start first keeps 31 January from running past the short February.
    EXPECT_EQ(period(ReportGranularity::month, at(2026, 1, 31)).shifted(1).interval().first, at(2026, 2, 1, 0));
    EXPECT_EQ(period(ReportGranularity::year, at(2026, 6, 1)).shifted(-2).anchor, at(2024, 1, 1, 0));
    // The custom ends are kept through a move.
    EXPECT_EQ(may.shifted(2).customStart, may.customStart);
}

TEST(ReportPeriodTest, ForwardMovesStopFiveYearsAhead)
{
    const Date now = at(2026, 3, 10);
    // The next period's start decides: from 2030 it is 1 January 2031, within five years of 10
    // March 2026, while from 2031 it would be 2032. By month, March 2031 can still be reached and
    // April 2031 cannot.
    EXPECT_TRUE(period(ReportGranularity::year, at(2030, 6, 1)).canMoveForward(now));
    EXPECT_FALSE(period(ReportGranularity::year, at(2031, 6, 1)).canMoveForward(now));
    EXPECT_TRUE(period(ReportGranularity::month, at(2031, 2, 1)).canMoveForward(now));
    EXPECT_FALSE(period(ReportGranularity::month, at(2031, 3, 1)).canMoveForward(now));
    // The limit applies ahead only; a period far in the past can always move forward.
    EXPECT_TRUE(period(ReportGranularity::month, at(1990, 3, 1)).canMoveForward(now));
}

TEST(ReportPeriodTest, SwitchingGranularityKeepsWhatWasShown)
{
    const Date now = at(2026, 6, 10);
    const ReportPeriod quarter = period(ReportGranularity::quarter, at(2026, 2, 14));
    const ReportPeriod custom = quarter.switchedTo(ReportGranularity::custom, now);
    EXPECT_EQ(custom.granularity, ReportGranularity::custom);
    // The custom range takes over the first quarter, shown for 14 February. Since custom ranges
    // include the whole day of their end, the stored end has to lie on 31 March for the range to
    // stop at 1 April.
    EXPECT_EQ(custom.interval(), std::make_pair(at(2026, 1, 1, 0), at(2026, 4, 1, 0)));
    EXPECT_EQ(custom.anchor, at(2026, 1, 1, 0));

    // A custom range ending in the future anchors the new period today; one in the past at its end.
    ReportPeriod future = custom;
    future.customEnd = at(2026, 9, 1);
    EXPECT_EQ(future.switchedTo(ReportGranularity::month, now).anchor, now);
    // The range ended before 10 June, so the month shown is March, its last month, and not the
    // current one.
    EXPECT_EQ(custom.switchedTo(ReportGranularity::month, now).anchor, custom.customEnd);

    // Between month, quarter and year the anchor stays.
    EXPECT_EQ(quarter.switchedTo(ReportGranularity::year, now).anchor, quarter.anchor);
    EXPECT_EQ(quarter.switchedTo(ReportGranularity::quarter, now), quarter);
}

TEST(QuarterIntervalTest, OffsetsCrossYearBoundaries)
{
    // One quarter before the first has to borrow a year, giving October to December 2025; four
    // quarters ahead is the same quarter of 2027.
    EXPECT_EQ(quarterInterval(at(2026, 2, 10), -1), std::make_pair(at(2025, 10, 1, 0), at(2026, 1, 1, 0)));
    EXPECT_EQ(quarterInterval(at(2026, 2, 10), 4), std::make_pair(at(2027, 1, 1, 0), at(2027, 4, 1, 0)));
    EXPECT_EQ(quarterInterval(at(2026, 3, 31, 23, 59), 0), std::make_pair(at(2026, 1, 1, 0), at(2026, 4, 1, 0)));
    // From 15 January 2026 the last quarter is the same range as the offset of -1 above.
    EXPECT_EQ(ExpensePeriod(ExpensePeriod::lastQuarter).dateInterval(at(2026, 1, 15)),
        std::make_optional(std::make_pair(at(2025, 10, 1, 0), at(2026, 1, 1, 0))));
}

} // namespace
