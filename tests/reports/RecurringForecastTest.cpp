// The invoices recurring templates will still produce in a period: due dates on the anchor's grid,
// lead days, payment terms, the end day, drafts, the flat-rate net and the order of the list.
#include "ReportsTestSupport.h"

#include "reports/PlannedRecurringInvoice.h"

#include "model/RecurringLineItemTemplate.h"

namespace {

// Each test inserts monthly templates into a store, asks PlannedRecurringInvoice::forecast for one
// report interval and compares the dates, totals and ids that come back. recurring() also appends
// each template to m_templates, and forecast() hands over that whole list, so a test with several
// rounds has to clear it between them. The present moment is passed in as a fixed date, which
// keeps the results independent of the day the tests run.
class RecurringForecastTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        m_client = view().insert<Client>();
    }

    // The start date anchors the monthly grid, while the next date is where the forecast begins;
    // left out, it equals the start. With quantity 1 the price is the net of one occurrence, so
    // the defaults give 100 net and 119 gross.
    RecurringInvoice* recurring(const Date& start, std::optional<Date> next = std::nullopt, double rate = 0.19,
        double price = 100)
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setClient(m_client);
        recurring->setIntervalRaw(QStringLiteral("monthly"));
        recurring->setStartDate(start);
        recurring->setNextGenerationDate(next.value_or(start));
        recurring->setPaymentTermDays(14);
        recurring->setTaxModeRaw(QStringLiteral("regular"));
        RecurringLineItemTemplate line;
        line.id = QUuid::createUuid();
        line.position = 1;
        line.name = QStringLiteral("Wartung");
        line.quantity = 1;
        line.unitPrice = price;
        line.vatRate = rate;
        recurring->setLineItemTemplates({ line });
        m_templates.append(recurring);
        return recurring;
    }

    PlannedRecurringInvoice::Forecast forecast(const Date& start, const Date& end,
        ReportDateBasis basis = ReportDateBasis::document, const Date& now = at(2026, 1, 1, 0),
        const QList<Invoice*>& drafts = {})
    {
        return PlannedRecurringInvoice::forecast(
            m_templates, drafts, AccountingScope::make(start, end, basis, now), CompanyCountry::germany);
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // dates; the time of day is dropped.
    static QList<QDate> days(const PlannedRecurringInvoice::Forecast& forecast)
    {
        QList<QDate> days;
        for (const PlannedRecurringInvoice& item : forecast.items)
            days.append(item.date.localDay());
        return days;
    }

    Client* m_client = nullptr;
    // Clearing this list takes templates out of the next forecast only; their records stay in the
    // store.
    QList<RecurringInvoice*> m_templates;
};

// Each due date is counted from the anchor, not from the one before: stepping on from 28 February
// would give 28 March instead of 31 March. The two years cover a February of 28 and one of 29
// days.
TEST_F(RecurringForecastTest, MonthEndAnchorReturnsToTheMonthsEnd)
{
    for (int year : { 2026, 2028 }) {
        // Without this the open-ended template of 2026 would add its own occurrences to the round
        // for 2028.
        m_templates.clear();
        recurring(at(year, 1, 31));
        const auto result = forecast(at(year, 1, 1, 0), at(year, 6, 1, 0), ReportDateBasis::document, at(year, 1, 1, 0));
        EXPECT_EQ(days(result),
            (QList<QDate> { QDate(year, 1, 31), QDate(year, 2, QDate(year, 2, 1).daysInMonth()), QDate(year, 3, 31),
                QDate(year, 4, 30), QDate(year, 5, 31) }));
        // Decimal('100') * Decimal('1.19') per occurrence, five of them.
        EXPECT_EQ(cents(result.grossTotal), 59500);
        EXPECT_EQ(cents(result.netTotal), 50000);
        EXPECT_TRUE(result.hasUpcomingTemplates);
    }
}

TEST_F(RecurringForecastTest, DateOffTheGridComesFirstThenTheGrid)
{
    // 3 February is not on the grid of the 10th, yet it is taken as it stands; the following date
    // is the next 10th, not 3 March.
    recurring(at(2026, 1, 10), at(2026, 2, 3));
    EXPECT_EQ(days(forecast(at(2026, 2, 1, 0), at(2026, 4, 1, 0))),
        (QList<QDate> { QDate(2026, 2, 3), QDate(2026, 2, 10), QDate(2026, 3, 10) }));
}

TEST_F(RecurringForecastTest, PassedCreationDayGivesNow)
{
    RecurringInvoice* monthly = recurring(at(2026, 3, 20));
    monthly->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    // Ten days before 20 March is 10 March. The April occurrence, due on the 20th and created on
    // the 10th, lies past the interval either way, so one item remains.
    monthly->setLeadDays(10);
    // Creation day 10 March lies before now (15 March), the due date after it: booked now.
    const Date now = at(2026, 3, 15, 9);
    const auto result = forecast(at(2026, 3, 1, 0), at(2026, 4, 1, 0), ReportDateBasis::document, now);
    ASSERT_EQ(result.items.size(), 1);
    // Compares the full moment, 15 March at 9:00, not just the day.
    EXPECT_EQ(result.items[0].date, now);
    // Once the due date has passed too, the due date itself.
    const auto later = forecast(at(2026, 3, 1, 0), at(2026, 4, 1, 0), ReportDateBasis::document, at(2026, 3, 25));
    ASSERT_EQ(later.items.size(), 1);
    EXPECT_EQ(later.items[0].date, at(2026, 3, 20));
}

