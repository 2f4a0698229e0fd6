// The dashboard's figures: income by payment date in month, year and chart, the net share of open
// receivables, expenses on the payment basis with the now-limit, unconverted expenses, no negative zero.
#include "ReportsTestSupport.h"
#include "DashboardOracle.h"

#include "reports/DashboardMetrics.h"

namespace {

// Builds invoices, payments and expenses for a fixed clock and checks the dashboard figures
// computed from them. Most tests go through compute(), which fetches invoices with the predicates
// of DashboardMetrics but hands over expenses straight from m_expenses, so an expense has to be
// made with addExpense() to count. Tests about what the computation itself leaves out fill the
// inputs by hand instead. Since m_now and m_expenses are read at the moment of the call, a test
// changes them first and computes afterwards. Amounts are mostly compared in whole cents, so
// floating-point remainders do not matter.
class DashboardMetricsTest : public ReportsTest
{
protected:
    // The two invoice lists come from separate predicates, so an invoice missed by its predicate
    // is missing from the figure even if the computation would count it. That makes the predicates
    // part of what these tests check.
    DashboardMetrics compute(bool net = false)
    {
        DashboardMetrics::Inputs inputs;
        inputs.paidInvoices = fetch(DashboardMetrics::paidInvoicesPredicate());
        inputs.outstandingInvoices = fetch(DashboardMetrics::outstandingInvoicesPredicate());
        // A fixed count that no record stands behind; it has to come out unchanged as
        // openQuoteCount.
        inputs.openQuoteCount = 3;
        // Handed over unfiltered, trashed and future-dated expenses included, so leaving those out
        // is up to the computation.
        inputs.expenses = m_expenses;
        inputs.net = net;
        inputs.now = m_now;
        return DashboardOracle::compute(inputs);
    }

    QList<Invoice*> fetch(const Predicate& predicate)
    {
        FetchRequest request(Invoice::entityDescription());
        request.where(predicate);
        const Result<QList<ManagedObject*>> objects = view().fetch(request);
        QList<Invoice*> invoices;
        // A failed fetch ends in an empty list, so it shows up as missing income in the
        // expectations and not as an error of its own.
        if (objects.ok()) {
            for (ManagedObject* object : objects.value())
                invoices.append(ManagedObject::as<Invoice>(object));
        }
        return invoices;
    }

    // Records the expense in m_expenses as well as creating it. The list holds the pointer, so a
    // due date, currency or document kind set on the returned expense afterwards still counts in
    // the next compute().
    Expense* addExpense(double gross, const Date& invoiceDate, std::optional<Date> paidDate = std::nullopt)
    {
        Expense* e = expense(gross, invoiceDate, paidDate);
        m_expenses.append(e);
        return e;
    }

    // With this date the six chart months run from October 2025 (index 0) to March 2026 (index 5).
    Date m_now = at(2026, 3, 18, 10);
    QList<Expense*> m_expenses;
};

TEST_F(DashboardMetricsTest, PaymentsCountInTheirMonthYearAndChartMonth)
{
    // 100 net at 19 % is 119 gross, paid as 50 in February and 69 in March. The month therefore
    // shows 69 and the year 119, while the 100 received on 30 December appears only in the chart,
    // at index 2.
    Invoice* document = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 2, 1));
    pay(document, 50, at(2026, 2, 20));
    pay(document, 69, at(2026, 3, 2));
    Invoice* lastYear = invoice(100, 0, QStringLiteral("paid"), at(2025, 12, 1));
    pay(lastYear, 100, at(2025, 12, 30));

    const DashboardMetrics metrics = compute();
    EXPECT_EQ(cents(metrics.revenueThisMonth), 6900);
    EXPECT_EQ(cents(metrics.revenueThisYear), 11900);
    EXPECT_EQ(metrics.openQuoteCount, 3);
    ASSERT_EQ(metrics.months.size(), 6);
    EXPECT_EQ(metrics.months.first().start, at(2025, 10, 1, 0));
    EXPECT_EQ(metrics.months.last().start, at(2026, 3, 1, 0));
    // Collected into a list so that one comparison covers the order of the months as well as their
    // amounts.
    QList<qint64> income;
    for (const IncomeExpensePoint& point : metrics.months)
        income.append(cents(point.income));
    EXPECT_EQ(income, (QList<qint64> { 0, 0, 10000, 0, 5000, 6900 }));

    const DashboardMetrics net = compute(true);
    // The 119 received this year at 19 % holds 119 / 1.19 = 100 net.
    EXPECT_EQ(cents(net.revenueThisYear), 10000);
}

