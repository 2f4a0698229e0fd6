// What counts in a period: the half-open interval, both bases, corrections, refunds, the now-limit
// of expenses, month starts, planned invoices and the orders of report lists.
#include "ReportsTestSupport.h"

#include "reports/AccountingScope.h"
#include "reports/FinancialReport.h"
#include "reports/PlannedRecurringInvoice.h"

#include "payments/PaymentAllocation.h"
#include "payments/PaymentAllocationLookup.h"
#include "store/StringFolding.h"

namespace {

// Builds the half-open interval from the first moment of the month to the first moment of the next
// one. addMonths() carries December over into January of the following year. The default for now
// lies after the months the tests use, so the limit for paid expenses matters only where a test
// passes its own.
AccountingScope month(int year, int month, ReportDateBasis basis, const Date& now = at(2026, 6, 1))
{
    const Date start = at(year, month, 1, 0);
    const QDate next = QDate(year, month, 1).addMonths(1);
    return AccountingScope::make(start, at(next.year(), next.month(), 1, 0), basis, now);
}

class AccountingScopeTest : public ReportsTest
{ };

// The payment at 00:00 on 1 February sits exactly on the border of two periods. It has to count in
// one of them only, or sums over consecutive months would miss it or count it twice.
TEST_F(AccountingScopeTest, PaymentAtTheEndBelongsToTheNextPeriod)
{
    Invoice* document = invoice(100, 0);
    // Booked before the January payment on purpose, so the order of entry cannot decide which
    // month a payment falls into.
    pay(document, 40, at(2026, 2, 1, 0));
    pay(document, 60, at(2026, 1, 1, 0));
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    const AccountingScope february = month(2026, 2, ReportDateBasis::payment);
    ASSERT_EQ(january.paymentEvents(*document).size(), 1);
    EXPECT_EQ(january.paymentEvents(*document)[0].date, at(2026, 1, 1, 0));
    ASSERT_EQ(february.paymentEvents(*document).size(), 1);
    EXPECT_EQ(february.paymentEvents(*document)[0].date, at(2026, 2, 1, 0));
}

// The invoice comes to 119 with tax and is paid in two parts, 50 in January and 69 in February.
// Each month takes its own part, and a month without a payment takes nothing.
TEST_F(AccountingScopeTest, PaymentBasisCountsEachPaymentInItsMonthAndReportsByPaymentDate)
{
    Invoice* document = invoice(100, 0.19);
    pay(document, 50, at(2026, 1, 31));
    pay(document, 69, at(2026, 2, 3));
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    const AccountingScope february = month(2026, 2, ReportDateBasis::payment);
    const AccountingScope march = month(2026, 3, ReportDateBasis::payment);

    const QList<AccountingScope::IncomeEntry> inJanuary = january.incomeEntries(*document, CompanyCountry::germany);
    ASSERT_EQ(inJanuary.size(), 1);
    EXPECT_EQ(cents(inJanuary[0].gross), 5000);
    // The tax is taken out of the part that was paid: 50 / 1.19 = 42.0168, rounded to 42.02.
    EXPECT_EQ(cents(inJanuary[0].net), 4202);
    EXPECT_EQ(february.incomeEntries(*document, CompanyCountry::germany).size(), 1);
    EXPECT_TRUE(january.includes(*document));
    EXPECT_FALSE(march.includes(*document));
    // A report date is given even for a period in which the invoice does not count, so callers
    // must test includes() first.
    EXPECT_EQ(january.reportDate(*document), at(2026, 1, 31));
    // No payment inside: the latest payment of all.
    EXPECT_EQ(march.reportDate(*document), at(2026, 2, 3));
}

// On the payment basis a payment row decides the period. Only an invoice marked as paid without
// any row falls back to its paid date, and without that to its issue date.
TEST_F(AccountingScopeTest, PaymentsCountInTheirPeriodWhateverTheIssueAndPaidDays)
{
    // Issued long before, paid by a payment row inside the period.
    Invoice* late = invoice(100, 0, QStringLiteral("sent"), at(2024, 3, 10));
    pay(late, 100, at(2026, 2, 5));
    // Marked paid without rows: the paid day counts, else the issue day.
    Invoice* marked = invoice(50, 0, QStringLiteral("paid"), at(2025, 11, 3));
    // The paid date of 20 February takes precedence over the issue date of 3 November.
    marked->setPaidDate(at(2026, 2, 20));
    Invoice* markedUndated = invoice(30, 0, QStringLiteral("paid"), at(2026, 2, 2));
    // Issued and marked paid inside, but paid by a row outside the period.
    Invoice* rowOutside = invoice(70, 0, QStringLiteral("sent"), at(2026, 2, 1));
    // The row of 2 March outweighs the issue date inside February, so the 70 move to March as a
    // whole.
    pay(rowOutside, 70, at(2026, 3, 2));

    const AccountingScope february = month(2026, 2, ReportDateBasis::payment);
    const AccountingScope march = month(2026, 3, ReportDateBasis::payment);
    // Adds up the entries of one invoice in whole cents, which avoids comparing floating-point
    // sums. An invoice that does not count gives no entries and therefore 0.
    auto grossIn = [](const AccountingScope& scope, Invoice* document) {
        qint64 sum = 0;
        for (const AccountingScope::IncomeEntry& entry : scope.incomeEntries(*document, CompanyCountry::germany))
            sum += cents(entry.gross);
        return sum;
    };
    EXPECT_EQ(grossIn(february, late), 10000);
    EXPECT_EQ(grossIn(march, late), 0);
    EXPECT_EQ(grossIn(february, marked), 5000);
    // The fallback picks one date. Having counted in February, the invoice must not appear in the
    // month of its issue as well.
    EXPECT_EQ(grossIn(month(2025, 11, ReportDateBasis::payment), marked), 0);
    EXPECT_EQ(grossIn(february, markedUndated), 3000);
    EXPECT_EQ(grossIn(february, rowOutside), 0);
    EXPECT_EQ(grossIn(march, rowOutside), 7000);
}

// An open invoice has no payment date, and reportDate() then falls back to the issue date. That
// date lies inside January, yet it does not make the invoice count.
TEST_F(AccountingScopeTest, IssuedInvoiceWithoutPaymentNeverCountsOnThePaymentBasis)
{
    Invoice* document = invoice(100, 0, QStringLiteral("sent"), at(2026, 1, 10));
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    EXPECT_FALSE(january.includes(*document));
    EXPECT_FALSE(january.paymentDate(*document));
    EXPECT_EQ(january.reportDate(*document), at(2026, 1, 10));
    EXPECT_TRUE(january.incomeEntries(*document, CompanyCountry::germany).isEmpty());
}

// The scope may rule an invoice out by its dates without building its payments. The loop compares
// that quick answer with the slow one, where the events are built and each date is tested, over
// the kinds of invoice for which the two could differ.
TEST_F(AccountingScopeTest, SkippingByDateCountsTheSameInvoicesAsBuildingTheirPayments)
{
    // Paid in the month by a payment row.
    Invoice* row = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 11, 3));
    pay(row, 50, at(2026, 1, 12));
    // Paid before and after the month only.
    Invoice* around = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 11, 3));
    // One payment a minute before January and one at its exclusive end: both miss the month by the
    // smallest step the test uses.
    pay(around, 50, at(2025, 12, 31, 23, 59));
    pay(around, 69, at(2026, 2, 1, 0));
    // Marked paid without rows: the paid date, else the invoice date, carries the receipt.
    Invoice* marked = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 10, 1));
    marked->setPaidDate(at(2026, 1, 20));
    Invoice* markedUndated = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 1, 5));
    Invoice* markedBefore = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 9, 1));
    markedBefore->setPaidDate(at(2025, 9, 10));
    // Marked paid with a part booked earlier: the rest counts at the paid date.
    Invoice* legacy = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 12, 1));
    // Of the total of 119, 20 are booked in December. The remaining 99 have no row and are taken
    // as received on the paid date, 8 January.
    pay(legacy, 20, at(2025, 12, 5));
    legacy->setPaidDate(at(2026, 1, 8));
    // A credit note refunding a payment in the month counts by the refund, whatever its own dates.
    Invoice* original = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 12, 1));
    pay(original, 119, at(2025, 12, 2));
    Invoice* credit = invoice(-100, 0.19, QStringLiteral("sent"), at(2026, 1, 15), QStringLiteral("creditNote"));
    // The link leads from the refund document to the payments of its original. Dates stored on the
    // credit note alone would not be enough.
    credit->setOriginalInvoiceID(original->id());
    ASSERT_SAVED(view());

    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    // A lookup separate from the scope, so the expected answer does not come from the payments the
    // scope has cached.
    PaymentAllocationLookup lookup;
    for (Invoice* document : { row, around, marked, markedUndated, markedBefore, legacy, original, credit }) {
        bool eventInside = false;
        // One event inside the month is enough, however many lie outside.
        for (const PaymentEvent& event : lookup.events(*document))
            eventInside = eventInside || january.contains(event.date);
        // An event alone does not suffice, the document must be issued too. The number in the
        // message tells which of the eight failed.
        EXPECT_EQ(january.includes(*document), document->isIssued() && eventInside) << document->invoiceNumber().toStdString();
    }
    EXPECT_TRUE(january.includes(*row));
    EXPECT_FALSE(january.includes(*around));
    EXPECT_TRUE(january.includes(*marked));
    EXPECT_TRUE(january.includes(*markedUndated));
    EXPECT_FALSE(january.includes(*markedBefore));
    EXPECT_TRUE(january.includes(*legacy));
    // A false answer means that the invoice's own dates leave no chance of a receipt in the
    // interval, so building its payments can be skipped.
    EXPECT_FALSE(PaymentAllocation::mayReceiveWithin(*around, january.start, january.end));
    EXPECT_TRUE(PaymentAllocation::mayReceiveWithin(*marked, january.start, january.end));
}

