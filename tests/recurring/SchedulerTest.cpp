// Runs of the scheduler: catch-up, due limit, end date, skips, the save and its rollback, early
// generation, and the claims of several machines with their journals.
#include "RecurringTestSupport.h"

#include "recurring/PendingRecurrenceReleases.h"
#include "recurring/RecurringSchedule.h"

#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/authority/PreparedRecurrenceClaims.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"


namespace {

// Answers every claim with a fixed reply and records the calls.
class ScriptedClaims : public RecurrenceClaiming
{
public:
    // In the variant, false means the date is free and now belongs to the caller, and true means
    // that another machine holds it. An error means that no answer came.
    std::variant<bool, NumberAuthorityError> reply = false;
    // Fails from this call on (1-based); 0: never.
    int failFrom = 0;
    // Lists each date that was asked for, including calls answered with an error, because claim()
    // appends before it decides.
    QList<QDate> claimed;
    QList<QDate> released;
    QList<QDate> confirmed;
    // While set, release() reports an error and leaves no trace in released, so that list holds
    // accepted releases only.
    bool releaseFails = false;

    std::variant<bool, NumberAuthorityError> claim(const QUuid&, const QDateTime& date) override
    {
        // Claims arrive as instants, but the tests compare calendar days. Without the zone,
        // midnight of 1 March in Berlin (23:00 UTC on 28 February) could be read as the day
        // before.
        claimed.append(date.toTimeZone(QTimeZone("Europe/Berlin")).date());
        // The current call is already counted here, so failFrom = 1 fails the very first claim,
        // while failFrom = 2 answers one and fails the second and later ones.
        if (failFrom > 0 && claimed.size() >= failFrom)
            return NumberAuthorityError::couldNotClaim;
        return reply;
    }
    std::optional<NumberAuthorityError> release(const QUuid&, const QDateTime& date) override
    {
        if (releaseFails)
            return NumberAuthorityError::couldNotClaim;
        released.append(date.toTimeZone(QTimeZone("Europe/Berlin")).date());
        return std::nullopt;
    }
    std::optional<NumberAuthorityError> confirm(const QUuid&, const QDateTime& date) override
    {
        confirmed.append(date.toTimeZone(QTimeZone("Europe/Berlin")).date());
        return std::nullopt;
    }
};

} // namespace

class SchedulerTest : public RecurringTest
{ };

// The start on 15 January leaves four monthly dates due by 20 April. One run has to work through
// all of them and stop at the first date beyond today, 15 May.
TEST_F(SchedulerTest, CatchesUpEveryMissedDateOnceAndMovesPastToday)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 15) });
    const RecurringInvoiceScheduler::RunResult run = scheduler().run(*m_company, at(2025, 4, 20, 9));
    EXPECT_FALSE(run.failure);
    EXPECT_EQ(run.generated.size(), 4);
    EXPECT_EQ(generatedDays(*recurring),
        (QList<QDate> { { 2025, 1, 15 }, { 2025, 2, 15 }, { 2025, 3, 15 }, { 2025, 4, 15 } }));
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 5, 15));
    EXPECT_FALSE(view().hasChanges()) << "one save stores the run";

    // The next run on the same day finds nothing due.
    EXPECT_TRUE(scheduler().run(*m_company, at(2025, 4, 20, 18)).generated.isEmpty());
    EXPECT_EQ(recurring->generatedInvoices().size(), 4);
}

// The limit is the end of the day that lies the lead days after now, whatever the hour of the run.
// With now at 09:00 on 10 June and five lead days, all of 15 June is due and 00:00 on 16 June is
// not.
TEST_F(SchedulerTest, DueLimitWithAndWithoutLeadDays)
{
    struct Case
    {
        const char* what;
        Date next;
        int lead;
        bool due;
    };
    const Date now = at(2025, 6, 10, 9);
    const QList<Case> cases = {
        { "00:00 today", at(2025, 6, 10, 0), 0, true },
        { "23:59 today", at(2025, 6, 10, 23, 59), 0, true },
        { "00:00 tomorrow", at(2025, 6, 11, 0), 0, false },
        { "five days ahead with five lead days", at(2025, 6, 15, 12), 5, true },
        { "six days ahead with five lead days", at(2025, 6, 16, 0), 5, false },
    };
    for (const Case& c : cases) {
        // The scheduler keeps state in static members that outlives a single scheduler object, so
        // each case starts from a reset to stay independent of the one before.
        RecurringInvoiceScheduler::resetProcessState();
        RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = c.next,
            .leadDays = c.lead });
        (void)scheduler().run(*m_company, now);
        // One invoice is the most a case can give: the template starts at c.next, and the date
        // after that lies beyond the limit.
        EXPECT_EQ(recurring->generatedInvoices().size(), c.due ? 1 : 0) << c.what;
        // A run covers the templates of the whole company, so a template left in the store would
        // take part in the runs of the following cases.
        view().deleteObject(recurring);
        ASSERT_SAVED(view());
    }
}

