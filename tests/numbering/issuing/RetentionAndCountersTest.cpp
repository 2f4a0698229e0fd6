// The counter reset, the trash purge and the numbering reconciliation.
#include "IssuingTestSupport.h"

#include "numbering/issuing/CounterReset.h"
#include "numbering/issuing/NumberingReconciler.h"
#include "numbering/issuing/TrashRetention.h"
#include "numbering/SequenceKey.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>

using NumberingTestSupport::BrokenTable;

// Runs the counter reset, the trash rules and the numbering reconciliation on a real store and
// compares the result in memory with what was written. The helpers build a new service for each
// call over the one view() and hand over m_today as the clock where a clock is asked for, so a
// test moves time by its dates and never waits. A test arranges its documents, saves them, runs
// the service and then checks; storedValue reads the store itself and so shows whether the service
// saved. The callbacks of the reset and of the reconciliation are read straight after the call, so
// they must have run by then.
class RetentionTest : public IssuingTest
{
protected:
    // The result starts empty, so a reset that never reports back equals neither true nor false
    // and fails either expectation. The callback writes into a local variable by reference, which
    // is why it has to run before resetAll returns.
    std::optional<bool> reset(const CompanyProfile& profile, std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        std::optional<bool> result;
        CounterReset(view(), std::move(authority), [this] { return m_today; })
            .resetAll(profile, [&](bool ok) { result = ok; });
        return result;
    }
    TrashRetention retention() { return TrashRetention(view(), m_archive.archiving()); }
    // Asks a pointer that was taken before the purge, so it relies on the context keeping the
    // object's memory after a deletion. A purged object may show as invalid or as deleted, and
    // either one counts as gone.
    bool exists(const ManagedObject* object)
    {
        return object->isValid() && !object->isDeleted();
    }
    // Passes no authority, so the outcome rests on the local store alone. The flag catches a run
    // that ends without calling back.
    void reconcile()
    {
        bool finished = false;
        NumberingReconciler(view(), nullptr, [this] { return m_today; }, m_archive.archiving()).run([&] { finished = true; });
        EXPECT_TRUE(finished);
    }
};

// ---- Counter reset -----------------------------------------------------------------------------

TEST_F(RetentionTest, ResetIsRefusedOnceSomethingWasIssued)
{
    // The counter at 12 is the witness of this test: a reset that went through would leave it at
    // 0.
    addSequence(QStringLiteral("invoice"), 2025, 12);
    addQuote(QStringLiteral("AN-1"))->setStatusRaw(QStringLiteral("draft"));
    // Being in the trash does not undo that a number was given out, so a sent invoice blocks the
    // reset from there too.
    Invoice* trashedSent = addInvoice(QStringLiteral("RE-1"));
    trashedSent->setStatusRaw(QStringLiteral("sent"));
    trashedSent->setTrashedAt(m_today);
    ASSERT_SAVED(view());
    EXPECT_EQ(reset(*m_company), false);
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 12);

    // With the invoice back to a draft, the sent quote is the one issued document left. The second
    // refusal therefore shows that quotes are checked as well as invoices.
    trashedSent->setStatusRaw(QStringLiteral("draft"));
    Quote* quote = addQuote(QStringLiteral("AN-2"));
    quote->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    EXPECT_EQ(reset(*m_company), false);
    // A refusal must not leave pending changes behind, or the next unrelated save would write part
    // of a reset.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(RetentionTest, ResetIsRefusedWhenTheCheckCannotBeMade)
{
    addSequence(QStringLiteral("invoice"), 2025, 12);
    ASSERT_SAVED(view());
    // No document exists here, so the unreadable table is the sole reason to refuse. A check that
    // cannot be made counts as a possible issue, not as a free pass, and this holds for either
    // table on its own.
    for (const char* table : { "Invoice", "Quote" }) {
        BrokenTable broken(storePath(), QString::fromLatin1(table));
        EXPECT_EQ(reset(*m_company), false) << table;
    }
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 12);
}