// The dates rule most invoices out before anything else is read: the trash, the status and the
// type must still rule out those whose dates let them in, and a refund document counts by the
// money it gives back, not by its own dates.
TEST_F(AccountingScopeTest, PaymentBasisDatesComeFirstButDoNotDecideAlone)
{
    // Each case begins with the same invoice, paid on 12 January, and changes one thing. The
    // payment date lets all of them in at first, so a false result must come from the changed
    // property.
    struct Case
    {
        const char* name;
        std::function<void(Invoice*)> change;
        bool counts;
    };
    const QList<Case> cases = {
        { "issued before, paid inside", [](Invoice*) {}, true },
        { "trashed", [](Invoice* d) { d->setTrashedAt(at(2026, 1, 20)); }, false },
        { "draft", [](Invoice* d) { d->setStatusRaw(QStringLiteral("draft")); }, false },
        { "correction", [](Invoice* d) { d->setDocumentTypeRaw(QStringLiteral("correction")); }, false },
        { "deleted payment", [this](Invoice* d) { view().deleteObject(d->payments().constFirst()); }, false },
    };
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    for (const Case& c : cases) {
        Invoice* document = invoice(100, 0, QStringLiteral("sent"), at(2025, 11, 3));
        pay(document, 100, at(2026, 1, 12));
        ASSERT_SAVED(view());
        // The change comes after the save and stays unsaved, so the scope has to judge the objects
        // as they are in memory.
        c.change(document);
        EXPECT_EQ(january.includes(*document), c.counts) << c.name;
        // The report gets a scope of its own, so its result does not rest on payments already
        // cached by the check above.
        const FinancialReport report = FinancialReport::build(
            { document }, {}, month(2026, 1, ReportDateBasis::payment), QStringLiteral("EUR"), CompanyCountry::germany);
        EXPECT_EQ(cents(report.incomeGross), c.counts ? 10000 : 0) << c.name;
    }

    // Dated and paid before the month; cancelled before it too, but its original was paid inside:
    // the refund is dated at the receipt it gives back.
    Invoice* original = invoice(100, 0, QStringLiteral("cancelled"), at(2025, 12, 1));
    // The money came in on 12 January, after the cancellation of 20 December had been written. A
    // refund cannot be dated before the receipt it returns, so it moves to 12 January.
    pay(original, 100, at(2026, 1, 12));
    Invoice* cancellation = invoice(-100, 0, QStringLiteral("sent"), at(2025, 12, 20), QStringLiteral("cancellation"));
    cancellation->setOriginalInvoiceID(original->id());
    ASSERT_SAVED(view());
    // The two answers differ on purpose. The check by dates looks at the document's own receipts
    // only, so refund documents must not be ruled out by it.
    EXPECT_FALSE(PaymentAllocation::mayReceiveWithin(*cancellation, january.start, january.end));
    EXPECT_TRUE(january.includes(*cancellation));
    const FinancialReport report = FinancialReport::build({ original, cancellation }, {},
        month(2026, 1, ReportDateBasis::payment), QStringLiteral("EUR"), CompanyCountry::germany);
    // Both documents are listed although they cancel out: +100 received and -100 returned give 0.
    EXPECT_EQ(report.invoices.size(), 2);
    EXPECT_EQ(cents(report.incomeGross), 0);
    // In the month of its own date it gives back nothing: the money came in later.
    EXPECT_FALSE(month(2025, 12, ReportDateBasis::payment).includes(*cancellation));
}

