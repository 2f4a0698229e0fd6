// The report of a period: what counts, in which order, with which totals, categories and months.
// Expected sums were worked out with Python's decimal module (ROUND_HALF_UP on cents).
#include "ReportsTestSupport.h"

#include "reports/FinancialReport.h"
#include "reports/RevenueChartLabels.h"

namespace {

// The end is exclusive: a record dated exactly at it belongs to the next period, so a whole month
// runs from midnight on its first day to midnight on the first of the next. The default today lies
// in June 2026, after the periods asked for here; a test in which today decides what counts passes
// its own.
AccountingScope range(const Date& start, const Date& end, ReportDateBasis basis, const Date& now = at(2026, 6, 15))
{
    return AccountingScope::make(start, end, basis, now);
}

class FinancialReportBuildTest : public ReportsTest
{
protected:
    // Both fetches take all records, with no predicate and no sort order, so choosing the period
    // and ordering the lists is left to the report. The tests build without saving first, which
    // means the fetches must see records that so far exist only in the context.
    FinancialReport build(const AccountingScope& scope, CompanyCountry country = CompanyCountry::germany)
    {
        return FinancialReport::build(view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value(), view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(), scope,
            QStringLiteral("EUR"), country);
    }

    // A missing key and a key without text stay two different inputs. The review date keeps the
    // expense out of the count of those to review. The method needs this-> because the local
    // variable of the same name already hides it in its own initialiser.
    Expense* categorised(double gross, const Date& date, std::optional<QString> key)
    {
        Expense* expense = this->expense(gross, date);
        expense->setCategoryKey(std::move(key));
        expense->setReviewedAt(date);
        return expense;
    }
};

TEST_F(FinancialReportBuildTest, OneMonthGivesNoMonthsButAllTotals)
{
    invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 10));
    expense(119, at(2026, 3, 12));
    // A custom range inside one month too.
    for (const AccountingScope& scope : { range(at(2026, 3, 1, 0), at(2026, 4, 1, 0), ReportDateBasis::document),
             range(at(2026, 3, 5, 0), at(2026, 3, 20, 0), ReportDateBasis::document) }) {
        const FinancialReport report = build(scope);
        // Months appear only when the range touches more than one calendar month; the totals below
        // are filled in either case.
        EXPECT_TRUE(report.months.isEmpty());
        EXPECT_EQ(cents(report.incomeGross), 11900);
        EXPECT_EQ(cents(report.incomeNet), 10000);
        EXPECT_EQ(cents(report.expenseTotals.gross), 11900);
        // The one entry is the expense, which was given no review date; the invoice adds nothing
        // to this count.
        EXPECT_EQ(report.toReviewCount, 1);
    }
}

TEST_F(FinancialReportBuildTest, IncomeIsRoundedOnceAtTheEndAndMonthsHoldTheirShare)
{
    // Three invoices of 0.004 € gross each: Decimal('0.012') rounds to 0.01, each alone to 0.00.
    for (int day : { 3, 4, 20 }) {
        // Days 3 and 4 fall in January, day 20 in February, so the range from 15 January on leaves
        // out both January invoices.
        Invoice* document = invoice(0.004, 0, QStringLiteral("sent"), at(2026, day == 20 ? 2 : 1, day));
        document->setGrossTotal(0.004);
        document->setNetTotal(0.004);
    }
    const FinancialReport report = build(range(at(2026, 1, 15, 0), at(2026, 3, 1, 0), ReportDateBasis::document));
    // The range starts mid-January: January's bucket starts before it and holds only what lies inside.
    ASSERT_EQ(report.months.size(), 2);
    EXPECT_EQ(report.months[0].start, at(2026, 1, 1, 0));
    EXPECT_EQ(report.invoices.size(), 1);
    EXPECT_EQ(cents(report.months[0].incomeGross), 0);

    const FinancialReport all = build(range(at(2026, 1, 1, 0), at(2026, 3, 1, 0), ReportDateBasis::document));
    // The sum is rounded, not its parts: 0.004 + 0.004 + 0.004 = 0.012 gives 1 cent. The months
    // follow the same rule, January with 0.008 giving 1 cent and February with 0.004 giving 0.
    // Rounding each invoice first would give 0 everywhere.
    EXPECT_EQ(cents(all.incomeGross), 1);
    EXPECT_EQ(cents(all.incomeNet), 1);
    EXPECT_EQ(cents(all.months[0].incomeGross), 1);
    EXPECT_EQ(cents(all.months[1].incomeGross), 0);
}

