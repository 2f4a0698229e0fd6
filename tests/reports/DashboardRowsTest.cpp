// The dashboard's rows and banners: the status of a recent invoice, its partial payment and amount,
// the greeting by the hour, and the recurring-duplicate reports with their dismissal.
#include "ReportsTestSupport.h"

#include "reports/DashboardGreeting.h"
#include "reports/EntityUpdates.h"
#include "reports/RecentInvoiceRowContent.h"
#include "reports/RecurringDuplicateReports.h"

#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"

namespace {

// Checks what the dashboard shows beside its figures, with fixed dates in place of the clock. The
// row tests create an invoice, set its due date and payments and read the finished row content,
// which is empty for a deleted invoice. The greeting is tested on plain hours without a store. The
// duplicate tests group generated invoices into reports and then hide dismissed ones through the
// user defaults, while the last test asks which entities a set of changes touches.
class DashboardRowsTest : public ReportsTest
{
protected:
    Date m_now = at(2026, 3, 18, 10);
};

TEST_F(DashboardRowsTest, StatusTextAndColourOfARecentInvoice)
{
    struct Case
    {
        const char* name;
        QString status;
        Date due;
        double paid;
        QString text;
        RowTint tint;
    };
    // Taken from DocumentStatus so that a change of the display name does not break the test. No
    // case carries this status itself: it follows from a sent invoice whose due date has passed.
    const QString overdue = DocumentStatus(DocumentStatus::overdue).displayName();
    // Overdue outranks partly paid, as the case with one cent paid shows. A payment of 0.004
    // rounds to no cents and leaves the invoice merely sent. Draft, paid and cancelled keep their
    // own status though their due date of 1 March has passed, and the paid one needs no payment
    // row.
    const QList<Case> cases = {
        { "sent", QStringLiteral("sent"), at(2026, 4, 1), 0, DocumentStatus(DocumentStatus::sent).displayName(), RowTint::blue },
        { "sent past due", QStringLiteral("sent"), at(2026, 3, 1), 0, overdue, RowTint::red },
        { "overdue with a cent paid", QStringLiteral("sent"), at(2026, 3, 1), 0.01, overdue, RowTint::red },
        { "partly paid", QStringLiteral("sent"), at(2026, 4, 1), 40, QStringLiteral("Teilweise bezahlt"), RowTint::orange },
        { "under a cent", QStringLiteral("sent"), at(2026, 4, 1), 0.004, DocumentStatus(DocumentStatus::sent).displayName(), RowTint::blue },
        { "draft", QStringLiteral("draft"), at(2026, 3, 1), 0, DocumentStatus(DocumentStatus::draft).displayName(), RowTint::gray },
        { "paid", QStringLiteral("paid"), at(2026, 3, 1), 0, DocumentStatus(DocumentStatus::paid).displayName(), RowTint::green },
        { "cancelled", QStringLiteral("cancelled"), at(2026, 3, 1), 0, DocumentStatus(DocumentStatus::cancelled).displayName(), RowTint::orange },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(100, 0, c.status, at(2026, 2, 1));
        document->setDueDate(c.due);
        if (c.paid > 0)
            pay(document, c.paid, at(2026, 3, 2));
        const std::optional<RecentInvoiceRowContent> row = RecentInvoiceRowContent::of(*document, m_now);
        // Has to stop the test here, because the lines below dereference the row.
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(row->statusText, c.text) << c.name;
        EXPECT_EQ(row->statusTint, c.tint) << c.name;
    }
}

TEST_F(DashboardRowsTest, PartlyPaidRowNamesTheRemainingAmount)
{
    Invoice* document = invoice(100, 0, QStringLiteral("sent"), at(2026, 3, 1));
    document->setDueDate(at(2026, 4, 1));
    pay(document, 40, at(2026, 3, 2));
    const std::optional<RecentInvoiceRowContent> row = RecentInvoiceRowContent::of(*document, m_now);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->partial);
    // 100 invoiced less 40 paid leaves 60, the same amount the subtitle names.
    EXPECT_EQ(cents(row->remaining), 6000);
    // Formatted by CurrencyStore, so the test does not depend on how separators and currency sign
    // are written.
    EXPECT_EQ(row->subtitle, QStringLiteral("Bäckerei Sommer \u00B7 Restbetrag: ") + CurrencyStore::format(60));
    EXPECT_EQ(row->title, document->displayNumber());
}