// On the document basis the invoice date decides, but only for issued documents with a number. A
// cancelled invoice still counts, while an unknown status is treated like one that was not issued.
TEST_F(AccountingScopeTest, DocumentBasisCountsIssuedNumberedInvoicesOnly)
{
    struct Case
    {
        const char* name;
        std::function<void(Invoice*)> change;
        bool counts;
    };
    const QList<Case> cases = {
        { "sent", [](Invoice*) {}, true },
        { "cancelled", [](Invoice* d) { d->setStatusRaw(QStringLiteral("cancelled")); }, true },
        { "draft", [](Invoice* d) { d->setStatusRaw(QStringLiteral("draft")); }, false },
        { "unknown status", [](Invoice* d) { d->setStatusRaw(QStringLiteral("archived")); }, false },
        { "no number", [](Invoice* d) { d->setInvoiceNumber(QString()); }, false },
        { "correction", [](Invoice* d) { d->setDocumentTypeRaw(QStringLiteral("correction")); }, false },
        { "trashed", [](Invoice* d) { d->setTrashedAt(at(2026, 1, 20)); }, false },
        { "next month", [](Invoice* d) { d->setInvoiceDate(at(2026, 2, 1, 0)); }, false },
        { "first moment", [](Invoice* d) { d->setInvoiceDate(at(2026, 1, 1, 0)); }, true },
    };
    const AccountingScope january = month(2026, 1, ReportDateBasis::document);
    for (const Case& c : cases) {
        // A fresh invoice for each case keeps the changes from adding up.
        Invoice* document = invoice(100, 0.19);
        c.change(document);
        EXPECT_EQ(january.includes(*document), c.counts) << c.name;
        // The entries must agree with includes(): one per counted document and none for the rest,
        // so that lists and sums show the same invoices.
        EXPECT_EQ(january.incomeEntries(*document, CompanyCountry::germany).size(), c.counts ? 1 : 0) << c.name;
    }
}

