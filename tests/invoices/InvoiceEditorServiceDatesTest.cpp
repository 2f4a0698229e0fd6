// Service dates in the editor, in Europe/Berlin: months across both changes of daylight saving time,
// merged day ranges and the day that decides the VAT rates.
#include "InvoiceEditorTestSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using InvoiceEditorTestSupport::localTime;

namespace {

// Reduces a point in time to the calendar day in local time, on which the expectations of these
// tests are built.
QDate dayOf(const Date& date)
{
    return date.localDay();
}

// Without an end the row is a single day, with start and end equal and the range mark off. Giving
// an end, even the same day, makes it a range.
ServiceDayDraft dayRow(const Date& start, std::optional<Date> end = std::nullopt)
{
    return { QUuid::createUuid(), start, end.value_or(start), end.has_value() };
}

// Pairs of days can be compared with == and leave out the time of day, which does not matter for
// merged ranges.
QList<std::pair<QDate, QDate>> daysOf(const QList<ServiceDays::Entry>& ranges)
{
    QList<std::pair<QDate, QDate>> days;
    for (const ServiceDays::Entry& range : ranges)
        days.append({ dayOf(range.start), dayOf(range.end) });
    return days;
}

} // namespace

// The expected values of the other tests hold for this time zone. If the process runs in another
// one, this test names the cause.
TEST(InvoiceEditorServiceDatesTest, RunsInBerlin)
{
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
}

// Covers the leap year rule (2000 has a 29 February, 1900 has none) and the two months in which a
// day has 23 or 25 hours.
TEST(InvoiceEditorServiceDatesTest, ServiceMonthRunsFromTheFirstToTheLastDay)
{
    struct Case
    {
        int year;
        int month;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        { 2024, 2, QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { 2023, 2, QDate(2023, 2, 1), QDate(2023, 2, 28) },
        { 2000, 2, QDate(2000, 2, 1), QDate(2000, 2, 29) },
        { 1900, 2, QDate(1900, 2, 1), QDate(1900, 2, 28) },
        // Both months in which the clocks change.
        { 2026, 3, QDate(2026, 3, 1), QDate(2026, 3, 31) },
        { 2026, 10, QDate(2026, 10, 1), QDate(2026, 10, 31) },
        { 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31) },
    };
    for (const Case& c : cases) {
        InvoiceEditorViewModel editor;
        editor.applyServiceMonth(c.year, c.month);
        EXPECT_EQ(dayOf(editor.servicePeriodStart()), c.first);
        EXPECT_EQ(dayOf(editor.servicePeriodEnd()), c.last);
        // The end must be found by calendar days and not by adding hours: 30 × 24 hours after 1
        // March 2026 is 31 March at 01:00, and after 1 October it is 30 October at 23:00.
        EXPECT_EQ(editor.servicePeriodStart().toLocalDateTime().time(), QTime(0, 0)) << c.year << "-" << c.month;
        EXPECT_EQ(editor.servicePeriodEnd().toLocalDateTime().time(), QTime(0, 0)) << c.year << "-" << c.month;
        EXPECT_TRUE(InvoiceEditorViewModel::isWholeMonth(editor.servicePeriodStart(), editor.servicePeriodEnd()));
    }

    InvoiceEditorViewModel editor;
    const Date start = editor.servicePeriodStart();
    // Months outside 1 to 12 are ignored. Month 13 must not roll over into January 2027, nor month
    // 0 into December 2025.
    editor.applyServiceMonth(2026, 13);
    editor.applyServiceMonth(2026, 0);
    EXPECT_EQ(editor.servicePeriodStart(), start);
}