TEST_F(RetentionTest, ResetTouchesOnlyTheCompanysOwnCounters)
{
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    // The other company counts under a key of its own, so two invoice counters for 2025 can stand
    // side by side: 12 for the main company and 9 for this one.
    const QString otherInvoice = SequenceKey::storageKey(QStringLiteral("invoice"), other);
    addSequence(QStringLiteral("invoice"), 2025, 12);
    // A year long past is set to 0 like the current one, so the reset goes by the counters that
    // exist and not by today's year alone.
    addSequence(QStringLiteral("invoice"), 2019, 80);
    addSequence(QStringLiteral("quote"), 2025, 3);
    // Customer numbers are counted under period 0 and are no document numbers, so this counter has
    // to stay at 44.
    addSequence(QStringLiteral("customer"), 0, 44);
    addSequence(otherInvoice, 2025, 9);
    ASSERT_SAVED(view());
    auto authority = std::make_shared<ManualAuthority>();

    EXPECT_EQ(reset(*m_company, authority), true);

    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 0);
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2019), 0);
    EXPECT_EQ(counter(QStringLiteral("quote"), 2025), 0);
    EXPECT_EQ(counter(QStringLiteral("customer"), 0), 44);
    EXPECT_EQ(counter(otherInvoice, 2025), 9);
    // A kind that had no counter gets one for the current year, while a year without any counter,
    // such as 2018, is not made up.
    EXPECT_TRUE(numbering().sequenceExists(QStringLiteral("deliveryNote"), 2025).value());
    EXPECT_FALSE(numbering().sequenceExists(QStringLiteral("deliveryNote"), 2018).value());
    // The authority must hear of the old years too, or it would go on counting from the former
    // value. It records a reset as key, slash and period.
    EXPECT_TRUE(authority->resets.contains(QStringLiteral("invoice/2019")));
    EXPECT_FALSE(view().hasChanges());

    // An authority that fails takes the whole reset back.
    addSequence(QStringLiteral("invoice"), 2025, 5);
    ASSERT_SAVED(view());
    // The counter was put at 5 again, so a reset that failed halfway would show as 0. Staying at 5
    // keeps the local counter in step with an authority that did not reset.
    authority->failure = NumberAuthorityError::couldNotClaim;
    EXPECT_EQ(reset(*m_company, authority), false);
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 5);
}

// ---- Trash ---------------------------------------------------------------------------------------