// The deletion is not saved yet, so the pointer still leads to an object of the context. The scope
// must leave it out already, and its payments with it.
TEST_F(AccountingScopeTest, DeletedInvoiceCountsNowhere)
{
    Invoice* document = invoice(100, 0);
    pay(document, 100, at(2026, 1, 15));
    ASSERT_SAVED(view());
    view().deleteObject(document);
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    EXPECT_FALSE(january.includes(*document));
    EXPECT_TRUE(january.paymentEvents(*document).isEmpty());
}

// The deposit was invoiced separately with 300. Counting the full 1000 of the final invoice beside
// it would count those 300 twice, so the entry is 1000 - 300 = 700.
TEST_F(AccountingScopeTest, DocumentBasisEntryIsTheFinalInvoiceLessItsDeposits)
{
    Invoice* deposit = invoice(300, 0, QStringLiteral("paid"), at(2026, 1, 2), QStringLiteral("deposit"));
    pay(deposit, 300, at(2026, 1, 3));
    Invoice* final = invoice(1000, 0, QStringLiteral("sent"), at(2026, 1, 20), QStringLiteral("finalInvoice"));
    // The deduction is a copy of the deposit's id, number, date and totals, stored with the final
    // invoice.
    DepositDeduction deduction;
    deduction.id = deposit->id();
    deduction.number = deposit->invoiceNumber();
    deduction.date = deposit->invoiceDate();
    deduction.grossTotal = 300;
    deduction.netTotal = 300;
    deduction.vatBreakdown = { { 0, 300, 0 } };
    final->setDepositDeductions({ deduction });
    const QList<AccountingScope::IncomeEntry> entries
        = month(2026, 1, ReportDateBasis::document).incomeEntries(*final, CompanyCountry::germany);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].date, at(2026, 1, 20));
    EXPECT_EQ(cents(entries[0].gross), 70000);
}

// The 100 came in on 6 January, and the credit note of 10 February gives 30 back. The refund is
// dated in February because the document is the later of the two. January keeps its full receipt,
// so a finished month does not change.
TEST_F(AccountingScopeTest, RefundOfACreditNoteCountsNegativeAtItsOwnDate)
{
    Invoice* original = invoice(100, 0, QStringLiteral("paid"), at(2026, 1, 5));
    pay(original, 100, at(2026, 1, 6));
    Invoice* credit = invoice(-30, 0, QStringLiteral("sent"), at(2026, 2, 10), QStringLiteral("creditNote"));
    credit->setOriginalInvoiceID(original->id());
    const AccountingScope february = month(2026, 2, ReportDateBasis::payment);
    const QList<AccountingScope::IncomeEntry> entries = february.incomeEntries(*credit, CompanyCountry::germany);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(cents(entries[0].gross), -3000);
    EXPECT_TRUE(month(2026, 1, ReportDateBasis::payment).incomeEntries(*credit, CompanyCountry::germany).isEmpty());
}