TEST(InvoiceEditorServiceDatesTest, WholeMonthNeedsTheFirstAndTheLastDay)
{
    struct Case
    {
        Date start;
        Date end;
        bool whole;
    };
    // Times of day do not count, so 18:00 on the first to 01:00 on the last is still whole. 1
    // March to 30 April starts and ends on fitting days but spans two months, so it is not.
    const Case cases[] = {
        { localTime(2026, 3, 1, 0, 0), localTime(2026, 3, 31, 23, 59), true },
        { localTime(2026, 3, 1, 18, 0), localTime(2026, 3, 31, 1, 0), true },
        { localTime(2026, 3, 1), localTime(2026, 3, 30), false },
        { localTime(2026, 3, 2), localTime(2026, 3, 31), false },
        { localTime(2026, 3, 1), localTime(2026, 4, 30), false },
        { localTime(2026, 10, 1, 0, 30), localTime(2026, 10, 31, 23, 30), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoiceEditorViewModel::isWholeMonth(c.start, c.end), c.whole)
            << qPrintable(c.start.toLocalDateTime().toString(Qt::ISODate)) << " – "
            << qPrintable(c.end.toLocalDateTime().toString(Qt::ISODate));
}

TEST(InvoiceEditorServiceDatesTest, DayRowsMergeIntoSortedRanges)
{
    struct Case
    {
        const char* what;
        QList<ServiceDayDraft> rows;
        QList<std::pair<QDate, QDate>> ranges;
    };
    // Ranges merge when the next one starts on the following calendar day, so 3, 4, 5 and 6 to 8
    // May become one. In the spring case the first and last times lie 24.5 hours apart but touch
    // three days, so counting hours would go wrong.
    const Case cases[] = {
        { "consecutive days and a range",
            { dayRow(localTime(2026, 5, 3)), dayRow(localTime(2026, 5, 4)), dayRow(localTime(2026, 5, 5)),
                dayRow(localTime(2026, 5, 6), localTime(2026, 5, 8)) },
            { { QDate(2026, 5, 3), QDate(2026, 5, 8) } } },
        { "a gap", { dayRow(localTime(2026, 5, 5, 23, 30)), dayRow(localTime(2026, 5, 3, 0, 15)) },
            { { QDate(2026, 5, 3), QDate(2026, 5, 3) }, { QDate(2026, 5, 5), QDate(2026, 5, 5) } } },
        { "a range given backwards", { dayRow(localTime(2026, 5, 8), localTime(2026, 5, 6)) },
            { { QDate(2026, 5, 6), QDate(2026, 5, 8) } } },
        { "a single day ignores its end",
            { ServiceDayDraft { QUuid::createUuid(), localTime(2026, 5, 3), localTime(2026, 5, 20), false } },
            { { QDate(2026, 5, 3), QDate(2026, 5, 3) } } },
        { "across the spring change",
            { dayRow(localTime(2026, 3, 28, 23, 0)), dayRow(localTime(2026, 3, 29, 3, 0)),
                dayRow(localTime(2026, 3, 30, 0, 30)) },
            { { QDate(2026, 3, 28), QDate(2026, 3, 30) } } },
        { "across the autumn change",
            { dayRow(localTime(2026, 10, 24, 23, 30), localTime(2026, 10, 25, 2, 30)),
                dayRow(localTime(2026, 10, 26, 0, 0)) },
            { { QDate(2026, 10, 24), QDate(2026, 10, 26) } } },
        { "no rows", {}, {} },
    };
    for (const Case& c : cases) {
        InvoiceEditorViewModel editor;
        editor.setServiceDayDrafts(c.rows);
        EXPECT_EQ(daysOf(editor.serviceDayRanges()), c.ranges) << c.what;
    }
}

// The date is the latest day of the mode in force: the delivery date, the later period bound or
// the last of the service days. Without days or without a delivery date it falls back to the
// invoice date.
TEST(InvoiceEditorServiceDatesTest, TaxReferenceDateFollowsTheMode)
{
    InvoiceEditorViewModel editor;
    editor.setInvoiceDate(localTime(2026, 11, 2));
    // 03:30 on the day the clocks go back: the hour before it happens twice.
    editor.setDeliveryDate(localTime(2026, 10, 25, 3, 30));
    editor.setServicePeriodStart(localTime(2026, 3, 31));
    // 02:30 does not exist on this day, as the clocks go from 02:00 to 03:00. The end also lies
    // before the start on purpose.
    editor.setServicePeriodEnd(localTime(2026, 3, 29, 2, 30));
    // The later day comes first, so taking the last row instead of the latest day would give 4 May
    // and not 8 May.
    editor.setServiceDayDrafts({ dayRow(localTime(2026, 5, 8)), dayRow(localTime(2026, 5, 3), localTime(2026, 5, 4)) });

    EXPECT_EQ(editor.taxReferenceDate(), localTime(2026, 10, 25, 3, 30));
    editor.setDeliveryEntryMode(DeliveryEntryMode::period);
    // The later of the two bounds, even when the end lies before the start.
    EXPECT_EQ(editor.taxReferenceDate(), localTime(2026, 3, 31));
    editor.setDeliveryEntryMode(DeliveryEntryMode::days);
    EXPECT_EQ(dayOf(editor.taxReferenceDate()), QDate(2026, 5, 8));
    editor.setServiceDayDrafts({});
    EXPECT_EQ(editor.taxReferenceDate(), editor.invoiceDate());
    // The row is put back so that the next check proves the switch itself: there is a service day
    // again, and it must still be ignored.
    editor.setServiceDayDrafts({ dayRow(localTime(2026, 5, 3)) });
    editor.setHasDeliveryDate(false);
    EXPECT_EQ(editor.taxReferenceDate(), editor.invoiceDate());
}

// The modes share one set of fields, so switching must not clear what another mode has entered.
// Month mode is the one that rewrites the period.
TEST(InvoiceEditorServiceDatesTest, ModeSwitchesKeepTheOtherModesValues)
{
    InvoiceEditorViewModel editor;
    editor.setServicePeriodStart(localTime(2024, 2, 14, 9, 0));
    editor.setServicePeriodEnd(localTime(2024, 2, 20));

    // The month is taken from the start, 14 February 2024, and both bounds are stretched to its
    // first and last day, the 29th in that leap year.
    editor.setDeliveryEntryMode(DeliveryEntryMode::month);
    EXPECT_EQ(editor.deliveryEntryMode(), DeliveryEntryMode::month);
    EXPECT_EQ(dayOf(editor.servicePeriodStart()), QDate(2024, 2, 1));
    EXPECT_EQ(dayOf(editor.servicePeriodEnd()), QDate(2024, 2, 29));

    editor.setDeliveryEntryMode(DeliveryEntryMode::days);
    EXPECT_EQ(editor.deliveryEntryMode(), DeliveryEntryMode::days);
    // Entering days mode with an empty list adds one single-day row to begin with.
    ASSERT_EQ(editor.serviceDayDrafts().size(), 1);
    EXPECT_FALSE(editor.serviceDayDrafts().first().isRange);
    const QList<ServiceDayDraft> rows = editor.serviceDayDrafts();
    // The month flag stays while the days are shown; the period is still there.
    EXPECT_TRUE(editor.deliveryIsMonth());
    EXPECT_FALSE(editor.deliveryIsPeriod());

    editor.setDeliveryEntryMode(DeliveryEntryMode::date);
    EXPECT_EQ(editor.deliveryEntryMode(), DeliveryEntryMode::date);
    editor.setDeliveryEntryMode(DeliveryEntryMode::period);
    EXPECT_EQ(editor.deliveryEntryMode(), DeliveryEntryMode::period);
    // The period keeps the bounds that month mode set. The earlier end of 20 February does not
    // come back.
    EXPECT_EQ(dayOf(editor.servicePeriodEnd()), QDate(2024, 2, 29));
    editor.setDeliveryEntryMode(DeliveryEntryMode::days);
    // Coming back finds the list filled, so the same row is still there and no second one is
    // added.
    EXPECT_EQ(editor.serviceDayDrafts(), rows);
}