TEST_F(DashboardMetricsTest, DraftsTrashAndCorrectionsBringNoIncome)
{
    Invoice* draft = invoice(100, 0, QStringLiteral("draft"), at(2026, 3, 1));
    pay(draft, 100, at(2026, 3, 2));
    Invoice* trashed = invoice(100, 0, QStringLiteral("paid"), at(2026, 3, 1));
    pay(trashed, 100, at(2026, 3, 2));
    trashed->setTrashedAt(at(2026, 3, 3));
    Invoice* correction = invoice(100, 0, QStringLiteral("paid"), at(2026, 3, 1), QStringLiteral("correction"));
    pay(correction, 100, at(2026, 3, 2));
    // The inputs are filled by hand because the predicate behind compute() could drop these three
    // beforehand. Here the computation itself has to turn them away, although each has a payment
    // of 100 in the current month.
    DashboardMetrics::Inputs inputs;
    inputs.paidInvoices = { draft, trashed, correction };
    inputs.now = m_now;
    const DashboardMetrics metrics = DashboardOracle::compute(inputs);
    EXPECT_EQ(metrics.revenueThisMonth, 0);
    EXPECT_EQ(metrics.revenueThisYear, 0);
}

TEST_F(DashboardMetricsTest, RefundCountsInTheMonthOfItsOwnDate)
{
    Invoice* original = invoice(100, 0, QStringLiteral("paid"), at(2026, 1, 5));
    pay(original, 100, at(2026, 1, 6));
    // The credit note has no payment row. Its 40 counts as negative income on 5 March, after the
    // original's receipt in January, so the month shows -40 and the year 100 - 40 = 60.
    Invoice* credit = invoice(-40, 0, QStringLiteral("sent"), at(2026, 3, 5), QStringLiteral("creditNote"));
    credit->setOriginalInvoiceID(original->id());
    const DashboardMetrics metrics = compute();
    EXPECT_EQ(cents(metrics.revenueThisMonth), -4000);
    EXPECT_EQ(cents(metrics.revenueThisYear), 6000);
}

TEST_F(DashboardMetricsTest, OpenReceivablesInNetModeTakeTheNetShareOfTheOpenPart)
{
    struct Case
    {
        const char* name;
        double paid;
        qint64 grossCents;
        qint64 netCents;
    };
    // The net figure is the open gross amount divided by 1.19. In the third case 119 - 39.67
    // leaves 79.33 open, and 79.33 / 1.19 = 66.66 after rounding to cents.
    const QList<Case> cases = {
        { "open", 0, 11900, 10000 },
        { "half paid", 59.5, 5950, 5000 },
        { "third paid", 39.67, 7933, 6666 },
        { "settled", 119, 0, 0 },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 1));
        // The open case gets no payment row at all, rather than a row of zero.
        if (c.paid > 0)
            pay(document, c.paid, at(2026, 3, 5));
        DashboardMetrics::Inputs inputs;
        // Only this case's invoice goes in; with compute() the invoices of earlier cases could add
        // to the sum.
        inputs.outstandingInvoices = { document };
        inputs.now = m_now;
        EXPECT_EQ(cents(DashboardOracle::compute(inputs).outstandingReceivables), c.grossCents) << c.name;
        inputs.net = true;
        EXPECT_EQ(cents(DashboardOracle::compute(inputs).outstandingReceivables), c.netCents) << c.name;
    }
}

TEST_F(DashboardMetricsTest, ChartMonthsChangeAtTheFirstMomentOfAMonth)
{
    // Paid at the first moment of a month and a second before it, on both sides of the October
    // clock change.
    struct Case
    {
        Date paid;
        int month;
    };
    // The second value is the index in the chart, 0 for October 2025. Each boundary at the start
    // of November and of January is tried from both sides, so a month start that is off by an hour
    // puts a payment in the neighbouring month.
    const Case cases[] = {
        { at(2025, 10, 1, 0), 0 },
        { at(2025, 11, 1, 0).addingSeconds(-1), 0 },
        { at(2025, 11, 1, 0), 1 },
        { at(2026, 1, 1, 0).addingSeconds(-1), 2 },
        { at(2026, 1, 1, 0), 3 },
        { at(2026, 2, 28, 23, 59).addingSeconds(59), 4 },
        { at(2026, 3, 1, 0), 5 },
        { at(2026, 3, 18, 9), 5 },
    };
    for (const Case& c : cases) {
        // Takes the previous case's expense out of the inputs; otherwise its 100 would still stand
        // in its own month.
        m_expenses.clear();
        // The invoice date lies in September, before the chart begins, so an expense counted by
        // invoice date instead of payment date would appear in no month.
        addExpense(100, at(2025, 9, 1), c.paid);
        const DashboardMetrics metrics = compute();
        ASSERT_EQ(metrics.months.size(), 6);
        // All six months are checked, so an amount counted twice or in a second month fails too.
        for (int month = 0; month < 6; ++month)
            EXPECT_EQ(cents(metrics.months[month].expenses), month == c.month ? 10000 : 0)
                << c.paid.toLocalDateTime().toString(Qt::ISODate).toStdString() << " month " << month;
    }
}