// Copies of a scope share one cache of payments, so passing a scope by value does not repeat the
// work. The price is that the cached events do not follow later changes.
TEST_F(AccountingScopeTest, PaymentEventsAreComputedOncePerScope)
{
    Invoice* document = invoice(100, 0);
    pay(document, 100, at(2026, 1, 15));
    const AccountingScope january = month(2026, 1, ReportDateBasis::payment);
    const AccountingScope copy = january;
    EXPECT_TRUE(january.includes(*document));
    // The pointers themselves are compared, because equal contents would not prove that the cache
    // is shared.
    EXPECT_EQ(copy.payments.get(), january.payments.get());
    EXPECT_EQ(january.payments->eventsByInvoice.size(), 1);
    // A payment added after the first question is not seen by this scope: callers build a new one.
    pay(document, 19, at(2026, 1, 20));
    EXPECT_EQ(copy.paymentEvents(*document).size(), 1);
    // A new scope also finds one event: the first payment already covers the invoice of 100, so
    // nothing is left for the further 19 to settle.
    EXPECT_EQ(month(2026, 1, ReportDateBasis::payment).paymentEvents(*document).size(), 1);
}

// On the payment basis an expense must be paid by the end of today. On the document basis the
// payment plays no part, and the date of the expense decides.
TEST_F(AccountingScopeTest, ExpensesCountOnThePaymentBasisOnlyWhenPaidAsOfToday)
{
    const Date now = at(2026, 1, 20, 9);
    const AccountingScope payment = month(2026, 1, ReportDateBasis::payment, now);
    const AccountingScope document = month(2026, 1, ReportDateBasis::document, now);

    // Paid at 18:00 while now is 09:00 on the same day. The limit goes by the day, so a later hour
    // today still counts, while 21 January does not.
    Expense* paidToday = expense(119, at(2026, 1, 2), at(2026, 1, 20, 18));
    Expense* paidTomorrow = expense(119, at(2026, 1, 2), at(2026, 1, 21));
    Expense* open = expense(119, at(2026, 1, 2));
    // Marked as paid without a paid date. The date of the expense, 3 January, takes its place.
    Expense* paidWithoutDate = expense(119, at(2026, 1, 3), std::nullopt, true);
    Expense* lockedInTrash = expense(119, at(2026, 1, 2), at(2026, 1, 5));
    // The lock outweighs the trash: a locked expense stays in the figures after being trashed,
    // while the unlocked one below drops out.
    lockedInTrash->setLockedAt(at(2026, 1, 6));
    lockedInTrash->setTrashedAt(at(2026, 1, 7));
    Expense* trashed = expense(119, at(2026, 1, 2), at(2026, 1, 5));
    trashed->setTrashedAt(at(2026, 1, 7));

    EXPECT_TRUE(payment.includes(*paidToday));
    EXPECT_FALSE(payment.includes(*paidTomorrow));
    EXPECT_FALSE(payment.includes(*open));
    EXPECT_TRUE(payment.includes(*paidWithoutDate));
    EXPECT_EQ(payment.reportDate(*paidWithoutDate), at(2026, 1, 3));
    EXPECT_TRUE(payment.includes(*lockedInTrash));
    EXPECT_FALSE(payment.includes(*trashed));

    EXPECT_TRUE(document.includes(*open));
    EXPECT_TRUE(document.includes(*paidTomorrow));
    EXPECT_EQ(document.reportDate(*paidToday), at(2026, 1, 2));
    EXPECT_EQ(payment.reportDate(*paidToday), at(2026, 1, 20, 18));
}

