// Which generated invoices form a duplicate group, and the report's id, message, labels and the
// dismissed set.
#include "RecurringTestSupport.h"

#include "recurring/RecurringDuplicate.h"

#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

// Decides which invoices of a template count as duplicates of one date, and checks how the report
// presents and remembers them. The tests build invoices with generated() and ask for the group
// from one of its members; the second argument of forInvoice() is the moment reporting began. What
// the user has dismissed and when reporting started are both kept in the user defaults.
class DuplicateReportTest : public RecurringTest
{
protected:
    // Links an invoice to the template by hand, without the scheduler, so a test can place two on
    // one date and choose their creation times freely.
    Invoice* generated(RecurringInvoice* recurring, const Date& day, const Date& created)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setRecurringInvoice(recurring);
        invoice->setDeliveryDate(day);
        invoice->setCreatedAt(created);
        return invoice;
    }
};

TEST_F(DuplicateReportTest, TwoDraftsOfOneDateAreReportedWithNumberedLabels)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
    // 23:30 and 00:30 are far apart but on the same day, 1 March, so they form a group. The one
    // created later is made first, to show that the order follows the creation date.
    Invoice* later = generated(recurring, at(2025, 3, 1, 23, 30), at(2025, 3, 2));
    Invoice* earlier = generated(recurring, at(2025, 3, 1, 0, 30), at(2025, 2, 20));
    generated(recurring, at(2025, 3, 2), at(2025, 3, 2));
    // Only one of the two was created after reporting began on 1 March, and that is enough for a
    // report.
    const std::optional<RecurringDuplicate> report = RecurringDuplicate::forInvoice(*later, at(2025, 3, 1));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->invoices(), (QList<Invoice*> { earlier, later }));
    EXPECT_EQ(report->templateName(), QStringLiteral("Wartungsvertrag"));
    // The id joins the sorted upper-case ids, so it stays the same whatever order the invoices are
    // listed in.
    QStringList ids = { earlier->id().toString(QUuid::WithoutBraces).toUpper(), later->id().toString(QUuid::WithoutBraces).toUpper() };
    ids.sort();
    EXPECT_EQ(report->id(), ids.join(QLatin1Char(',')));
    EXPECT_TRUE(report->message().contains(QStringLiteral("01.03.2025"))) << qPrintable(report->message());
    EXPECT_TRUE(report->message().contains(QLatin1Char('2'))) << qPrintable(report->message());
    EXPECT_NE(report->draftLabel(*earlier), report->draftLabel(*later));
    EXPECT_TRUE(report->draftLabel(*earlier).contains(QLatin1Char('1')));

    // Both created before reporting started: not reported.
    EXPECT_FALSE(RecurringDuplicate::forInvoice(*later, at(2025, 4, 1)));
}

TEST_F(DuplicateReportTest, IssuedFirstAndOnlyStandardLiveInvoicesCount)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
    Invoice* draft = generated(recurring, at(2025, 3, 1), at(2025, 3, 1));
    // Created a day after the draft, yet listed before it, because issued invoices come first.
    Invoice* issued = generated(recurring, at(2025, 3, 1), at(2025, 3, 2));
    issued->setStatusRaw(QStringLiteral("sent"));
    issued->setInvoiceNumber(QStringLiteral("RE-2025-004"));
    Invoice* credit = generated(recurring, at(2025, 3, 1), at(2025, 3, 2));
    credit->setDocumentTypeRaw(QStringLiteral("creditNote"));
    Invoice* cancelled = generated(recurring, at(2025, 3, 1), at(2025, 3, 2));
    cancelled->setCancelledByInvoiceID(QUuid::createUuid());
    Invoice* trashed = generated(recurring, at(2025, 3, 1), at(2025, 3, 2));
    trashed->setTrashedAt(at(2025, 3, 3));

    const std::optional<RecurringDuplicate> report = RecurringDuplicate::forInvoice(*draft, at(2025, 1, 1));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->invoices(), (QList<Invoice*> { issued, draft }));
    EXPECT_EQ(report->draftLabel(*issued), QStringLiteral("RE-2025-004"));
    // A single draft in the group needs no number in its label.
    EXPECT_EQ(report->draftLabel(*draft), QStringLiteral("Entwurf"));
    // An invoice of a kind that does not count gets no report of its own, although two others
    // share its date.
    EXPECT_FALSE(RecurringDuplicate::forInvoice(*credit, at(2025, 1, 1)));
}

TEST_F(DuplicateReportTest, DismissedSetReadsLinesAndWritesThemSorted)
{
    // One report id per line, since an id contains commas itself. The blank line in between is
    // skipped.
    defaults().setValue(QStringLiteral("recurringDuplicates.dismissed"), QStringLiteral("B,C\n\nA,D\n"));
    EXPECT_EQ(RecurringDuplicate::dismissed(defaults()), (QSet<QString> { QStringLiteral("B,C"), QStringLiteral("A,D") }));
    // The id is already in the set, so nothing is added, but the text is rewritten sorted and
    // without blank lines.
    RecurringDuplicate::dismiss(QStringLiteral("B,C"), defaults());
    EXPECT_EQ(defaults().stringValue(QStringLiteral("recurringDuplicates.dismissed")), QStringLiteral("A,D\nB,C"));
}

TEST_F(DuplicateReportTest, ReportingStartIsWrittenOnceAndReplacesAWrongType)
{
    // A text that is no date counts as missing and is replaced by the time passed in.
    defaults().setValue(QStringLiteral("recurringDuplicates.reportingStart"), QStringLiteral("gestern"));
    const Date first = RecurringDuplicate::reportingStart(defaults(), at(2025, 3, 1, 8));
    EXPECT_EQ(first, at(2025, 3, 1, 8));
    // The later time is ignored, because a valid start is already stored.
    EXPECT_EQ(RecurringDuplicate::reportingStart(defaults(), at(2025, 9, 1)), first);
}