// Two runs are needed to see both halves of the rule. The end date is compared by day and
// included, so 31 March is generated. The template is switched off only when a later date, 30
// April, falls due and turns out to lie past the end.
TEST_F(SchedulerTest, EndDateIncludesItsDayAndSwitchesTheTemplateOff)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 31), .next = at(2025, 3, 31),
        .end = at(2025, 3, 31) });
    (void)scheduler().run(*m_company, at(2025, 3, 31, 8));
    EXPECT_EQ(generatedDays(*recurring), QList<QDate> { QDate(2025, 3, 31) });
    // Switching off is tied to a due date past the end, not to the last generated one, so the
    // template stays on between 31 March and 30 April.
    EXPECT_TRUE(recurring->isActive()) << "the date after the end is not due yet";

    (void)scheduler().run(*m_company, at(2025, 4, 30, 8));
    EXPECT_EQ(recurring->generatedInvoices().size(), 1) << "30 April lies after the end date";
    EXPECT_FALSE(recurring->isActive());
}

// On 2 April the second company's template has 1 March to generate and 1 April past its end of 10
// March, so a single run both creates an invoice and switches the template off.
TEST_F(SchedulerTest, AdditionalCompanyRunsItsOwnTemplatesAndClearsBothFlags)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    ASSERT_SAVED(view());
    RecurringInvoice* mainTemplate = addTemplate({ .start = at(2025, 3, 1) });
    RecurringInvoice* otherTemplate = addTemplate({ .start = at(2025, 3, 1), .end = at(2025, 3, 10) });
    otherTemplate->setCompanyID(other->id());
    otherTemplate->setEffectiveIsActive(true);
    ASSERT_SAVED(view());

    (void)scheduler().run(*other, at(2025, 4, 2, 9));
    EXPECT_EQ(otherTemplate->generatedInvoices().size(), 1);
    // The invoice takes over the company of its template. Without that it would appear under the
    // main company.
    EXPECT_EQ(otherTemplate->generatedInvoices().first()->companyID(), std::optional<QUuid>(other->id()));
    // An additional company's template carries its state in two flags. Both must be cleared, or
    // one of them would still show the template as active.
    EXPECT_FALSE(otherTemplate->activeInCompany());
    EXPECT_FALSE(otherTemplate->isActive());
    // The main company's template was just as due on 2 April. It stays untouched because the run
    // was asked for the other company.
    EXPECT_TRUE(mainTemplate->generatedInvoices().isEmpty());
}

// Both templates are due but give no invoice, and they are treated differently: the one without a
// client is passed over silently, while the one with unreadable lines is reported in left and
// skipped from then on.
TEST_F(SchedulerTest, TemplatesWithoutLiveClientOrWithUnreadableLinesAreLeftAlone)
{
    RecurringInvoice* noClient = addTemplate({ .start = at(2025, 3, 1) });
    noClient->setClient(nullptr);
    RecurringInvoice* broken = addTemplate({ .start = at(2025, 3, 1), .name = QStringLiteral("Miete Lager") });
    // The text is valid JSON, but the id is not a UUID, so the line cannot be read. Generating
    // anyway would produce an invoice with missing lines.
    broken->setLineItemsJSON(QByteArrayLiteral("[{\"id\":\"nope\"}]"));
    ASSERT_SAVED(view());
    // Taken after the save, so that a time stamp set by the save itself does not look like a
    // change made by the run.
    const Date updated = noClient->updatedAt();

    const RecurringInvoiceScheduler::RunResult run = scheduler().run(*m_company, at(2025, 3, 5));
    EXPECT_TRUE(run.generated.isEmpty());
    EXPECT_EQ(noClient->updatedAt(), updated);
    // The date stays on 1 March, so the invoice is still owed once the lines can be read again.
    EXPECT_EQ(dayOf(broken->nextGenerationDate()), QDate(2025, 3, 1));
    // The size of one also shows that the template without a client is not reported.
    ASSERT_EQ(run.left.size(), 1);
    EXPECT_EQ(run.left.first().name, QStringLiteral("Miete Lager"));
    EXPECT_TRUE(RecurringInvoiceScheduler::skippedTemplates().contains(broken->id()));
}

// With autoSend the run does not stop at a draft: the invoice is issued, receives a number and is
// archived before the run returns it.
TEST_F(SchedulerTest, AutoSendIssuesWithANumber)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1), .autoSend = true });
    const RecurringInvoiceScheduler::RunResult run = scheduler().run(*m_company, at(2025, 3, 5));
    ASSERT_EQ(run.generated.size(), 1);
    EXPECT_TRUE(run.generated.first()->isIssued());
    EXPECT_FALSE(run.generated.first()->invoiceNumber().isEmpty());
    // Comparing the whole list shows that exactly one document was archived, under the number the
    // invoice finally carries.
    EXPECT_EQ(m_archived, QStringList { run.generated.first()->invoiceNumber() });
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 4, 1));
}