TEST_F(DashboardRowsTest, AmountOfAFinalInvoiceIsLessItsDeposits)
{
    Invoice* final = invoice(1000, 0, QStringLiteral("sent"), at(2026, 3, 1), QStringLiteral("finalInvoice"));
    // The deposit of 300 was billed before, so the row shows 1000 - 300 = 700 and not the
    // invoice's own total.
    DepositDeduction deduction;
    deduction.id = QUuid::createUuid();
    deduction.grossTotal = 300;
    deduction.netTotal = 300;
    deduction.vatBreakdown = { { 0, 300, 0 } };
    final->setDepositDeductions({ deduction });
    EXPECT_EQ(cents(RecentInvoiceRowContent::of(*final, m_now)->amount), 70000);
}

TEST_F(DashboardRowsTest, DeletedInvoiceHasNoRow)
{
    Invoice* document = invoice(100, 0);
    // Saved first, so that the deletion concerns a stored record. No save follows it: the row has
    // to be empty as soon as the invoice is deleted in the context.
    ASSERT_SAVED(view());
    view().deleteObject(document);
    EXPECT_FALSE(RecentInvoiceRowContent::of(*document, m_now));
}

TEST(DashboardGreetingTest, GreetingChangesAtTheHours)
{
    // The greeting changes at 5, 12, 17 and 22 o'clock, and each change is tried with the hour
    // before it and the hour itself. The night runs across midnight, so 22, 0 and 4 give the same
    // text.
    const QList<std::pair<int, QString>> cases = { { 4, QStringLiteral("Gute Nacht") }, { 5, QStringLiteral("Guten Morgen") },
        { 11, QStringLiteral("Guten Morgen") }, { 12, QStringLiteral("Guten Tag") }, { 16, QStringLiteral("Guten Tag") },
        { 17, QStringLiteral("Guten Abend") }, { 21, QStringLiteral("Guten Abend") }, { 22, QStringLiteral("Gute Nacht") },
        { 0, QStringLiteral("Gute Nacht") } };
    for (const auto& [hour, text] : cases)
        EXPECT_EQ(DashboardGreeting::forHour(hour), text) << hour;
    // A minute before noon is still morning: the hour counts as it stands and is not rounded.
    EXPECT_EQ(DashboardGreeting::at(at(2026, 3, 18, 11, 59)), QStringLiteral("Guten Morgen"));
    EXPECT_EQ(DashboardGreeting::at(at(2026, 3, 18, 12, 0)), QStringLiteral("Guten Tag"));
}

// Makes recurring templates and the invoices generated from them, with the dates that decide about
// a report set separately.
class DuplicateReportsTest : public ReportsTest
{
protected:
    RecurringInvoice* recurring(const QString& name)
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setName(name);
        return recurring;
    }

    // periodStart is both the invoice date and the start of the service period, the day on which
    // duplicates are matched. createdAt is independent of it, so a test can place an invoice
    // before or after the reporting start whatever period it bills.
    Invoice* generated(RecurringInvoice* recurring, const Date& periodStart, const Date& createdAt,
        const QString& status = QStringLiteral("draft"))
    {
        Invoice* document = invoice(100, 0, status, periodStart);
        document->setRecurringInvoice(recurring);
        document->setServicePeriodStart(periodStart);
        document->setCreatedAt(createdAt);
        return document;
    }

    // The reporting start, compared with the creation date and not with the billed period.
    const Date m_start = at(2026, 3, 1);
};

TEST_F(DuplicateReportsTest, TwoInvoicesOfOneTemplateAndDayMakeAReportOnlyAfterTheReportingStart)
{
    RecurringInvoice* maintenance = recurring(QStringLiteral("Wartung"));
    // Twelve hours lie between the two period starts, 8 and 20 o'clock, but both fall on 1 April
    // and so count as the same period.
    Invoice* draft = generated(maintenance, at(2026, 4, 1, 8), at(2026, 3, 5));
    Invoice* issued = generated(maintenance, at(2026, 4, 1, 20), at(2026, 3, 6), QStringLiteral("sent"));
    generated(maintenance, at(2026, 5, 1), at(2026, 3, 6));
    const QList<RecurringDuplicate> reports = RecurringDuplicateReports::find({ issued, draft }, m_start);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].templateName(), QStringLiteral("Wartung"));
    // Issued before the draft, though the draft was created first.
    EXPECT_EQ(reports[0].invoices(), (QList<Invoice*> { issued, draft }));

    // Both invoices were created in March, before this later start, so the same pair gives no
    // report.
    EXPECT_TRUE(RecurringDuplicateReports::find({ issued, draft }, at(2026, 4, 1)).isEmpty());
}