// countedDate() answers whether and when an expense counts at all, without regard to the interval
// of the scope. includes() adds the interval to that, so one date can be used to sort expenses
// into many periods.
TEST_F(AccountingScopeTest, CountedDateOfAnExpenseIsItsReportDateWhenItCounts)
{
    const Date now = at(2026, 1, 20, 9);
    const AccountingScope payment = month(2026, 1, ReportDateBasis::payment, now);
    const AccountingScope document = month(2026, 1, ReportDateBasis::document, now);
    Expense* paidEarlier = expense(119, at(2025, 11, 2), at(2025, 12, 5));
    Expense* paidTomorrow = expense(119, at(2026, 1, 2), at(2026, 1, 21));
    Expense* open = expense(119, at(2026, 1, 2));
    Expense* trashed = expense(119, at(2026, 1, 2), at(2026, 1, 5));
    trashed->setTrashedAt(at(2026, 1, 7));

    // Whatever the period: December's payment counts, only not in January.
    EXPECT_EQ(payment.countedDate(*paidEarlier), std::optional<Date>(at(2025, 12, 5)));
    EXPECT_FALSE(payment.includes(*paidEarlier));
    EXPECT_EQ(document.countedDate(*paidEarlier), std::optional<Date>(at(2025, 11, 2)));
    // Paid only tomorrow, so there is no date yet on the payment basis. The document basis below
    // gives 2 January for the same expense.
    EXPECT_EQ(payment.countedDate(*paidTomorrow), std::nullopt);
    EXPECT_EQ(document.countedDate(*paidTomorrow), std::optional<Date>(at(2026, 1, 2)));
    EXPECT_EQ(payment.countedDate(*open), std::nullopt);
    EXPECT_EQ(document.countedDate(*open), std::optional<Date>(at(2026, 1, 2)));
    // An unlocked expense in the trash has no counted date on either basis.
    EXPECT_EQ(payment.countedDate(*trashed), std::nullopt);
    EXPECT_EQ(document.countedDate(*trashed), std::nullopt);
}

// Dated 30 January and paid at the first moment of February, so the two bases place it in
// different months. The payment falls on the exclusive end of January and counts in February only.
TEST_F(AccountingScopeTest, ExpensePaidInTheNextPeriodCountsThere)
{
    Expense* cost = expense(119, at(2026, 1, 30), at(2026, 2, 1, 0));
    EXPECT_FALSE(month(2026, 1, ReportDateBasis::payment).includes(*cost));
    EXPECT_TRUE(month(2026, 2, ReportDateBasis::payment).includes(*cost));
    EXPECT_TRUE(month(2026, 1, ReportDateBasis::document).includes(*cost));
}

// The month starts have to be found by calendar, not by adding a fixed number of hours, since a
// month with a clock change is an hour shorter or longer.
TEST(AccountingScopeMonthsTest, MonthStartsCoverTheIntervalAcrossClockChanges)
{
    // 15 March to 10 May crosses the change to summer time on 29 March 2026.
    const AccountingScope spring
        = AccountingScope::make(at(2026, 3, 15, 0), at(2026, 5, 10, 0), ReportDateBasis::payment, at(2026, 6, 1));
    // The first entry is the start of the month that contains the beginning of the interval. It
    // may lie before it, as 1 March does for 15 March.
    EXPECT_EQ(spring.monthStarts(), (QList<Date> { at(2026, 3, 1, 0), at(2026, 4, 1, 0), at(2026, 5, 1, 0) }));

    const AccountingScope year
        = AccountingScope::make(at(2026, 1, 1, 0), at(2027, 1, 1, 0), ReportDateBasis::payment, at(2026, 6, 1));
    const QList<Date> starts = year.monthStarts();
    ASSERT_EQ(starts.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Read as local time, a start that had slipped by the clock change would show 23:00 or
        // 01:00 instead of midnight.
        const QDateTime local = starts[i].toLocalDateTime();
        EXPECT_EQ(local.date(), QDate(2026, i + 1, 1));
        EXPECT_EQ(local.time(), QTime(0, 0));
    }

    const AccountingScope emptyInside
        = AccountingScope::make(at(2026, 3, 15, 0), at(2026, 3, 15, 0), ReportDateBasis::payment, at(2026, 6, 1));
    // The months run from the one containing the start for as long as they begin before the end. 1
    // March lies before 15 March, so even an empty interval gives one month.
    EXPECT_EQ(emptyInside.monthStarts(), QList<Date> { at(2026, 3, 1, 0) });
    const AccountingScope emptyAtStart
        = AccountingScope::make(at(2026, 3, 1, 0), at(2026, 3, 1, 0), ReportDateBasis::payment, at(2026, 6, 1));
    // Here the month begins exactly at the exclusive end, so none is left.
    EXPECT_TRUE(emptyAtStart.monthStarts().isEmpty());
}