// Three dates are due (1 January, 1 February, 1 March), but the first one fails to issue. The run
// keeps that draft and stops this template, so that a lasting fault does not pile up drafts.
TEST_F(SchedulerTest, IssueFailureKeepsTheDraftAndLeavesTheTemplateUntilRestart)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .autoSend = true });
    RecurringInvoiceScheduler failing = scheduler();
    InvoiceArchiving refusing;
    // Issuing depends on the archive being built, so an error returned here makes the issue step
    // fail after the draft already exists.
    refusing.build = [](Invoice&, const CompanyProfile&, const Date&) -> Status {
        return Error::rule(QStringLiteral("Archiv nicht erstellt"));
    };
    failing.setArchiving(refusing);
    const RecurringInvoiceScheduler::RunResult run = failing.run(*m_company, at(2025, 3, 5));
    // The first due date stays a draft; the rest waits for the next start.
    ASSERT_EQ(run.generated.size(), 1);
    EXPECT_FALSE(run.generated.first()->isIssued());
    // The date moves past January although issuing failed. Otherwise the next run would create a
    // second invoice for the same day.
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 2, 1));
    ASSERT_EQ(run.left.size(), 1);
    EXPECT_EQ(run.left.first().reason, QStringLiteral("Ausstellen gescheitert"));
    // The draft and the advanced date are both stored. Only the issuing was given up.
    EXPECT_FALSE(view().hasChanges());
    // This is a new scheduler object without the refusing archive, and it still generates nothing:
    // the skip is kept for the process, not in the object.
    EXPECT_TRUE(scheduler().run(*m_company, at(2025, 3, 5)).generated.isEmpty()) << "skipped until restart";
}

// A run changes invoices and next dates together, so a failed save has to undo both. Keeping only
// one of them would either lose a due date or generate it twice.
TEST_F(SchedulerTest, FailedFinalSaveRollsEverythingBackAndSkipsTheTemplates)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    // A rule refuses a record the save carries along: the final save fails.
    bool refuse = true;
    // The hook runs inside the save and adds a record that is one byte over the allowed size.
    // Validation then refuses the save as a whole, including the valid invoice.
    view().addWillSaveHook([&refuse](ObjectContext& context) {
        // Saves made outside a run pass untouched. Only a save while the scheduler is working is
        // made to fail.
        if (!refuse || !RecurringInvoiceScheduler::isRunning())
            return;
        // Cleared before the insert so that the hook acts a single time and later saves can
        // succeed.
        refuse = false;
        auto* document = context.insert<ExpenseDocument>();
        document->setFileData(QByteArray(int(ExpenseDocument::maximumByteSize) + 1, 'x'));
    });
    const RecurringInvoiceScheduler::RunResult run = scheduler().run(*m_company, at(2025, 3, 5));
    ASSERT_TRUE(run.failure.has_value());
    // The list must be emptied with the rollback, since its pointers would refer to invoices that
    // no longer exist.
    EXPECT_TRUE(run.generated.isEmpty());
    EXPECT_TRUE(recurring->generatedInvoices().isEmpty());
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 3, 1));
    ASSERT_EQ(run.left.size(), 1);
    EXPECT_EQ(run.left.first().reason, QStringLiteral("Speichern gescheitert"));
}

// The busy state is shared by all scheduler objects of the process, so a different object started
// from inside the save is turned away as well.
TEST_F(SchedulerTest, SecondRunWhileOneWorksReturnsAtOnce)
{
    addTemplate({ .start = at(2025, 3, 1) });
    RecurringInvoiceScheduler outer = scheduler();
    RecurringInvoiceScheduler::RunResult inner;
    // The inner run starts while the outer one saves.
    view().addWillSaveHook([&](ObjectContext&) {
        // Once the inner run has answered that it was busy, later saves of the outer run do not
        // start another one.
        if (RecurringInvoiceScheduler::isRunning() && !inner.wasBusy)
            inner = scheduler().run(*m_company, at(2025, 3, 5));
    });
    const RecurringInvoiceScheduler::RunResult run = outer.run(*m_company, at(2025, 3, 5));
    EXPECT_TRUE(inner.wasBusy);
    EXPECT_TRUE(inner.generated.isEmpty());
    // The refused inner run leaves no mark on the outer one, which still generates and saves its
    // single invoice.
    EXPECT_EQ(run.generated.size(), 1);
}