TEST_F(RetentionTest, PurgeDeletesExpiredDraftsStrictlyAfterThirtyDays)
{
    const Date now = m_today;
    // The limit is exclusive: an invoice trashed exactly 30 days ago stays, one trashed a second
    // earlier goes. A comparison that included the limit would delete both.
    Invoice* exactly = draft({ { 1, 10 } });
    exactly->setTrashedAt(now.addingDays(-30));
    Invoice* older = draft({ { 1, 10 } });
    older->setTrashedAt(now.addingDays(-30).addingSeconds(-1));
    ASSERT_SAVED(view());

    retention().purgeExpired(now);

    EXPECT_TRUE(exists(exactly));
    EXPECT_FALSE(exists(older));
    // The test does not save after the purge, so no pending changes means that purgeExpired wrote
    // the deletion itself.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(RetentionTest, PurgeNeverDeletesIssuedDocumentsOrLockedExpenses)
{
    // Ninety days is well past the limit, so age alone would delete everything below and what
    // survives does so for another reason.
    const Date longAgo = m_today.addingDays(-90);
    Invoice* original = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    Invoice* cancellation = issued(QStringLiteral("ST-1"), { { -1, 100 } });
    cancellation->setDocumentType(DocumentType::cancellation);
    // The two invoices name each other by id. Deleting either would leave the other pointing at
    // nothing.
    cancellation->setOriginalInvoiceID(original->id());
    original->setStatusRaw(QStringLiteral("cancelled"));
    original->setCancelledByInvoiceID(cancellation->id());
    Invoice* credit = issued(QStringLiteral("GS-1"), { { -1, 10 } });
    credit->setDocumentType(DocumentType::creditNote);
    for (Invoice* invoice : { original, cancellation, credit })
        invoice->setTrashedAt(longAgo);
    // The two expenses differ in lockedAt alone, so the lock is what keeps the first one.
    auto* locked = view().insert<Expense>();
    locked->setLockedAt(longAgo);
    locked->setTrashedAt(longAgo);
    auto* unlocked = view().insert<Expense>();
    unlocked->setTrashedAt(longAgo);
    ASSERT_SAVED(view());

    retention().purgeExpired(m_today);

    for (Invoice* invoice : { original, cancellation, credit }) {
        // Stops the test here on failure, since the lines after it read the same object.
        ASSERT_TRUE(exists(invoice)) << qPrintable(invoice->invoiceNumber());
        // A cleared date may come back from the store as an invalid variant or as a valid one that
        // is null, and both pass. Reading the store shows that the invoice was taken out of the
        // trash for good and not just in memory.
        EXPECT_FALSE(storedValue("Invoice", invoice->id(), "trashedAt").isValid()
            && !storedValue("Invoice", invoice->id(), "trashedAt").isNull());
    }
    // Coming back from the trash changes the trash date and nothing else: the invoice is still
    // cancelled and still tied to its cancellation.
    EXPECT_EQ(storedValue("Invoice", original->id(), "statusRaw").toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(original->cancelledByInvoiceID(), cancellation->id());
    EXPECT_TRUE(exists(locked));
    EXPECT_FALSE(locked->trashedAt().has_value());
    EXPECT_FALSE(exists(unlocked));

    // Emptying the trash keeps them as well.
    credit->setTrashedAt(m_today);
    ASSERT_SAVED(view());
    // Emptying does not wait for the thirty days: the credit note was trashed at m_today and is
    // dealt with at once. As an issued document it is put back instead of deleted.
    retention().emptyTrash(CompanyScope::main(), m_today);
    EXPECT_TRUE(exists(credit));
    EXPECT_FALSE(credit->trashedAt().has_value());
}

TEST_F(RetentionTest, PurgeTakesBackWhatOthersStillNeed)
{
    const Date longAgo = m_today.addingDays(-60);
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    // This quote belongs to the other company, yet emptying the main company's trash is expected
    // to put it back as well. Its order confirmation number is a number given out, which the plain
    // quote below lacks.
    Quote* confirmed = addQuote(QStringLiteral("AN-1"), other);
    confirmed->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    confirmed->setTrashedAt(longAgo);
    Quote* plain = addQuote(QStringLiteral("AN-2"));
    plain->setTrashedAt(longAgo);
    auto* supplier = view().insert<Supplier>();
    supplier->setTrashedAt(longAgo);
    auto* bought = view().insert<Expense>();
    // The expense is not in the trash and still refers to the supplier, so the supplier has to
    // come back. The second supplier has no expense and can go.
    bought->setSupplier(supplier);
    auto* lonely = view().insert<Supplier>();
    lonely->setTrashedAt(longAgo);
    ASSERT_SAVED(view());

    retention().emptyTrash(CompanyScope::main(), m_today);
    ASSERT_SAVED(view());

    EXPECT_TRUE(exists(confirmed));
    EXPECT_FALSE(confirmed->trashedAt().has_value());
    EXPECT_FALSE(exists(plain));
    EXPECT_TRUE(exists(supplier));
    EXPECT_FALSE(supplier->trashedAt().has_value());
    EXPECT_FALSE(exists(lonely));
}

TEST_F(RetentionTest, DeletingACancellationForGoodGivesItsOriginalBackItsState)
{
    // The status before the cancellation was overwritten with "cancelled", so it has to be
    // derived: no number gives a draft, a number with a paid date gives paid, and a number alone
    // gives sent.
    struct Case
    {
        const char* number;
        bool paidDate;
        const char* expected;
    };
    for (const Case& c : { Case { "RE-1", false, "sent" }, Case { "RE-2", true, "paid" }, Case { "", false, "draft" } }) {
        Invoice* original = issued(QString::fromLatin1(c.number), { { 1, 100 } });
        Invoice* cancellation = issued(QStringLiteral("ST-x"), { { -1, 100 } });
        cancellation->setDocumentType(DocumentType::cancellation);
        cancellation->setOriginalInvoiceID(original->id());
        original->setCancelledByInvoiceID(cancellation->id());
        original->setStatusRaw(QStringLiteral("cancelled"));
        if (c.paidDate)
            original->setPaidDate(m_today);
        ASSERT_SAVED(view());

        // Only the cancellation is handed over, so the original is found through the links set
        // above.
        retention().releaseCancelledOriginal(*cancellation, m_today);

        EXPECT_EQ(original->statusRaw(), QString::fromLatin1(c.expected)) << c.number;
        EXPECT_FALSE(original->cancelledByInvoiceID().has_value());
        // Drops whatever the release left unsaved, so that the next case does not save it along
        // with its own documents.
        view().rollback();
    }
}

TEST_F(RetentionTest, DaysRemaining)
{
    // The days left are 30 less the days in the trash, and never below zero: 1 day gives 29, 45
    // days give 0 and not -15.
    EXPECT_EQ(TrashRetention::daysRemaining(m_today.addingDays(-1), m_today), 29);
    // Zero days left does not yet mean deleted, since the purge still keeps a document at exactly
    // thirty days.
    EXPECT_EQ(TrashRetention::daysRemaining(m_today.addingDays(-30), m_today), 0);
    EXPECT_EQ(TrashRetention::daysRemaining(m_today.addingDays(-45), m_today), 0);
    EXPECT_EQ(TrashRetention::daysRemaining(m_today, m_today), 30);
}

TEST_F(RetentionTest, OnlyDraftsMoveToTheTrash)
{
    Invoice* sent = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    Invoice* open = draft({ { 1, 100 } });
    EXPECT_FALSE(retention().moveDraftToTrash(*sent, m_today));
    EXPECT_FALSE(sent->trashedAt().has_value());
    EXPECT_TRUE(retention().moveDraftToTrash(*open, m_today));
    // No save stands in this test, so finding the date in the store shows that moveDraftToTrash
    // saves by itself.
    EXPECT_EQ(storedValue("Invoice", open->id(), "trashedAt").value<Date>(), m_today);
}

// ---- Reconciliation ----------------------------------------------------------------------------

TEST_F(RetentionTest, ReconciliationClearsFlagsOfUniqueNumbersOnly)
{
    // A flagged number is one still to be confirmed as unique. The status varies between the calls
    // because it decides whether a document takes part in the comparison.
    auto flaggedInvoice = [&](const QString& number, const char* status, const CompanyProfile* company = nullptr) {
        Invoice* invoice = addInvoice(number, company);
        invoice->setStatusRaw(QString::fromLatin1(status));
        invoice->setNumberNeedsConfirmation(true);
        return invoice;
    };
    Invoice* unique = flaggedInvoice(QStringLiteral("RE-1"), "sent");
    Invoice* twiceA = flaggedInvoice(QStringLiteral("RE-2"), "sent");
    // A cancelled credit note collides with a sent invoice: neither status nor document type makes
    // the shared RE-2 acceptable, so both flags stay.
    Invoice* twiceB = flaggedInvoice(QStringLiteral("RE-2"), "cancelled");
    twiceB->setDocumentType(DocumentType::creditNote);
    // A draft does not hold its number yet, so this second RE-1 must not stop the flag of the sent
    // one from being cleared.
    Invoice* draftTwin = addInvoice(QStringLiteral("RE-1"));
    draftTwin->setStatusRaw(QStringLiteral("draft"));
    // An invoice in the trash keeps its number and is confirmed like the others.
    Invoice* trashed = flaggedInvoice(QStringLiteral("RE-3"), "paid");
    trashed->setTrashedAt(m_today);
    Quote* quote = addQuote(QStringLiteral("AN-1"));
    quote->setStatusRaw(QStringLiteral("sent"));
    quote->setNumberNeedsConfirmation(true);
    quote->setDeliveryNotesNeedConfirmation(true);
    Quote* confirmedTwice = addQuote(QStringLiteral("AN-2"));
    confirmedTwice->setOrderConfirmationNeedsConfirmation(true);
    // The order confirmation number is read out of the archived data. AN-3 carries the same AB-1
    // without a flag of its own and still counts as the duplicate.
    confirmedTwice->setOrderConfirmationArchiveData(QByteArrayLiteral("AB-1"));
    addQuote(QStringLiteral("AN-3"))->setOrderConfirmationArchiveData(QByteArrayLiteral("AB-1"));
    // A number that cannot be read cannot be shown to be unique, so the flag has to stay.
    Quote* unreadable = addQuote(QStringLiteral("AN-4"));
    unreadable->setOrderConfirmationNeedsConfirmation(true);
    unreadable->setOrderConfirmationArchiveData(QByteArrayLiteral("broken"));
    // The same number in another company is no duplicate.
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    Invoice* elsewhere = flaggedInvoice(QStringLiteral("RE-1"), "sent", other);
    ASSERT_SAVED(view());

    reconcile();

    EXPECT_FALSE(storedValue("Invoice", unique->id(), "numberNeedsConfirmation").toBool());
    EXPECT_FALSE(trashed->numberNeedsConfirmation());
    EXPECT_TRUE(twiceA->numberNeedsConfirmation());
    EXPECT_TRUE(twiceB->numberNeedsConfirmation());
    EXPECT_FALSE(elsewhere->numberNeedsConfirmation());
    EXPECT_FALSE(quote->numberNeedsConfirmation());
    EXPECT_FALSE(quote->deliveryNotesNeedConfirmation());
    EXPECT_TRUE(confirmedTwice->orderConfirmationNeedsConfirmation());
    EXPECT_TRUE(unreadable->orderConfirmationNeedsConfirmation());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(RetentionTest, ReconciliationWithAFailingAuthorityKeepsThatSequencesFlags)
{
    // An invoice and a credit note are counted under different keys, so one sequence can fail
    // while the other is confirmed.
    Invoice* invoice = addInvoice(QStringLiteral("RE-1"));
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setNumberNeedsConfirmation(true);
    Invoice* credit = addInvoice(QStringLiteral("GS-1"));
    credit->setDocumentType(DocumentType::creditNote);
    credit->setStatusRaw(QStringLiteral("sent"));
    credit->setNumberNeedsConfirmation(true);
    // Flagged without a kept period: their own dates tell the counters.
    invoice->setInvoiceDate(m_today);
    credit->setInvoiceDate(m_today);
    ASSERT_SAVED(view());

    struct FailingFor : ManualAuthority
    {
        // Answers with an error for one key and leaves the rest to the base class, which records
        // the raise. Returning at once keeps done from being called a second time.
        void raise(const QString& key, qint32 period, qint64 value, const QList<qint32>& legacy, Done done) override
        {
            if (key == QLatin1String("creditNote"))
                return done(NumberAuthorityError::couldNotClaim);
            ManualAuthority::raise(key, period, value, legacy, std::move(done));
        }
    };
    auto authority = std::make_shared<FailingFor>();
    bool finished = false;
    // The helper of the fixture passes no authority, so the reconciler is built here by hand.
    NumberingReconciler(view(), authority, [this] { return m_today; }, m_archive.archiving()).run([&] { finished = true; });

    EXPECT_TRUE(finished);
    EXPECT_FALSE(invoice->numberNeedsConfirmation());
    EXPECT_TRUE(credit->numberNeedsConfirmation());
    // The period 2025 comes from the invoice date, as no period was kept with the number.
    EXPECT_TRUE(authority->raised.contains(QStringLiteral("invoice/2025")));
}

TEST_F(RetentionTest, ReconciliationWithoutFlagsSavesNothing)
{
    Invoice* open = draft({ { 1, 100 } });
    // Stands for an edit in progress elsewhere in the same view. A reconciliation with nothing to
    // confirm must not save, or it would write this note without being asked.
    open->setHeaderNote(QStringLiteral("noch nicht gespeichert"));
    reconcile();
    EXPECT_TRUE(view().hasChanges());
    EXPECT_TRUE(storedValue("Invoice", open->id(), "headerNote").isNull());
    view().rollback();
}