// A planned invoice is expected on the day the scheduler will create it, which is the planned date
// less the lead days. On the payment basis the payment term is added to that.
TEST(AccountingScopePlannedTest, ExpectedReportDateFollowsLeadDaysAndTerm)
{
    const Date july1 = at(2026, 7, 1);
    auto scope = [](ReportDateBasis basis, const Date& now) {
        return AccountingScope::make(at(2026, 7, 1, 0), at(2026, 8, 1, 0), basis, now);
    };
    // 1 July less 5 days is 26 June. With a term of 14 days the payment in the next line is
    // expected on 10 July.
    EXPECT_EQ(scope(ReportDateBasis::document, at(2026, 6, 20)).expectedReportDate(july1, 5, 14), at(2026, 6, 26));
    EXPECT_EQ(scope(ReportDateBasis::payment, at(2026, 6, 20)).expectedReportDate(july1, 5, 14), at(2026, 7, 10));
    // The creation day has passed: the next run creates it now.
    EXPECT_EQ(scope(ReportDateBasis::document, at(2026, 6, 28, 9)).expectedReportDate(july1, 5, 14), at(2026, 6, 28, 9));
    // Without lead days the creation day is the planned date itself.
    EXPECT_EQ(scope(ReportDateBasis::document, at(2026, 6, 20)).expectedReportDate(july1, 0, 14), july1);

    const AccountingScope july = scope(ReportDateBasis::payment, at(2026, 6, 20));
    // Expected payment is 1 July plus 14 days, 15 July, inside the month. Starting from 20 July,
    // the same term leads to 3 August and out of it.
    EXPECT_TRUE(july.isPlannedInScope(at(2026, 7, 1), at(2026, 8, 1, 0), 0, 14));
    // Paid only in August.
    EXPECT_FALSE(july.isPlannedInScope(at(2026, 7, 20), at(2026, 8, 1, 0), 0, 14));
    // The expected date of 1 July lies inside the scope. It is refused because it equals the
    // second argument, which is an exclusive limit for planned dates.
    EXPECT_FALSE(july.isPlannedInScope(at(2026, 7, 1), at(2026, 7, 1), 0, 0));
}

// Two invoices share the report date of 9 January, so the creation time has to settle their order.
// Without this second step their order in the list could change from one sort to the next.
TEST_F(AccountingScopeTest, ListsAreNewestFirstByReportDateThenCreation)
{
    const AccountingScope january = month(2026, 1, ReportDateBasis::document);
    Invoice* older = invoice(10, 0, QStringLiteral("sent"), at(2026, 1, 5));
    Invoice* newer = invoice(10, 0, QStringLiteral("sent"), at(2026, 1, 9));
    Invoice* sameDayLater = invoice(10, 0, QStringLiteral("sent"), at(2026, 1, 9));
    // Set by hand, since objects created in quick succession could carry times too close to tell
    // apart.
    newer->setCreatedAt(at(2026, 1, 9, 8));
    sameDayLater->setCreatedAt(at(2026, 1, 9, 9));
    QList<Invoice*> invoices { older, newer, sameDayLater };
    std::sort(invoices.begin(), invoices.end(),
        [&](const Invoice* a, const Invoice* b) { return newestFirst(*a, *b, january); });
    EXPECT_EQ(invoices, (QList<Invoice*> { sameDayLater, newer, older }));

    // On the payment basis expenses sort by their paid date.
    const AccountingScope paid = month(2026, 1, ReportDateBasis::payment, at(2026, 3, 1));
    // The dates are crossed: this expense is the older by its own date (2 against 20 January) but
    // the later one by payment (25 against 21 January). The two bases must therefore give opposite
    // orders.
    Expense* paidLate = expense(10, at(2026, 1, 2), at(2026, 1, 25));
    Expense* paidEarly = expense(10, at(2026, 1, 20), at(2026, 1, 21));
    EXPECT_TRUE(newestFirst(*paidLate, *paidEarly, paid));
    EXPECT_FALSE(newestFirst(*paidLate, *paidEarly, january));
}