// Generating early separates two dates that normally fall together: the invoice is dated on the
// day of the request, 20 May, while the delivery date keeps the planned 1 June. The schedule then
// moves on to 1 July, so the regular run in June does not bill the same period again.
TEST_F(SchedulerTest, EarlyGenerationDatesNowAndMovesTheScheduleOn)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    const Result<RecurringInvoiceScheduler::EarlyResult> early
        = scheduler().generateEarly(*recurring, *m_company, at(2025, 5, 20, 10));
    ASSERT_TRUE(early.ok());
    ASSERT_EQ(early->outcome, RecurringInvoiceScheduler::EarlyOutcome::created);
    EXPECT_EQ(dayOf(early->invoice->invoiceDate()), QDate(2025, 5, 20));
    EXPECT_EQ(dayOf(*early->invoice->deliveryDate()), QDate(2025, 6, 1));
    EXPECT_EQ(dayOf(early->invoice->dueDate()), QDate(2025, 6, 15));
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 7, 1));
    // generateEarly() saves by itself. The caller has nothing left to store.
    EXPECT_FALSE(view().hasChanges());

    // Nothing left to bring forward once the next date is due.
    recurring->setNextGenerationDate(at(2025, 5, 20));
    const Result<RecurringInvoiceScheduler::EarlyResult> none
        = scheduler().generateEarly(*recurring, *m_company, at(2025, 5, 20, 10));
    // A date that is already due belongs to the normal run. This is reported as an outcome, not as
    // an error, so ok() holds and the caller has to look at the outcome.
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->outcome, RecurringInvoiceScheduler::EarlyOutcome::notAvailable);
}

// The name is a number where a text is expected. The result is again a success with its own
// outcome, and neither an invoice nor a moved date may remain.
TEST_F(SchedulerTest, EarlyGenerationMakesNoInvoiceFromUnreadableLines)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    recurring->setLineItemsJSON(QByteArrayLiteral("[{\"name\":1}]"));
    ASSERT_SAVED(view());
    const Result<RecurringInvoiceScheduler::EarlyResult> early
        = scheduler().generateEarly(*recurring, *m_company, at(2025, 5, 20));
    ASSERT_TRUE(early.ok());
    EXPECT_EQ(early->outcome, RecurringInvoiceScheduler::EarlyOutcome::linesUnreadable);
    EXPECT_TRUE(recurring->generatedInvoices().isEmpty());
    // The planned date is kept, so the same period can be generated once the lines are readable.
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 6, 1));
}

// A failed issue does not undo the early invoice. The outcome stays created, and stayedDraft is
// the only sign for the caller that the document has not gone out.
TEST_F(SchedulerTest, EarlyGenerationUnderAutoSendThatCannotIssueSaysSo)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1), .autoSend = true });
    RecurringInvoiceScheduler failing = scheduler();
    InvoiceArchiving refusing;
    refusing.build = [](Invoice&, const CompanyProfile&, const Date&) -> Status { return Error::rule(QStringLiteral("nein")); };
    failing.setArchiving(refusing);
    const Result<RecurringInvoiceScheduler::EarlyResult> early = failing.generateEarly(*recurring, *m_company, at(2025, 5, 20));
    ASSERT_TRUE(early.ok());
    EXPECT_EQ(early->outcome, RecurringInvoiceScheduler::EarlyOutcome::created);
    EXPECT_TRUE(early->stayedDraft);
    EXPECT_FALSE(early->invoice->isIssued());
}

// Two claimers share one store, which stands for two machines. At the run on 2 April both 1 March
// and 1 April are due, the first held by machine 7 and the second free for machine 8.
TEST_F(SchedulerTest, ClaimHeldElsewhereSkipsTheDateButMovesOn)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    auto store = std::make_shared<MemoryCounterStore>();
    // Another machine generated 1 March already.
    CasRecurrenceClaimer elsewhere(store, 7, 5);
    // This only checks that an answer came back instead of an error. The bool inside is not looked
    // at.
    ASSERT_TRUE(std::holds_alternative<bool>(elsewhere.claim(recurring->id(), at(2025, 3, 1).toDateTime())));

    const RecurringInvoiceScheduler::RunResult run
        = scheduler(std::make_shared<CasRecurrenceClaimer>(store, 8, 5)).run(*m_company, at(2025, 4, 2));
    EXPECT_EQ(generatedDays(*recurring), QList<QDate> { QDate(2025, 4, 1) });
    // The schedule advances over the skipped date too. If it stayed on 1 March, each later run
    // would ask for that date again.
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 5, 1));
    EXPECT_FALSE(run.failure);
}