TEST_F(DashboardMetricsTest, ExpensesCountOnThePaymentBasisUpToToday)
{
    // 119 paid in March is the month's figure, and with the 238 paid in February the year comes to
    // 357. The second expense was invoiced in January, yet the chart shows it in February.
    addExpense(119, at(2026, 3, 1), at(2026, 3, 10));
    addExpense(238, at(2026, 1, 10), at(2026, 2, 1));
    // Paid tomorrow: in no figure yet.
    addExpense(1000, at(2026, 3, 1), at(2026, 3, 19, 8));
    Expense* open = addExpense(50, at(2026, 2, 1));
    open->setDueDate(at(2026, 3, 1));
    Expense* notDue = addExpense(25, at(2026, 3, 1));
    notDue->setDueDate(at(2026, 4, 1));
    // Unpaid and past its due date, but a credit note: it takes 10 off the payables, 50 + 25 - 10
    // = 65, and is not counted as overdue. The one overdue expense is the 50 due on 1 March.
    Expense* credit = addExpense(10, at(2026, 3, 1));
    credit->setDocumentKindRaw(QStringLiteral("creditNote"));
    credit->setDueDate(at(2026, 2, 1));

    const DashboardMetrics metrics = compute();
    EXPECT_TRUE(metrics.hasExpenses);
    EXPECT_EQ(cents(metrics.expensesThisMonth), 11900);
    EXPECT_EQ(cents(metrics.expensesThisYear), 35700);
    EXPECT_EQ(cents(metrics.openPayables), 6500);
    EXPECT_EQ(metrics.overduePayableCount, 1);
    EXPECT_EQ(cents(metrics.months[4].expenses), 23800);
    EXPECT_EQ(cents(metrics.months[5].expenses), 11900);

    // The credit note lowers what is owed but is no open expense to pay.
    const QList<Expense*> listed = DashboardMetrics::openExpenses(m_expenses);
    EXPECT_EQ(listed, (QList<Expense*> { open, notDue }));
}

TEST_F(DashboardMetricsTest, UnconvertedExpensesAreCountedButNotSummed)
{
    Expense* dollars = addExpense(100, at(2026, 3, 1));
    dollars->setCurrencyCode(QStringLiteral("USD"));
    // Falls in both the month and the year but counts once. With the open dollar expense, which
    // belongs to the payables, that makes 2.
    Expense* paidDollars = addExpense(100, at(2026, 3, 1), at(2026, 3, 2));
    paidDollars->setCurrencyCode(QStringLiteral("USD"));
    // Paid years ago: outside all three scopes, so not counted.
    Expense* oldDollars = addExpense(100, at(2020, 3, 1), at(2020, 3, 2));
    oldDollars->setCurrencyCode(QStringLiteral("USD"));

    const DashboardMetrics metrics = compute();
    EXPECT_EQ(metrics.unconvertedExpenseCount, 2);
    EXPECT_EQ(metrics.openPayables, 0);
    EXPECT_EQ(metrics.expensesThisMonth, 0);
    EXPECT_EQ(metrics.expensesThisYear, 0);
}

TEST_F(DashboardMetricsTest, SumsThatCancelOutShowZeroNotNegativeZero)
{
    Expense* plus = addExpense(10, at(2026, 3, 1));
    Expense* minus = addExpense(10, at(2026, 3, 1));
    minus->setDocumentKindRaw(QStringLiteral("creditNote"));
    Q_UNUSED(plus);
    const DashboardMetrics metrics = compute();
    EXPECT_EQ(metrics.openPayables, 0);
    // The comparison above cannot tell the two zeros apart, since -0.0 == 0.0 holds; only the sign
    // bit shows the difference.
    EXPECT_FALSE(std::signbit(metrics.openPayables));
}