TEST_F(DuplicateReportsTest, CancelledInvoicesAndOtherTemplatesAreLeftOut)
{
    RecurringInvoice* a = recurring(QStringLiteral("A"));
    RecurringInvoice* b = recurring(QStringLiteral("B"));
    Invoice* one = generated(a, at(2026, 4, 1), at(2026, 3, 5));
    Invoice* two = generated(a, at(2026, 4, 1), at(2026, 3, 6));
    // Same template and day as the pair before it; if it counted, the first report would hold
    // three invoices.
    Invoice* cancelled = generated(a, at(2026, 4, 1), at(2026, 3, 7), QStringLiteral("cancelled"));
    cancelled->setCancelledByInvoiceID(QUuid::createUuid());
    // Bills the same day as the invoices of A but from another template, and is the only one of B
    // for that day, so it belongs to no report.
    Invoice* other = generated(b, at(2026, 4, 1), at(2026, 3, 7));
    // This pair bills February, before the reporting start, but was created in March and is
    // therefore reported.
    Invoice* older = generated(b, at(2026, 2, 1), at(2026, 3, 7));
    Invoice* olderTwin = generated(b, at(2026, 2, 1), at(2026, 3, 8));
    const QList<RecurringDuplicate> reports
        = RecurringDuplicateReports::find({ other, cancelled, two, one, olderTwin, older }, m_start);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].invoices(), (QList<Invoice*> { one, two }));
    // Latest billed first.
    EXPECT_EQ(reports[1].templateName(), QStringLiteral("B"));
}

TEST_F(DuplicateReportsTest, DismissedReportsStaySortedLinesAndAreNotShown)
{
    RecurringInvoice* a = recurring(QStringLiteral("A"));
    RecurringInvoice* b = recurring(QStringLiteral("B"));
    const QList<Invoice*> invoices { generated(a, at(2026, 4, 1), at(2026, 3, 5)), generated(a, at(2026, 4, 1), at(2026, 3, 6)),
        generated(b, at(2026, 4, 1), at(2026, 3, 5)), generated(b, at(2026, 4, 1), at(2026, 3, 6)) };
    const QList<RecurringDuplicate> reports = RecurringDuplicateReports::find(invoices, m_start);
    ASSERT_EQ(reports.size(), 2);
    // The second report is dismissed first, so the stored text is in sorted order only if
    // dismissing sorts it.
    RecurringDuplicate::dismiss(reports[1].id(), defaults());
    // Dismissal is applied here and not in find(), which takes no defaults; the full list of
    // reports stays as it was.
    QList<RecurringDuplicate> shown = RecurringDuplicateReports::shown(reports, RecurringDuplicate::dismissed(defaults()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id(), reports[0].id());
    RecurringDuplicate::dismiss(reports[0].id(), defaults());
    QStringList ids { reports[0].id(), reports[1].id() };
    ids.sort();
    // The stored form is one id per line, sorted, so the same dismissals give the same text in
    // whatever order they were made.
    EXPECT_EQ(defaults().stringValue(QLatin1String(RecurringDuplicate::dismissedKey)), ids.join(QLatin1Char('\n')));
    EXPECT_TRUE(RecurringDuplicateReports::shown(reports, RecurringDuplicate::dismissed(defaults())).isEmpty());
}

TEST_F(DashboardRowsTest, UpdatesOfAnEntityIncludeRefreshedObjectsButNotInsertions)
{
    Invoice* document = invoice(100, 0);
    auto* payment = pay(document, 10, at(2026, 3, 1));
    // The changes are put together by hand, one kind at a time, so each expectation depends on a
    // single list.
    ObjectChanges inserted;
    inserted.inserted = { document };
    EXPECT_FALSE(EntityUpdates::updatesEntity(Invoice::entityDescription(), inserted));
    ObjectChanges refreshed;
    refreshed.refreshed = { payment };
    EXPECT_TRUE(EntityUpdates::updatesEntity(InvoicePayment::entityDescription(), refreshed));
    // A refreshed payment counts for the payment entity only; the invoice it belongs to is not
    // reported as updated.
    EXPECT_FALSE(EntityUpdates::updatesEntity(Invoice::entityDescription(), refreshed));
    ObjectChanges updated;
    updated.updated = { document };
    EXPECT_TRUE(EntityUpdates::updatesEntity(Invoice::entityDescription(), updated));
}

} // namespace