// A machine that comes back days later never generates again what another one generated and saved;
// only a hold whose generation was never confirmed is taken over.
TEST_F(SchedulerTest, ASavedGenerationIsNeverTakenOverHoweverLateTheOtherMachineComes)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    auto store = std::make_shared<MemoryCounterStore>();
    // The time of the store in seconds. The lambda holds it by reference, so raising the variable
    // later moves the clock for all claimers of this store.
    double clock = 1'000'000;
    store->setClock([&clock] { return clock; });
    const QUuid other = QUuid::createUuid();
    // Another machine claimed an occurrence of a second template and died before saving it.
    CasRecurrenceClaimer dead(store, 7, 5);
    // False means that machine 7 obtained the hold. It never confirms it, as if it had stopped
    // before its save.
    ASSERT_FALSE(std::get<bool>(dead.claim(other, at(2025, 3, 1).toDateTime())));

    auto claims = std::make_shared<CasRecurrenceClaimer>(store, 8, 5);
    scheduler(claims).run(*m_company, at(2025, 3, 2));
    ASSERT_EQ(generatedDays(*recurring), QList<QDate> { QDate(2025, 3, 1) });
    // After the save the run confirms its claim, and the record then carries the holder's number
    // negated: machine 8 leaves -8.
    EXPECT_EQ(store->record(CasRecurrenceClaimer::recordName(recurring->id(), at(2025, 3, 1).toDateTime()))->value, -8);

    // Three days, or 259,200 seconds, let the unconfirmed hold of machine 7 grow old.
    clock += 3 * 24 * 3600.0;
    CasRecurrenceClaimer late(store, 9, 5);
    // Machine 9 is told that the confirmed date is held elsewhere, whatever its age, while in the
    // next line it takes over the unconfirmed one.
    EXPECT_TRUE(std::get<bool>(late.claim(recurring->id(), at(2025, 3, 1).toDateTime())));
    EXPECT_FALSE(std::get<bool>(late.claim(other, at(2025, 3, 1).toDateTime())));
}

// Two runs play through an outage. In the first the claims get no answer, so invoices are made on
// trust as drafts and noted in the journal. The second asks again for the noted dates and keeps or
// discards each draft by the answer.
TEST_F(SchedulerTest, UnreachableClaimServiceMakesJournaledDraftsThatTheNextRunSettles)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    auto claims = std::make_shared<ScriptedClaims>();
    // The very first claim fails, so none of the two due dates, 1 March and 1 April, gets an
    // answer.
    claims->failFrom = 1;
    const RecurringInvoiceScheduler::RunResult first = scheduler(claims).run(*m_company, at(2025, 4, 2));
    ASSERT_EQ(first.generated.size(), 2);
    EXPECT_EQ(claims->claimed.size(), 1) << "after the first failure nothing more is asked";
    // A new journal object over the same defaults reads the entries, which shows that they were
    // written there and would survive a restart.
    const QList<PendingRecurrenceClaims::Entry> pending = PendingRecurrenceClaims(defaults()).load();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.first().invoiceID, first.generated.first()->id());

    // Next run: the service answers; 1 March is held elsewhere, 1 April is ours.
    struct Split : ScriptedClaims
    {
        // Only the first question is answered with true. The journal is asked in order, so that is
        // 1 March, and 1 April gets false.
        std::variant<bool, NumberAuthorityError> claim(const QUuid& id, const QDateTime& date) override
        {
            // Called only for its recording. The base reply is dropped, and the count it has just
            // raised decides the answer below.
            ScriptedClaims::claim(id, date);
            return claimed.size() == 1;
        }
    };
    auto answers = std::make_shared<Split>();
    (void)scheduler(answers).run(*m_company, at(2025, 4, 3));
    EXPECT_TRUE(PendingRecurrenceClaims(defaults()).load().isEmpty());
    EXPECT_TRUE(first.generated.at(0)->isTrashed()) << "held elsewhere: the untouched draft goes to the trash";
    EXPECT_FALSE(first.generated.at(1)->isTrashed());
    // The trashed draft keeps its link to the template, so both are still found. No third one was
    // made, because the next date of 1 May is not yet due on 3 April.
    EXPECT_EQ(recurring->generatedInvoices().size(), 2);
}

// Three journal entries meet three different fates: the first belongs to another company, the
// second is answered, the third meets the failure.
TEST_F(SchedulerTest, ReconcileStopsAtAFailingClaimAndKeepsOtherCompaniesEntries)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    // The next date lies far ahead in September, so the journal entries are the only dates in
    // play.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1), .next = at(2025, 9, 1) });
    QList<PendingRecurrenceClaims::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        auto* draft = view().insert<Invoice>();
        draft->setRecurringInvoice(recurring);
        if (i == 0)
            draft->setCompanyID(other->id());
        entries.append({ recurring->id(), at(2025, 3 + i, 1), draft->id(), draft->updatedAt() });
    }
    ASSERT_SAVED(view());
    const PendingRecurrenceClaims journal(defaults());
    journal.store(entries);

    auto claims = std::make_shared<ScriptedClaims>();
    // The other company's entry is not asked about, so the first claim is for 1 April and
    // succeeds, and the second, for 1 May, fails.
    claims->failFrom = 2;
    // The object is kept in a variable because claimsUnavailable() is asked of the same scheduler
    // that met the failure.
    RecurringInvoiceScheduler run = scheduler(claims);
    run.reconcilePendingClaims(*m_company);
    EXPECT_TRUE(run.claimsUnavailable());
    // The other company's entry stays; the first of ours is settled; the failing one and the rest stay.
    EXPECT_EQ(journal.load(), (QList<PendingRecurrenceClaims::Entry> { entries.at(0), entries.at(2) }));
}

