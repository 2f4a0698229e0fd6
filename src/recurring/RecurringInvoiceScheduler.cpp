// The recurring scheduler: runs, decisions, early generation and the process-wide guard.
#include "recurring/RecurringInvoiceScheduler.h"

#include "recurring/PendingRecurrenceReleases.h"
#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringLineAmounts.h"
#include "recurring/RecurringLog.h"
#include "recurring/RecurringSchedule.h"

#include "company/CompanyDirectory.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "numbering/authority/RecurrenceClaiming.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/UserDefaults.h"

#include <QDateTime>
#include <QPointer>

namespace {

// Walks a company's due templates from one due date to the next, decides per date between draft,
// issued invoice, unclaimed draft and skip, and saves the moved dates with the new invoices. run
// repeats runOnce after save conflicts; generateEarly takes the same steps for a single date.
// occurrenceDecision asks the claim service and confirmClaims follows once the save is through;
// dates without an answer go to m_pending, which reconcilePendingClaims works off in a later run.
// runForApplication chains the companies and uses plannedClaims to have the answers fetched ahead.
// The flags and the skip set are shared by the schedulers of the process, without a lock.
bool s_isRunning = false;

// Held in memory alone, so a restart gives the templates in it a new try.
QSet<QUuid>& skipped()
{
    static QSet<QUuid> set;
    return set;
}

// Held for the life of a run or an early generation.
class RunningFlag
{
public:
    RunningFlag() { s_isRunning = true; }
    ~RunningFlag() { s_isRunning = false; }
    // A copy's destructor would clear the flag while the first holder still works. The constructor
    // sets the flag without looking, so callers test s_isRunning first.
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

// Separates a save lost to another process, which leads to another pass, from other failures,
// which end the run and put the touched templates on the skip set.
bool isConflict(const Error& error)
{
    return error.code() == StoreErrorCode::MergeConflict;
}

// Two processes that started over this often without getting a save through are not waited for.
constexpr int maximumPasses = 4;

// The company's templates that are active where it reads them and due before the horizon.
FetchRequest activeTemplatesDueBefore(const CompanyScope& scope, const Date& horizon)
{
    // runOnce must clear the flag read here when a template ends, or the template would be fetched
    // again.
    const Predicate active = scope.isMain() ? Predicate::equal(QStringLiteral("isActive"), true)
                                            : Predicate::equal(QStringLiteral("activeInCompany"), true);
    FetchRequest request = RecurringInvoice::fetchRequest();
    // A coarse, exclusive filter: 60 days from 1 March give 30 April, and a template dated 30
    // April is not fetched. The exact limit per template is dueLimit, which the callers apply.
    request.where(scope.predicate(QStringLiteral("companyID"), active)
        && Predicate::less(QStringLiteral("nextGenerationDate"), QVariant::fromValue(horizon)));
    return request;
}

} // namespace

RecurringInvoiceScheduler::RecurringInvoiceScheduler(ObjectContext& viewContext, UserDefaults& defaults,
    std::shared_ptr<NumberAuthority> authority, std::shared_ptr<RecurrenceClaiming> claims)
    : m_context(&viewContext)
    , m_defaults(&defaults)
    , m_authority(std::move(authority))
    , m_claims(std::move(claims))
    , m_pending(defaults)
    , m_archiving(InvoiceArchiving::installed())
{ }

namespace {

std::function<std::shared_ptr<RecurrenceClaiming>()>& claimsProvider()
{
    static std::function<std::shared_ptr<RecurrenceClaiming>()> provider;
    return provider;
}

} // namespace

void RecurringInvoiceScheduler::setClaimsProvider(std::function<std::shared_ptr<RecurrenceClaiming>()> provider)
{
    claimsProvider() = std::move(provider);
}

namespace {

RecurringInvoiceScheduler::ClaimsPreparer& claimsPreparer()
{
    static RecurringInvoiceScheduler::ClaimsPreparer preparer;
    return preparer;
}

bool s_isPreparing = false;

} // namespace

void RecurringInvoiceScheduler::setClaimsPreparer(ClaimsPreparer preparer)
{
    claimsPreparer() = std::move(preparer);
}

bool RecurringInvoiceScheduler::prepareClaims(
    const PlannedClaims& planned, std::function<void(std::shared_ptr<RecurrenceClaiming>)> done)
{
    if (!claimsPreparer())
        return false;
    claimsPreparer()(planned, std::move(done));
    return true;
}

void RecurringInvoiceScheduler::runForApplication(ObjectContext& viewContext, UserDefaults& defaults,
    std::function<void(int generated, QList<LeftTemplate> left)> done)
{
    // done is not called here; the chain under way reports to its own caller.
    if (s_isPreparing)
        return;
    // Kept by whoever holds the step waiting for answers; a chain whose answers never come (the
    // database was detached meanwhile) goes with them and lets the next run start.
    struct Chain
    {
        ~Chain() { s_isPreparing = false; }
        QPointer<ObjectContext> context;
        // A plain pointer, unlike the context: the defaults must outlive a chain that waits for
        // answers.
        UserDefaults* defaults = nullptr;
        QList<CompanyScope> scopes;
        int generated = 0;
        QList<LeftTemplate> left;
        std::function<void(int, QList<LeftTemplate>)> done;
        std::function<void()> next;
    };
    auto chain = std::make_shared<Chain>();
    chain->context = &viewContext;
    chain->defaults = &defaults;
    chain->scopes = CompanyDirectory::activeScopes(viewContext);
    chain->done = std::move(done);
    s_isPreparing = true;
    // next is stored inside the chain, so a strong capture would keep the chain alive by itself
    // and its destructor would not run. The strong references are the local one and the copy in
    // runWith, which the preparer holds while it works.
    std::weak_ptr<Chain> weak = chain;
    chain->next = [weak] {
        const std::shared_ptr<Chain> c = weak.lock();
        if (!c)
            return;
        auto finish = [c] {
            s_isPreparing = false;
            if (auto done = std::move(c->done))
                done(c->generated, c->left);
        };
        // The context was destroyed between two companies: end with what was counted so far.
        if (!c->context)
            return finish();
        CompanyProfile* company = nullptr;
        CompanyScope scope;
        // Scopes without a profile are passed over. takeFirst shrinks the list, so the chain ends
        // once it is empty.
        while (!company && !c->scopes.isEmpty()) {
            scope = c->scopes.takeFirst();
            company = CompanyDirectory::profile(scope, *c->context);
        }
        if (!company)
            return finish();
        // The answers may come back later: the company is looked up again then.
        auto runWith = [c, scope](std::shared_ptr<RecurrenceClaiming> claims) {
            if (c->context) {
                if (CompanyProfile* company = CompanyDirectory::profile(scope, *c->context)) {
                    // Built anew, since the scheduler that planned is gone when an answer comes
                    // late. The prepared service then takes the place of the attached one.
                    RecurringInvoiceScheduler scheduler = forApplication(*c->context, *c->defaults);
                    scheduler.setClaims(std::move(claims));
                    const RunResult result = scheduler.run(*company, Date::now());
                    c->generated += int(result.generated.size());
                    c->left += result.left;
                }
            }
            // Goes on even when this company's profile has vanished or its run failed, so one
            // company does not hold up those after it.
            if (c->next)
                c->next();
        };
        const RecurringInvoiceScheduler scheduler = forApplication(*c->context, *c->defaults);
        // Without a service or a preparer the run starts at once, and the next company follows
        // inside this same call.
        if (!scheduler.m_claims || !claimsPreparer())
            return runWith(scheduler.m_claims);
        claimsPreparer()(scheduler.plannedClaims(*company, Date::now()), runWith);
    };
    chain->next();
}

RecurringInvoiceScheduler::PlannedClaims RecurringInvoiceScheduler::plannedClaims(
    const CompanyProfile& company, const Date& now) const
{
    PlannedClaims planned;
    if (!m_claims)
        return planned;
    for (const PendingRecurrenceReleases::Entry& entry : PendingRecurrenceReleases(*m_defaults).load())
        planned.releases.append({ entry.templateID, entry.date });
    const CompanyScope scope = CompanyDirectory::scope(company);
    for (const PendingRecurrenceClaims::Entry& entry : m_pending.load()) {
        // The same tests as in reconcilePendingClaims: entries it would drop or leave to another
        // company get no claim planned.
        const Invoice* invoice = Invoice::fetch(entry.invoiceID, *m_context);
        if (invoice && CompanyScope::fromCompanyID(invoice->companyID()) == scope && invoice->recurringInvoice())
            planned.claims.append({ entry.templateID, entry.date });
    }
    // The due dates the run's loop walks, without moving any template on.
    const Date horizon = m_calendar.dateAfterDays(60, now);
    const FetchRequest request = activeTemplatesDueBefore(scope, horizon);
    // A failed fetch plans no template claims; the run fetches again and reports its own failure.
    for (RecurringInvoice* recurring : m_context->fetch<RecurringInvoice>(request).valueOr({})) {
        if (!RecurringSchedule::hasLiveClient(*recurring) || skipped().contains(recurring->id())
            || RecurringLineAmounts::hasUnreadableLines(*recurring))
            continue;
        const Date due = RecurringSchedule::dueLimit(*recurring, now, m_calendar);
        const std::optional<Date> end = RecurringSchedule::endLimit(*recurring, m_calendar);
        const RecurrenceInterval interval = RecurrenceInterval::of(*recurring);
        Date dueDate = recurring->nextGenerationDate();
        // As many as the run could walk; a template far behind is bounded like a run of years.
        for (int steps = 0; dueDate < due && steps < 1000; ++steps) {
            // The end itself is excluded. A monthly template at 1 January with a due limit of 15
            // March plans 1 January, 1 February and 1 March; an end limit of 1 March drops the
            // last.
            if (end && !(dueDate < *end))
                break;
            // occurrenceDecision skips such a date before it asks, so no answer is needed ahead.
            if (!RecurringSchedule::hasGeneratedInvoice(*recurring, dueDate, m_calendar))
                planned.claims.append({ recurring->id(), dueDate });
            const Date following = interval.nextOccurrence(recurring->startDate(), dueDate, m_calendar);
            // An interval that does not move forward would plan the same date again until the step
            // limit.
            if (!(dueDate < following))
                break;
            dueDate = following;
        }
    }
    return planned;
}

RecurringInvoiceScheduler::PlannedClaims RecurringInvoiceScheduler::earlyClaims(
    const RecurringInvoice& recurring, const Date& now) const
{
    PlannedClaims planned;
    if (!m_claims || RecurringLineAmounts::hasUnreadableLines(recurring))
        return planned;
    // Makes the tests of generateEarly ahead of its claim, but leaves the template unchanged.
    const std::optional<Date> early = RecurringSchedule::earlyGenerationDate(recurring, now, m_calendar);
    if (early && !RecurringSchedule::hasGeneratedInvoice(recurring, *early, m_calendar))
        planned.claims.append({ recurring.id(), *early });
    return planned;
}

RecurringInvoiceScheduler RecurringInvoiceScheduler::forApplication(ObjectContext& viewContext)
{
    return forApplication(viewContext, UserDefaults::standard());
}

RecurringInvoiceScheduler RecurringInvoiceScheduler::forApplication(ObjectContext& viewContext, UserDefaults& defaults)
{
    // No number authority is passed. The provider is asked on each call and its answer is not
    // cached, so a provider set later takes effect with the next scheduler.
    return RecurringInvoiceScheduler(viewContext, defaults, nullptr, claimsProvider() ? claimsProvider()() : nullptr);
}

bool RecurringInvoiceScheduler::isRunning()
{
    return s_isRunning;
}

const QSet<QUuid>& RecurringInvoiceScheduler::skippedTemplates()
{
    return skipped();
}

void RecurringInvoiceScheduler::skipUntilRestart(const QList<QUuid>& templates, const QString& reason)
{
    for (const QUuid& id : templates) {
        // A template already in the set is not logged again; its first reason stands.
        if (skipped().contains(id))
            continue;
        skipped().insert(id);
        qCCritical(lcRecurring).noquote() << QStringLiteral("Vorlage %1 bis zum nächsten Start übergangen: %2")
                                                 .arg(id.toString(QUuid::WithoutBraces).toUpper(), reason);
    }
}

void RecurringInvoiceScheduler::resetProcessState()
{
    s_isRunning = false;
    skipped().clear();
}

RecurringInvoiceScheduler::RunResult RecurringInvoiceScheduler::run(const CompanyProfile& company, const Date& now)
{
    RunResult result;
    if (s_isRunning) {
        result.wasBusy = true;
        return result;
    }
    const RunningFlag running;
    // Reset per run, not per pass: if the service failed in the first pass, the repeats go on
    // without asking it.
    m_claimsUnavailable = false;
    if (m_claims) {
        // Both steps stay outside the passes, so a rollback there does not undo what they saved.
        // Their order is the one plannedClaims lists. A failure while reconciling sets
        // m_claimsUnavailable, and the passes then generate unclaimed drafts.
        flushPendingReleases();
        reconcilePendingClaims(company);
    }
    // Invoices that issuing stored before a pass met another process's save stay generated.
    QList<Invoice*> kept;
    for (int pass = 0; pass < maximumPasses; ++pass) {
        // A fresh result per pass: left and failure come from the last pass alone.
        result = RunResult();
        if (runOnce(company, now, result))
            break;
        kept += result.generated;
        // Cleared because kept has them now; after a conflict in the last pass they would
        // otherwise be listed twice. Two issued invoices from a lost pass and three from the next
        // make five in the result.
        result.generated.clear();
    }
    result.generated = kept + result.generated;
    return result;
}

bool RecurringInvoiceScheduler::runOnce(const CompanyProfile& company, const Date& now, RunResult& result)
{
    const CompanyScope scope = CompanyDirectory::scope(company);
    const Date horizon = m_calendar.dateAfterDays(60, now);
    const FetchRequest request = activeTemplatesDueBefore(scope, horizon);
    const Result<QList<RecurringInvoice*>> fetched = m_context->fetch<RecurringInvoice>(request);
    if (!fetched) {
        // A failure returns true as well: it ends the passes, while false asks for another one.
        result.failure = fetched.error();
        return true;
    }

    // Taken before the first change, so a failed save can undo dates, flags and unsaved invoices
    // together.
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    QList<RecurringInvoice*> touched;
    QList<QUuid> skippedNow;
    QList<std::pair<QUuid, Date>> claimedNow;
    auto leave = [&](RecurringInvoice& recurring, const QString& reason) {
        // Remembers the ids this pass added, so a conflict takes back just those.
        if (!skipped().contains(recurring.id()))
            skippedNow.append(recurring.id());
        skipUntilRestart({ recurring.id() }, reason);
        result.left.append({ recurring.id(), recurring.name(), reason });
    };

    for (RecurringInvoice* recurring : fetched.value()) {
        if (!RecurringSchedule::hasLiveClient(*recurring) || skipped().contains(recurring->id()))
            continue;
        const Date due = RecurringSchedule::dueLimit(*recurring, now, m_calendar);
        // The limit is exclusive. A template that is not due yet stays unchanged, including its
        // updatedAt.
        if (!(recurring->nextGenerationDate() < due))
            continue;
        // Lines that are stored but cannot be read would make empty invoices.
        if (RecurringLineAmounts::hasUnreadableLines(*recurring)) {
            leave(*recurring, QStringLiteral("Positionen nicht lesbar"));
            continue;
        }
        const std::optional<Date> end = RecurringSchedule::endLimit(*recurring, m_calendar);
        const RecurrenceInterval interval = RecurrenceInterval::of(*recurring);
        bool stopped = false;
        while (recurring->nextGenerationDate() < due) {
            if (end && !(recurring->nextGenerationDate() < *end))
                break;
            const Date dueDate = recurring->nextGenerationDate();
            // Moved on before the decision, so a skipped date is passed too; otherwise the loop
            // would meet the same date again.
            recurring->setNextGenerationDate(interval.nextOccurrence(recurring->startDate(), dueDate, m_calendar));
            const OccurrenceDecision decision = occurrenceDecision(*recurring, dueDate);
            if (decision == OccurrenceDecision::skip)
                continue;
            const bool wantsIssue = decision == OccurrenceDecision::generateAndIssue;
            const Generated generated = makeInvoice(*recurring, company, dueDate, std::nullopt, now, wantsIssue);
            result.generated.append(generated.invoice);
            // Unclaimed dates stay out, as reconcilePendingClaims confirms them later. Without a
            // claim service the list stays empty, so confirmClaims does not reach the null
            // service.
            if (m_claims && decision != OccurrenceDecision::generateUnclaimed)
                claimedNow.append({ recurring->id(), dueDate });
            // Holds the templates that made an invoice in this pass, which are the ones left until
            // restart when the save fails. One that merely skipped dates is not among them.
            if (!touched.contains(recurring))
                touched.append(recurring);
            if (decision == OccurrenceDecision::generateUnclaimed) {
                // The invoice's updatedAt is journaled as a mark, by which reconcilePendingClaims
                // tells whether the draft was changed since.
                m_pending.append({ recurring->id(), dueDate, generated.invoice->id(), generated.invoice->updatedAt() });
            } else if (wantsIssue && !generated.issued) {
                // The date stays moved on and the invoice stays in the result, but later dates
                // wait: with three due and the first not issued, the other two are not generated
                // before a restart.
                leave(*recurring, QStringLiteral("Ausstellen gescheitert"));
                stopped = true;
                break;
            }
        }
        if (stopped)
            continue;
        // A template is switched off once a date that is due reaches the end. With next date and
        // end limit both 1 March, a due limit of 15 March ends it; with 20 February it stays
        // active until a later run.
        if (end && recurring->nextGenerationDate() < due && !(recurring->nextGenerationDate() < *end)) {
            recurring->setIsActive(false);
            if (recurring->companyID())
                recurring->setActiveInCompany(false);
        }
        recurring->setUpdatedAt(now);
    }

    // Issuing saves on its own: those invoices are stored whatever the final save does.
    QList<Invoice*> stored;
    // Collected before the save and the rollback: an invoice still marked as inserted exists in
    // the context alone, and its pointer must not be returned after the rollback.
    for (Invoice* invoice : std::as_const(result.generated)) {
        if (!invoice->isInserted())
            stored.append(invoice);
    }
    const Status saved = m_context->saveIfChanged();
    if (saved) {
        confirmClaims(claimedNow);
        return true;
    }
    m_context->rollBack(snapshot);
    result.generated = stored;
    if (isConflict(saved.error())) {
        // Another process saved the same templates meanwhile: start over on what it stored.
        for (const QUuid& id : std::as_const(skippedNow))
            skipped().remove(id);
        for (RecurringInvoice* recurring : std::as_const(touched))
            m_context->refreshObject(recurring, false);
        // The whole fetched list, because templates that skipped dates or were switched off have
        // changed without entering touched.
        for (RecurringInvoice* recurring : fetched.value())
            m_context->refreshObject(recurring, false);
        result.left.clear();
        return false;
    }
    logSaveFailure(saved.error(), QStringLiteral("Serienrechnungen"));
    for (RecurringInvoice* recurring : std::as_const(touched)) {
        // A template left because issuing failed already has its entry, with the earlier reason.
        if (!skipped().contains(recurring->id()))
            result.left.append({ recurring->id(), recurring->name(), QStringLiteral("Speichern gescheitert") });
        skipUntilRestart({ recurring->id() }, QStringLiteral("Speichern gescheitert"));
    }
    result.failure = saved.error();
    return true;
}

// Without a claim service the template alone decides, and not even an existing invoice is looked
// for. With one, a date that has its invoice is skipped before any question is sent.
RecurringInvoiceScheduler::OccurrenceDecision RecurringInvoiceScheduler::occurrenceDecision(
    RecurringInvoice& recurring, const Date& dueDate)
{
    const OccurrenceDecision byTemplate
        = recurring.autoSend() ? OccurrenceDecision::generateAndIssue : OccurrenceDecision::generateDraft;
    if (!m_claims)
        return byTemplate;
    if (RecurringSchedule::hasGeneratedInvoice(recurring, dueDate, m_calendar))
        return OccurrenceDecision::skip;
    if (m_claimsUnavailable)
        return OccurrenceDecision::generateUnclaimed;
    const auto answer = m_claims->claim(recurring.id(), dueDate.toDateTime());
    if (!std::holds_alternative<bool>(answer)) {
        // One failed answer stops the asking for the rest of the run. With three due dates lacking
        // an invoice and the first claim failing, all three become unclaimed drafts after a single
        // request, even if the template issues automatically.
        m_claimsUnavailable = true;
        return OccurrenceDecision::generateUnclaimed;
    }
    // true means the date is held elsewhere, false that the claim was granted.
    return std::get<bool>(answer) ? OccurrenceDecision::skip : byTemplate;
}

Result<RecurringInvoiceScheduler::EarlyResult> RecurringInvoiceScheduler::generateEarly(
    RecurringInvoice& recurring, const CompanyProfile& company, const Date& now)
{
    if (s_isRunning)
        return EarlyResult { EarlyOutcome::busy };
    const std::optional<Date> early = RecurringSchedule::earlyGenerationDate(recurring, now, m_calendar);
    if (!early)
        return EarlyResult { EarlyOutcome::notAvailable };
    if (RecurringLineAmounts::hasUnreadableLines(recurring))
        return EarlyResult { EarlyOutcome::linesUnreadable };
    const RunningFlag running;
    m_claimsUnavailable = false;
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    // Moved on ahead of the decision, so a date generated elsewhere is still saved as passed.
    recurring.setNextGenerationDate(
        RecurrenceInterval::of(recurring).nextOccurrence(recurring.startDate(), *early, m_calendar));
    recurring.setUpdatedAt(now);
    const OccurrenceDecision decision = occurrenceDecision(recurring, *early);

    EarlyResult result { EarlyOutcome::generatedElsewhere };
    if (decision != OccurrenceDecision::skip) {
        const bool wantsIssue = decision == OccurrenceDecision::generateAndIssue;
        const Generated generated = makeInvoice(recurring, company, *early, now, now, wantsIssue);
        if (decision == OccurrenceDecision::generateUnclaimed)
            m_pending.append({ recurring.id(), *early, generated.invoice->id(), generated.invoice->updatedAt() });
        // stayedDraft is also true for an automatic template whose claim got no answer: wantsIssue
        // is false then, and issuing is left to reconcilePendingClaims.
        result = EarlyResult { EarlyOutcome::created, generated.invoice, recurring.autoSend() && !generated.issued };
    }
    const Status saved = m_context->saveIfChanged();
    if (!saved) {
        m_context->rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Serienrechnung vorziehen"));
        return saved.error();
    }
    // Skipped and unclaimed dates were not granted a claim here, so there is nothing to confirm.
    if (m_claims && (decision == OccurrenceDecision::generateDraft || decision == OccurrenceDecision::generateAndIssue))
        confirmClaims({ { recurring.id(), *early } });
    return result;
}

void RecurringInvoiceScheduler::confirmClaims(const QList<std::pair<QUuid, Date>>& occurrences)
{
    // Only once the invoices are saved: a machine that dies before leaves a hold that expires.
    // A claim that failed later in the run does not keep these from being confirmed: an
    // unconfirmed hold of a saved invoice would expire and let another machine generate it again.
    for (const auto& [templateID, dueDate] : occurrences) {
        // A result that tests true is the failure. The dates after it in the list stay
        // unconfirmed.
        if (m_claims->confirm(templateID, dueDate.toDateTime())) {
            m_claimsUnavailable = true;
            qCWarning(lcRecurring).noquote()
                << QStringLiteral("Erzeugung von Vorlage %1 nicht bestätigt").arg(templateID.toString(QUuid::WithoutBraces).toUpper());
            return;
        }
    }
}

void RecurringInvoiceScheduler::flushPendingReleases()
{
    if (!m_claims)
        return;
    const PendingRecurrenceReleases releases(*m_defaults);
    for (const PendingRecurrenceReleases::Entry& entry : releases.load()) {
        // As with confirm, true means failure. This entry and those behind it stay queued for a
        // later run.
        if (m_claims->release(entry.templateID, entry.date.toDateTime()))
            return;
        releases.remove(entry);
    }
}

void RecurringInvoiceScheduler::reconcilePendingClaims(const CompanyProfile& company)
{
    if (!m_claims)
        return;
    const CompanyScope scope = CompanyDirectory::scope(company);
    for (const PendingRecurrenceClaims::Entry& entry : m_pending.load()) {
        Invoice* invoice = Invoice::fetch(entry.invoiceID, *m_context);
        // The journal is written before the invoice is saved, so an entry can outlast a save that
        // failed; it is dropped here.
        if (!invoice) {
            m_pending.remove(entry);
            continue;
        }
        // Kept in the journal for a run of that other company, which brings the matching profile.
        if (CompanyScope::fromCompanyID(invoice->companyID()) != scope)
            continue;
        RecurringInvoice* recurring = invoice->recurringInvoice();
        if (!recurring) {
            m_pending.remove(entry);
            continue;
        }
        const auto answer = m_claims->claim(entry.templateID, entry.date.toDateTime());
        if (!std::holds_alternative<bool>(answer)) {
            // The entry has not been removed yet, so a later run asks again.
            m_claimsUnavailable = true;
            return;
        }
        m_pending.remove(entry);
        if (!std::get<bool>(answer))
            confirmClaims({ { entry.templateID, entry.date } });
        // Less than a second apart counts as unchanged: 0.4 seconds passes, 1.0 does not. A small
        // rounding difference is thus not taken for an edit.
        const bool untouched = !invoice->isIssued() && !invoice->isTrashed()
            && std::abs(invoice->updatedAt().secondsSinceReference() - entry.generatedAt.secondsSinceReference()) < 1;
        // An edited, issued or trashed invoice stays as it is, even when another machine holds the
        // date.
        if (!untouched)
            continue;
        if (std::get<bool>(answer)) {
            // A snapshot per draft: a failed save undoes this move to the trash alone, and the
            // loop goes on with the next entry.
            const ChangeSnapshot snapshot = m_context->changeSnapshot();
            const Date now = Date::now();
            invoice->setTrashedAt(now);
            invoice->setUpdatedAt(now);
            const Status saved = m_context->saveIfChanged();
            if (!saved) {
                m_context->rollBack(snapshot);
                logSaveFailure(saved.error(), QStringLiteral("Serien-Entwurf in den Papierkorb"));
            }
        } else if (recurring->autoSend()) {
            (void)issue(*invoice, company);
        }
    }
}