// The order has three steps: rows with a key before the one without, then the larger gross first,
// then the name.
TEST_F(AccountingScopeTest, CategoryRowsWithAKeyComeFirstThenByGrossThenByName)
{
    auto row = [](std::optional<QString> key, double gross) {
        FinancialReport::CategoryRow r;
        r.key = std::move(key);
        r.amounts.gross = gross;
        return r;
    };
    // The row without a key has the largest gross of all, 900, and must still end up last. Four
    // rows share a gross of 50, so only their names can order them.
    QList<FinancialReport::CategoryRow> rows { row(std::nullopt, 900), row(QStringLiteral("travel"), 50),
        row(QStringLiteral("software"), 50), row(QStringLiteral("rent"), 400), row(QStringLiteral("Zeitschrift 10"), 50),
        row(QStringLiteral("Zeitschrift 9"), 50) };
    std::sort(rows.begin(), rows.end(), FinancialReport::CategoryRow::displayOrder);
    // Collected after sorting, so position i in names belongs to row i.
    QStringList names;
    for (const auto& r : rows)
        names.append(r.displayName());
    EXPECT_EQ(rows[0].key, QStringLiteral("rent"));
    EXPECT_EQ(rows.last().key, std::nullopt);
    EXPECT_EQ(rows.last().displayName(), QStringLiteral("Ohne Kategorie"));
    // Equal gross: by name, numbers inside compared by value.
    const qsizetype nine = names.indexOf(QStringLiteral("Zeitschrift 9"));
    const qsizetype ten = names.indexOf(QStringLiteral("Zeitschrift 10"));
    // Compared letter by letter, 10 would come before 9, because 1 sorts before 9.
    EXPECT_LT(nine, ten);
    // The bounds leave out rent at the front and the row without a key at the end. With six rows,
    // i runs from 1 to 3 and compares the neighbours among the four rows of equal gross.
    for (int i = 1; i + 2 < rows.size(); ++i)
        EXPECT_LE(StringFolding::compare(names[i], names[i + 1], SortDescriptor::Comparison::Localized), 0) << names.join(u',').toStdString();

    Expense* cost = expense(10, at(2026, 1, 2));
    cost->setCategoryKey(QStringLiteral("travel"));
    // An empty row takes only the key from the expense. Neither its amount nor the expense itself
    // is added, so the caller has to do that or the sum stays at zero.
    const FinancialReport::CategoryRow empty = FinancialReport::CategoryRow::empty(*cost);
    EXPECT_EQ(empty.key, QStringLiteral("travel"));
    EXPECT_EQ(empty.amounts, ExpenseAmounts {});
    EXPECT_TRUE(empty.expenses.isEmpty());
}

// The flag selects net amounts for income and expenses together, so a chart never sets net income
// against gross expenses.
TEST(FinancialReportTest, ChartPointsTakeNetOrGross)
{
    FinancialReport report;
    // After the month come income gross and net, then expenses gross and net. January has 119 and
    // 100 against 59.50 and 50. The zero income of February still gives a point, so the chart has
    // no gap.
    report.months = { { at(2026, 1, 1, 0), 119, 100, 59.5, 50 }, { at(2026, 2, 1, 0), 0, 0, 11.9, 10 } };
    EXPECT_EQ(report.chartPoints(false),
        (QList<IncomeExpensePoint> { { at(2026, 1, 1, 0), 119, 59.5 }, { at(2026, 2, 1, 0), 0, 11.9 } }));
    EXPECT_EQ(report.chartPoints(true),
        (QList<IncomeExpensePoint> { { at(2026, 1, 1, 0), 100, 50 }, { at(2026, 2, 1, 0), 0, 10 } }));
}

// The id as second key gives planned invoices of the same day a fixed order, whatever order they
// were collected in.
TEST(PlannedRecurringInvoiceTest, ChronologicalByDateThenId)
{
    // The invoice pointer is null in all three, which works because the order reads only the date
    // and the id.
    PlannedRecurringInvoice a { static_cast<Invoice*>(nullptr), at(2026, 3, 1), 0, 0, QStringLiteral("B") };
    PlannedRecurringInvoice b { static_cast<Invoice*>(nullptr), at(2026, 3, 1), 0, 0, QStringLiteral("A") };
    PlannedRecurringInvoice c { static_cast<Invoice*>(nullptr), at(2026, 2, 1), 0, 0, QStringLiteral("Z") };
    QList<PlannedRecurringInvoice> items { a, b, c };
    std::sort(items.begin(), items.end(), PlannedRecurringInvoice::chronologicalOrder);
    // The earlier date wins although Z is the last id. Only between the two items of 1 March does
    // the id decide, and A comes before B.
    EXPECT_EQ(items[0].id, QStringLiteral("Z"));
    EXPECT_EQ(items[1].id, QStringLiteral("A"));
    EXPECT_EQ(items[2].id, QStringLiteral("B"));
}

} // namespace