// A release that cannot be delivered stays queued for a later attempt. Losing it would leave the
// date held though no invoice exists for it.
TEST_F(SchedulerTest, QueuedReleasesAreSentInOrderUntilOneFails)
{
    const QUuid id = QUuid::createUuid();
    const PendingRecurrenceReleases releases(defaults());
    // The third pair repeats the first and is dropped, so two remain in their original order.
    releases.add({ { id, at(2025, 3, 1) }, { id, at(2025, 4, 1) }, { id, at(2025, 3, 1) } });
    ASSERT_EQ(releases.load().size(), 2) << "one entry per template and date";

    auto claims = std::make_shared<ScriptedClaims>();
    claims->releaseFails = true;
    scheduler(claims).flushPendingReleases();
    // The first release fails, and nothing is removed from the queue, neither that entry nor the
    // one behind it.
    EXPECT_EQ(releases.load().size(), 2);
    claims->releaseFails = false;
    scheduler(claims).flushPendingReleases();
    EXPECT_EQ(claims->released, (QList<QDate> { { 2025, 3, 1 }, { 2025, 4, 1 } }));
    // An emptied queue removes its key from the defaults instead of leaving an empty list behind.
    EXPECT_FALSE(defaults().contains(QString::fromLatin1(PendingRecurrenceReleases::key)));
}

// The next date guards against double generation at the store. A save that changes it is refused
// when the stored date is no longer the one this context had read.
TEST_F(SchedulerTest, StoreRefusesToAdvanceOverANextDateSavedElsewhere)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    const QUuid id = recurring->id();
    // Another context read the same template and advanced it first.
    std::unique_ptr<ObjectContext> other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        FetchRequest request = RecurringInvoice::fetchRequest();
        request.where(Predicate::equal(QStringLiteral("id"), id));
        RecurringInvoice* copy = other->fetchFirst<RecurringInvoice>(request);
        ASSERT_NE(copy, nullptr);
        copy->setNextGenerationDate(at(2025, 4, 1));
        ASSERT_TRUE(other->saveIfChanged().ok());
    });

    // Both contexts write the same new value, 1 April. Comparing the new values would find no
    // difference, so the conflict has to come from the old one: this context still started from 1
    // March.
    recurring->setNextGenerationDate(at(2025, 4, 1));
    // The invoice travels in the same save as the date, so refusing the date keeps the duplicate
    // invoice out as well.
    auto* invoice = view().insert<Invoice>();
    invoice->setRecurringInvoice(recurring);
    const Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), StoreErrorCode::MergeConflict);
    EXPECT_TRUE(saved.error().description().contains(QStringLiteral("geändert"))) << qPrintable(saved.error().description());
    // Drops the refused invoice and date. They would otherwise be part of the next save and fail
    // it again.
    view().rollback();

    // Other attributes of the row are written as before.
    view().refreshObject(recurring, false);
    // The guard covers a changed next date, so a rename alone goes through although another
    // context has saved the row in the meantime.
    recurring->setName(QStringLiteral("Wartung neu"));
    EXPECT_TRUE(view().saveIfChanged().ok());
}

// The run fetches the template while 1 March is still open, and loses that date to another context
// just before its own save. It must then drop its work, read the stored dates and go on with 1
// April only.
TEST_F(SchedulerTest, RunThatMeetsAnotherProcessesSaveStartsOverOnTheStoredDates)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    const QUuid id = recurring->id();
    std::unique_ptr<ObjectContext> other = controller().container().newBackgroundContext();
    bool raced = false;
    // Between this run's fetch and its save another context generates 1 March.
    view().addWillSaveHook([&](ObjectContext&) {
        if (raced)
            return;
        // Set before the other context works, so the interference happens once and the repeated
        // attempt of the run can save.
        raced = true;
        other->performAndWait([&] {
            FetchRequest request = RecurringInvoice::fetchRequest();
            request.where(Predicate::equal(QStringLiteral("id"), id));
            RecurringInvoice* copy = other->fetchFirst<RecurringInvoice>(request);
            auto* invoice = other->insert<Invoice>();
            invoice->setRecurringInvoice(copy);
            invoice->setDeliveryDate(at(2025, 3, 1));
            copy->setNextGenerationDate(at(2025, 4, 1));
            ASSERT_TRUE(other->saveIfChanged().ok());
        });
    });
    const RecurringInvoiceScheduler::RunResult run = scheduler().run(*m_company, at(2025, 4, 2));
    EXPECT_FALSE(run.failure);
    // Discards the values this context has cached, so that the invoice saved by the other context
    // becomes visible.
    view().refreshAllObjects();
    EXPECT_EQ(generatedDays(*recurring), (QList<QDate> { { 2025, 3, 1 }, { 2025, 4, 1 } }));
    // The result counts what this run stored in the end. The March invoice of the abandoned
    // attempt is not among them.
    ASSERT_EQ(run.generated.size(), 1);
    EXPECT_EQ(dayOf(*run.generated.first()->deliveryDate()), QDate(2025, 4, 1));
    // A lost race is no fault of the template, so it is not put on the skip list and later runs
    // still handle it.
    EXPECT_TRUE(RecurringInvoiceScheduler::skippedTemplates().isEmpty());
}