TEST_F(FinancialReportBuildTest, EntriesAtTheEdgesOfAMonthStayInThatMonthAcrossTheClockChange)
{
    // Amounts that are powers of two: a sum shows which entries landed in a month.
    struct Case
    {
        Date date;
        double amount;
    };
    const QList<Case> cases {
        { at(2025, 12, 31, 23, 59), 512 }, // before the quarter
        { at(2026, 1, 1, 0), 1 },
        { at(2026, 1, 31, 23, 59), 2 },
        { at(2026, 2, 1, 0), 4 },
        { at(2026, 2, 28, 23, 59), 8 },
        { at(2026, 3, 1, 0), 16 },
        { at(2026, 3, 29, 1, 59), 32 }, // the last minute of winter time
        { at(2026, 3, 29, 3, 0), 64 }, // the first of summer time
        { at(2026, 3, 31, 23, 59), 128 },
        { at(2026, 4, 1, 0), 256 }, // after the quarter
    };
    for (const Case& entry : cases) {
        // Document and payment share one date, so the entry has a single month it can land in.
        pay(invoice(entry.amount, 0, QStringLiteral("paid"), entry.date), entry.amount, entry.date);
        Expense* cost = expense(entry.amount, entry.date, entry.date);
        cost->setReviewedAt(entry.date);
    }
    // Today is later than the last entry, so none is dropped as paid in the future; the 256 of 1
    // April is kept out by the end of the range alone.
    const FinancialReport report
        = build(range(at(2026, 1, 1, 0), at(2026, 4, 1, 0), ReportDateBasis::payment, at(2026, 4, 15)));

    ASSERT_EQ(report.months.size(), 3);
    // January 1 + 2 = 3, February 4 + 8 = 12, March 16 + 32 + 64 + 128 = 240, in cents. An entry
    // in the wrong month changes two of the sums, and the difference names it.
    const QList<qint64> expected { 300, 1200, 24000 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.months[i].start, at(2026, i + 1, 1, 0)) << i;
        EXPECT_EQ(cents(report.months[i].incomeGross), expected[i]) << i;
        EXPECT_EQ(cents(report.months[i].expenseGross), expected[i]) << i;
    }
    EXPECT_EQ(cents(report.incomeGross), 25500);
    EXPECT_EQ(cents(report.expenseTotals.gross), 25500);

    // The chart names each bar group by the month its amounts belong to.
    QList<Date> starts;
    for (const FinancialReport::MonthTotals& month : report.months)
        starts.append(month.start);
    EXPECT_EQ(RevenueChartLabels::monthLabels(starts, QStringLiteral("de_DE")),
        (QStringList { QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär") }));
    // March starts in winter time and ends in summer time. A start even an hour too early would
    // lie in February and carry that month's name.
    EXPECT_EQ(RevenueChartLabels::monthTitle(report.months[2].start, QStringLiteral("de_DE")), QStringLiteral("März 2026"));
}

TEST_F(FinancialReportBuildTest, UnconvertedForeignExpenseIsListedButAddsNothing)
{
    Expense* local = categorised(119, at(2026, 1, 5), QStringLiteral("software"));
    Expense* foreign = categorised(50, at(2026, 2, 5), QStringLiteral("software"));
    foreign->setCurrencyCode(QStringLiteral("USD"));
    // Takes back the review date set by the helper, so the one expense to review is the foreign
    // one.
    foreign->setReviewedAt(std::nullopt);
    const FinancialReport report = build(range(at(2026, 1, 1, 0), at(2026, 3, 1, 0), ReportDateBasis::document));

    EXPECT_EQ(report.unconvertedCount, 1);
    EXPECT_EQ(report.toReviewCount, 1);
    // Newest first: the foreign expense of 5 February stands before the local one of 5 January,
    // although it has no amount in euros.
    EXPECT_EQ(report.expenses, (QList<Expense*> { foreign, local }));
    ASSERT_EQ(report.categories.size(), 1);
    EXPECT_EQ(report.categories[0].expenses, (QList<Expense*> { foreign, local }));
    EXPECT_EQ(cents(report.categories[0].amounts.gross), 11900);
    EXPECT_EQ(cents(report.expenseTotals.gross), 11900);
    EXPECT_EQ(cents(report.expenseTotals.netCost), 10000);
    // February still has its month, with nothing in it: the 50 dollars are not taken as 50 euros.
    EXPECT_EQ(cents(report.months[1].expenseGross), 0);
    EXPECT_EQ(cents(report.months[0].expenseNet), 10000);
}

TEST_F(FinancialReportBuildTest, CategoriesByGrossWithoutCategoryLastAndTitlesByNumberValue)
{
    categorised(10, at(2026, 1, 5), QStringLiteral("Projekt 10"));
    categorised(10, at(2026, 1, 6), QStringLiteral("Projekt 2"));
    categorised(500, at(2026, 1, 7), std::nullopt);
    categorised(20, at(2026, 1, 8), QStringLiteral("software"));
    categorised(1, at(2026, 1, 9), QString());
    const FinancialReport report = build(range(at(2026, 1, 1, 0), at(2026, 2, 1, 0), ReportDateBasis::document));

    QStringList keys;
    for (const FinancialReport::CategoryRow& row : report.categories)
        keys.append(row.key.value_or(QStringLiteral("<none>")));
    // Gross decides first, 20 before 10. The two of 10 are ordered by the number in their title, 2
    // before 10, where a plain text comparison would turn them round. The key without text keeps a
    // row of its own with its 1, and the expenses without a key come last despite their 500.
    EXPECT_EQ(keys, (QStringList { QStringLiteral("software"), QStringLiteral("Projekt 2"), QStringLiteral("Projekt 10"),
                        QString(), QStringLiteral("<none>") }));
    EXPECT_EQ(report.categories.last().displayName(), QStringLiteral("Ohne Kategorie"));
}

TEST_F(FinancialReportBuildTest, PaymentBasisCountsOnlyExpensesPaidByToday)
{
    struct Case
    {
        const char* name;
        std::optional<Date> paidDate;
        bool paid;
        bool counts;
    };
    const Date now = at(2026, 1, 20, 9);
    // The day decides, not the hour: at 9:00 on the 20th, a payment dated 23:00 the same day
    // counts, one at 8:00 the next day does not. An expense marked paid counts even with no
    // payment date.
    const QList<Case> cases {
        { "open", std::nullopt, false, false },
        { "paid later today", at(2026, 1, 20, 23), true, true },
        { "paid tomorrow", at(2026, 1, 21, 8), true, false },
        { "paid without a date", std::nullopt, true, true },
    };
    for (const Case& entry : cases) {
        Expense* subject = expense(119, at(2026, 1, 10), entry.paidDate, entry.paid);
        const FinancialReport payment
            = build(range(at(2026, 1, 1, 0), at(2026, 2, 1, 0), ReportDateBasis::payment, now));
        EXPECT_EQ(payment.expenses.contains(subject), entry.counts) << entry.name;
        const FinancialReport document
            = build(range(at(2026, 1, 1, 0), at(2026, 2, 1, 0), ReportDateBasis::document, now));
        // By document date the payment plays no part, so all four cases are listed.
        EXPECT_TRUE(document.expenses.contains(subject)) << entry.name;
        // Leaves the next case with only its own expense in the fetch.
        view().deleteObject(subject);
    }
}

TEST_F(FinancialReportBuildTest, AgriculturalFlatRateOnlyForAGermanCompany)
{
    Invoice* document = invoice(100, 0.078, QStringLiteral("sent"), at(2026, 1, 10));
    document->setTaxModeRaw(QStringLiteral("regular"));
    document->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    const AccountingScope january = range(at(2026, 1, 1, 0), at(2026, 2, 1, 0), ReportDateBasis::document);
    EXPECT_TRUE(build(january, CompanyCountry::germany).includesAgriculturalFlatRate);
    EXPECT_FALSE(build(january, CompanyCountry::switzerland).includesAgriculturalFlatRate);
    // Country and scheme stay as in the first check, so the tax mode alone switches the flag off.
    document->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    EXPECT_FALSE(build(january, CompanyCountry::germany).includesAgriculturalFlatRate);
}

TEST_F(FinancialReportBuildTest, ListsAreNewestFirstAndEmptyInputGivesZeros)
{
    Invoice* older = invoice(10, 0, QStringLiteral("sent"), at(2026, 1, 5));
    Invoice* newer = invoice(10, 0, QStringLiteral("paid"), at(2026, 1, 25));
    Invoice* sameDayEarlier = invoice(10, 0, QStringLiteral("sent"), at(2026, 1, 25));
    // Both invoices carry the same document date, so the creation date decides: the one created in
    // 2026 comes before the one created in 2025.
    sameDayEarlier->setCreatedAt(at(2025, 1, 1));
    newer->setCreatedAt(at(2026, 1, 1));
    const AccountingScope january = range(at(2026, 1, 1, 0), at(2026, 2, 1, 0), ReportDateBasis::document);
    EXPECT_EQ(build(january).invoices, (QList<Invoice*> { newer, sameDayEarlier, older }));

    const FinancialReport empty = FinancialReport::build({}, {}, january, QStringLiteral("EUR"), CompanyCountry::germany);
    // Equal to a default report as a whole, so the requested range and currency leave no trace in
    // an empty result.
    EXPECT_EQ(empty, FinancialReport {});
}

} // namespace