TEST_F(DashboardMetricsTest, WithoutExpensesEveryExpenseFigureIsZeroAndSixMonthsRemain)
{
    // The list is not empty here: it holds an expense paid this month that is in the trash.
    // hasExpenses therefore has to look at the records that count, not at the length of the list.
    Expense* trashed = addExpense(10, at(2026, 3, 1), at(2026, 3, 2));
    trashed->setTrashedAt(at(2026, 3, 3));
    const DashboardMetrics metrics = compute();
    EXPECT_FALSE(metrics.hasExpenses);
    EXPECT_EQ(metrics.expensesThisYear, 0);
    EXPECT_EQ(metrics.openPayables, 0);
    EXPECT_EQ(metrics.months.size(), 6);
}

TEST_F(DashboardMetricsTest, InJanuaryMonthAndYearAgreeUnlessLaterPaymentsExist)
{
    m_now = at(2026, 1, 15);
    Invoice* document = invoice(100, 0, QStringLiteral("paid"), at(2026, 1, 2));
    pay(document, 30, at(2026, 1, 3));
    DashboardMetrics metrics = compute();
    EXPECT_EQ(metrics.revenueThisMonth, metrics.revenueThisYear);
    // This payment lies after m_now. Income has no now-limit as expenses do, so the year rises to
    // 100 while January stays at 30.
    pay(document, 70, at(2026, 2, 3));
    metrics = compute();
    EXPECT_EQ(cents(metrics.revenueThisMonth), 3000);
    EXPECT_EQ(cents(metrics.revenueThisYear), 10000);
}

TEST_F(DashboardMetricsTest, OpenExpensesByDueDateThenInvoiceDateThenId)
{
    // The oldest invoice date of all, yet last in the result: an expense without a due date comes
    // after those that have one.
    Expense* noDue = addExpense(10, at(2026, 1, 1));
    Expense* dueLate = addExpense(10, at(2026, 1, 1));
    dueLate->setDueDate(at(2026, 4, 1));
    Expense* dueEarly = addExpense(10, at(2026, 2, 1));
    dueEarly->setDueDate(at(2026, 3, 1));
    // Shares its due date with dueEarly, so the earlier invoice date, 15 January against 1
    // February, puts it first.
    Expense* dueEarlyOlder = addExpense(10, at(2026, 1, 15));
    dueEarlyOlder->setDueDate(at(2026, 3, 1));
    Expense* paid = addExpense(10, at(2026, 1, 1), at(2026, 1, 2));
    Q_UNUSED(paid);
    EXPECT_EQ(DashboardMetrics::openExpenses(m_expenses), (QList<Expense*> { dueEarlyOlder, dueEarly, dueLate, noDue }));
}

} // namespace

namespace {

TEST_F(DashboardMetricsTest, OldInvoicesCountByTheDatesOfTheirPaymentsAndPaidMarks)
{
    // All three invoices date from 2019, so a predicate that narrowed by invoice date would lose
    // them. The month gets the 30 paid in March and the whole 50 of the marked invoice, 80
    // together; the 70 received in 2019 stays out.
    Invoice* old = invoice(100, 0, QStringLiteral("sent"), at(2019, 5, 1));
    pay(old, 30, at(2026, 3, 4));
    // Marked paid by an older version: no rows, a paid date this month.
    Invoice* marked = invoice(50, 0, QStringLiteral("paid"), at(2019, 6, 1));
    marked->setPaidDate(at(2026, 3, 5));
    Invoice* paidLongAgo = invoice(70, 0, QStringLiteral("paid"), at(2019, 7, 1));
    pay(paidLongAgo, 70, at(2019, 7, 20));
    const DashboardMetrics metrics = compute();
    EXPECT_EQ(cents(metrics.revenueThisMonth), 8000);
    EXPECT_EQ(cents(metrics.revenueThisYear), 8000);
}

} // namespace

namespace {

TEST_F(DashboardMetricsTest, AnOldCreditNoteRefundsAtTheDateOfTheReceiptItGivesBack)
{
    // The credit note is older than the chart; the money it gives back came in this February.
    Invoice* original = invoice(100, 0, QStringLiteral("sent"), at(2025, 4, 1));
    pay(original, 100, at(2026, 2, 10));
    // Dated before the receipt, unlike in the refund test above, so its own date does not decide.
    // February shows 100 - 40 = 60; booked in May 2025, the refund would leave 100 there.
    Invoice* credit = invoice(-40, 0, QStringLiteral("sent"), at(2025, 5, 1), QStringLiteral("creditNote"));
    credit->setOriginalInvoiceID(original->id());
    const DashboardMetrics metrics = compute();
    EXPECT_EQ(cents(metrics.revenueThisYear), 6000);
    EXPECT_EQ(cents(metrics.months[4].income), 6000);
}

} // namespace