namespace {

// Records each claim with its template, and answers "held elsewhere" for the listed ones.
class RecordingClaims : public RecurrenceClaiming
{
public:
    // The lists keep order and repetition, so that a test can compare the whole sequence of
    // questions, not just the set of dates.
    QList<std::pair<QUuid, QDate>> claimed;
    QList<std::pair<QUuid, QDate>> released;
    QList<std::pair<QUuid, QDate>> heldElsewhere;

    // The single place that turns an instant into a Berlin day. The helpers below use it too, so
    // planned and recorded dates cannot differ by their conversion.
    static QDate day(const QDateTime& date) { return date.toTimeZone(QTimeZone("Europe/Berlin")).date(); }
    std::variant<bool, NumberAuthorityError> claim(const QUuid& id, const QDateTime& date) override
    {
        claimed.append({ id, day(date) });
        return heldElsewhere.contains(std::pair { id, day(date) });
    }
    std::optional<NumberAuthorityError> release(const QUuid& id, const QDateTime& date) override
    {
        released.append({ id, day(date) });
        return std::nullopt;
    }
    // Accepts confirmations without recording them. Tests that look at confirmations collect them
    // elsewhere.
    std::optional<NumberAuthorityError> confirm(const QUuid&, const QDateTime&) override { return std::nullopt; }
};

// Brings planned pairs into the form RecordingClaims stores, with order and duplicates kept, so
// the two lists can be compared directly.
QList<std::pair<QUuid, QDate>> daysOf(const QList<std::pair<QUuid, Date>>& planned)
{
    QList<std::pair<QUuid, QDate>> days;
    for (const auto& [id, date] : planned)
        days.append({ id, RecordingClaims::day(date.toDateTime()) });
    return days;
}

// Turns planned pairs into the input of PreparedRecurrenceClaims::prepare() while keeping the full
// instant, since a claim is made for a date with its time.
QList<PreparedRecurrenceClaims::Occurrence> occurrencesOf(const QList<std::pair<QUuid, Date>>& planned)
{
    QList<PreparedRecurrenceClaims::Occurrence> list;
    for (const auto& [id, date] : planned)
        list.append({ id, date.toDateTime() });
    return list;
}

} // namespace

// The claims asked ahead of a run are exactly those the run asks, so none waits on the window's
// thread and none holds a date for a day that is not generated.
TEST_F(SchedulerTest, TheClaimsPlannedAheadAreThoseTheRunAsks)
{
    RecurringInvoice* behind = addTemplate({ .start = at(2025, 1, 15) });
    // On 20 April, 1 April would be due as well, but it lies after the end date. Only 1 February
    // and 1 March may be claimed.
    RecurringInvoice* ending
        = addTemplate({ .start = at(2025, 2, 1), .end = at(2025, 3, 1), .name = QStringLiteral("Endet") });
    // Starts in September and must add no claim at all.
    addTemplate({ .start = at(2025, 9, 1), .name = QStringLiteral("Später") });
    // A draft generated while the service was away, and a date to give back.
    auto* draft = view().insert<Invoice>();
    draft->setRecurringInvoice(behind);
    ASSERT_SAVED(view());
    // An entry without an answer has to be asked again by the next run, so the plan must contain
    // it besides the dates that are due.
    PendingRecurrenceClaims(defaults()).store({ { behind->id(), at(2024, 12, 15), draft->id(), draft->updatedAt() } });
    PendingRecurrenceReleases(defaults()).add({ { ending->id(), at(2025, 1, 1) } });

    auto recording = std::make_shared<RecordingClaims>();
    const RecurringInvoiceScheduler::PlannedClaims planned
        = scheduler(recording).plannedClaims(*m_company, at(2025, 4, 20, 9));
    EXPECT_TRUE(recording->claimed.isEmpty()) << "planning asks nothing";
    (void)scheduler(recording).run(*m_company, at(2025, 4, 20, 9));

    // Equality covers the order as well, so journal entries and templates must be walked in the
    // same sequence by plan and run.
    EXPECT_EQ(daysOf(planned.claims), recording->claimed);
    EXPECT_EQ(daysOf(planned.releases), recording->released);
    EXPECT_EQ(recording->claimed.size(), 1 + 4 + 2) << "the journaled draft, four months behind, two before the end";
}