TEST_F(RecurringForecastTest, DueDateOnTheEndDayCountsTheNextDayDoesNot)
{
    RecurringInvoice* monthly = recurring(at(2026, 1, 15));
    // The due date carries 12:00 and the end 18:00 of the same day.
    monthly->setEndDate(at(2026, 3, 15, 18));
    EXPECT_EQ(days(forecast(at(2026, 1, 1, 0), at(2026, 6, 1, 0))),
        (QList<QDate> { QDate(2026, 1, 15), QDate(2026, 2, 15), QDate(2026, 3, 15) }));
    monthly->setEndDate(at(2026, 3, 14, 18));
    EXPECT_EQ(days(forecast(at(2026, 1, 1, 0), at(2026, 6, 1, 0))).size(), 2);
}

// The payment basis filters by the expected payment day, so a January due date can belong to
// February's report.
TEST_F(RecurringForecastTest, PaymentBasisDatesByTermAndKeepsTheFlagWithoutItems)
{
    recurring(at(2026, 1, 25));
    // Due 25 January, paid after 14 days: 8 February; due 25 February: 11 March, outside.
    const auto february = forecast(at(2026, 2, 1, 0), at(2026, 3, 1, 0), ReportDateBasis::payment);
    EXPECT_EQ(days(february), (QList<QDate> { QDate(2026, 2, 8) }));
    const auto december = forecast(at(2025, 12, 1, 0), at(2026, 1, 1, 0), ReportDateBasis::payment);
    EXPECT_TRUE(december.items.isEmpty());
    // The flag reports that templates go on, not that the interval holds items: the first payment
    // falls on 8 February, after this December, and the list is empty. Only without templates does
    // it turn false.
    EXPECT_TRUE(december.hasUpcomingTemplates);
    m_templates.clear();
    EXPECT_FALSE(forecast(at(2026, 2, 1, 0), at(2026, 3, 1, 0)).hasUpcomingTemplates);
}

TEST_F(RecurringForecastTest, FlatRateNetPerDueDateAndCategory)
{
    struct Case
    {
        double rate;
        Date due;
        qint64 netCents;
    };
    // Net plus the VAT the scheme keeps: 5.5 % stays, 19 % is capped at the average rate of the
    // due date (9.0 % in 2023, 7.8 % from 2025), a lower own rate stays.
    const QList<Case> cases {
        { 0.055, at(2025, 3, 1), 10550 },
        { 0.19, at(2023, 3, 1), 10900 },
        { 0.19, at(2025, 3, 1), 10780 },
        { 0.07, at(2025, 3, 1), 10700 },
    };
    for (const Case& entry : cases) {
        m_templates.clear();
        // Start and next date are both the due date, the first of a month, so the interval up to
        // the 28th holds exactly one occurrence. These dates lie before the default present
        // moment, and such an occurrence keeps its due date.
        RecurringInvoice* flat = recurring(entry.due, std::nullopt, entry.rate);
        flat->setFlatRateSchemeRaw(QStringLiteral("de.24"));
        const QDate day = entry.due.localDay();
        const auto result = forecast(at(day.year(), day.month(), 1, 0), at(day.year(), day.month(), 28, 0));
        ASSERT_EQ(result.items.size(), 1) << entry.rate;
        // The year is printed too because the 19 % rate occurs in two cases. For 2023, 100 plus
        // 9.0 % gives 109.00, or 10900 cents.
        EXPECT_EQ(cents(result.items[0].net), entry.netCents) << entry.rate << " " << day.year();
    }
}

TEST_F(RecurringForecastTest, DraftsListedBesideOccurrencesInDateThenIdOrder)
{
    RecurringInvoice* monthly = recurring(at(2026, 2, 10));
    // Draft and occurrence share 10 February at 12:00, so the id alone decides their order.
    Invoice* draft = invoice(50, 0.19, QStringLiteral("draft"), at(2026, 2, 10));
    draft->setRecurringInvoice(monthly);
    // Handed over with the draft but expected to be left out, since its status is not draft.
    Invoice* sent = invoice(50, 0.19, QStringLiteral("sent"), at(2026, 2, 11));
    sent->setRecurringInvoice(monthly);
    const auto result = forecast(at(2026, 2, 1, 0), at(2026, 3, 1, 0), ReportDateBasis::document, at(2026, 1, 1, 0),
        { draft, sent });
    ASSERT_EQ(result.items.size(), 2);
    EXPECT_LT(result.items[0].id, result.items[1].id);
    // Ids are random, so either item may come first; the position is looked up through draft()
    // instead of being assumed.
    EXPECT_EQ(result.items[result.items[0].draft() ? 0 : 1].id, draft->id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(cents(result.grossTotal), 11900 + 5950);
    const QString occurrence = result.items[result.items[0].draft() ? 1 : 0].id;
    // The id joins the template's id and the due date in unix seconds, here ending in
    // "-1770721200.0". Format 'f' with no decimals writes out all digits, where the default number
    // format would shorten them to an exponent.
    EXPECT_EQ(occurrence,
        monthly->id().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-")
            + QString::number(at(2026, 2, 10).unixSeconds(), 'f', 0) + QStringLiteral(".0"));
}

} // namespace