// The run over answers asked ahead: a date held elsewhere is skipped, a date nobody asked about is
// generated as a journaled draft, and the confirmations go on to be sent later.
TEST_F(SchedulerTest, ARunOverAnswersAskedAheadSkipsHeldDatesAndJournalsUnaskedOnes)
{
    // By 2 April three dates are due: 1 February, 1 March and 1 April. Each will take a different
    // path through the run.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 2, 1) });
    auto service = std::make_shared<RecordingClaims>();
    service->heldElsewhere.append({ recurring->id(), QDate(2025, 3, 1) });
    RecurringInvoiceScheduler::PlannedClaims planned = scheduler(service).plannedClaims(*m_company, at(2025, 4, 2));
    ASSERT_EQ(planned.claims.size(), 3);
    // 1 April was not asked ahead (as if the run found more due than planned).
    planned.claims.removeLast();
    QList<QDate> confirmed;
    // The service is asked here, before the run starts. The object returned keeps the answers and
    // passes later confirmations to the lambda, so the run itself has no need to reach the
    // service.
    const std::shared_ptr<PreparedRecurrenceClaims> prepared
        = PreparedRecurrenceClaims::prepare(*service, occurrencesOf(planned.releases), occurrencesOf(planned.claims),
            [&](const QUuid&, const QDateTime& date) { confirmed.append(RecordingClaims::day(date)); });
    ASSERT_EQ(service->claimed.size(), 2);

    RecurringInvoiceScheduler run = scheduler(prepared);
    const RecurringInvoiceScheduler::RunResult result = run.run(*m_company, at(2025, 4, 2));
    EXPECT_EQ(service->claimed.size(), 2) << "the run itself asks the service nothing";
    EXPECT_EQ(generatedDays(*recurring), (QList<QDate> { { 2025, 2, 1 }, { 2025, 4, 1 } }));
    // Only February is confirmed: March was not generated here, and April was generated without a
    // claim that could be confirmed.
    EXPECT_EQ(confirmed, QList<QDate> { QDate(2025, 2, 1) });
    const QList<PendingRecurrenceClaims::Entry> journal = PendingRecurrenceClaims(defaults()).load();
    // The journal lets a later run ask for 1 April after all, as it would after an outage.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(dayOf(journal.first().date), QDate(2025, 4, 1));
    EXPECT_FALSE(result.failure);
}

// The application's runs wait for their claims without holding the thread: nothing is generated
// before the answers come, a second run meanwhile does nothing, and the answers start the run.
TEST_F(SchedulerTest, TheApplicationsRunGeneratesOnlyOnceTheClaimsAskedAheadHaveAnswered)
{
    // The application run uses the real time, so the start is relative to now. Seventy days back
    // leaves more than one monthly date due, and the expected count is taken from the plan instead
    // of being fixed.
    RecurringInvoice* recurring = addTemplate({ .start = Date::now().addingSeconds(-70 * 24 * 3600.0) });
    auto service = std::make_shared<RecordingClaims>();
    RecurringInvoiceScheduler::setClaimsProvider([service] { return service; });
    std::function<void(std::shared_ptr<RecurrenceClaiming>)> answer;
    RecurringInvoiceScheduler::PlannedClaims asked;
    int preparations = 0;
    // The preparer stores the callback and returns without answering, which lets the test decide
    // when the answers arrive.
    RecurringInvoiceScheduler::setClaimsPreparer([&](const RecurringInvoiceScheduler::PlannedClaims& planned,
                                                     std::function<void(std::shared_ptr<RecurrenceClaiming>)> done) {
        ++preparations;
        asked = planned;
        answer = std::move(done);
    });
    // Empty until the completion is called, which tells a run that is still waiting from one that
    // finished with zero invoices.
    std::optional<int> generated;
    RecurringInvoiceScheduler::runForApplication(view(), defaults(), [&](int count, auto) { generated = count; });
    // This run must end without calling its completion and without asking for claims again. The
    // count of preparations below proves the latter.
    RecurringInvoiceScheduler::runForApplication(view(), defaults(), [&](int, auto) { ADD_FAILURE() << "second run"; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(preparations, 1);
    EXPECT_FALSE(generated);
    EXPECT_TRUE(recurring->generatedInvoices().isEmpty());
    ASSERT_FALSE(asked.claims.isEmpty());

    // Delivering the answers starts the waiting run, and it finishes within this call, so the
    // result can be checked in the next line.
    answer(PreparedRecurrenceClaims::prepare(*service, {}, occurrencesOf(asked.claims), {}));
    ASSERT_TRUE(generated);
    EXPECT_EQ(*generated, int(asked.claims.size()));
    EXPECT_EQ(int(recurring->generatedInvoices().size()), *generated);
    // Both hooks are static, and this one refers to local variables of the test. Left in place, it
    // would be called by later tests after those variables are gone.
    RecurringInvoiceScheduler::setClaimsPreparer({});
    RecurringInvoiceScheduler::setClaimsProvider({});
}
