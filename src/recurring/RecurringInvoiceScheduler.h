// Turns due recurring templates into invoices, each due date of a template once. It is no timer:
// windows run it when they appear and become active again, one company per run.
//
// Once per due date rests on three guards: the template's next date is advanced before its invoice
// is built and saved with it, and the store writes that advance only over the date this process
// read (a second process that generated the date meanwhile makes the save fail as a conflict, after
// which the run rolls back and starts over on the stored dates); one run or early generation at a
// time within the process; and, with a claim service attached (several machines), a claim of each
// due date before it is generated, with journals for claims that could not be made or must be
// given back.
#pragma once

#include "recurring/PendingRecurrenceClaims.h"
#include "recurring/RecurrenceCalendar.h"

#include "numbering/issuing/InvoiceArchiving.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/Result.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class CompanyProfile;
class Invoice;
class NumberAuthority;
class ObjectContext;
class RecurrenceClaiming;
class RecurringInvoice;
class UserDefaults;

class RecurringInvoiceScheduler
{
public:
    enum class OccurrenceDecision { generateDraft, generateAndIssue, generateUnclaimed, skip };

    // A template the process leaves alone until the next start, and why.
    struct LeftTemplate
    {
        QUuid id;
        QString name;
        QString reason;
        bool operator==(const LeftTemplate&) const = default;
    };

    struct RunResult
    {
        // In generation order.
        QList<Invoice*> generated;
        // Templates this run left for the next start (issuing or the save failed).
        QList<LeftTemplate> left;
        // The failed fetch or final save; the context is back where it was before the run.
        std::optional<Error> failure;
        // Another run or an early generation of this process was at work: nothing was done.
        bool wasBusy = false;
    };

    struct Generated
    {
        Invoice* invoice = nullptr;
        bool issued = false;
    };

    enum class EarlyOutcome {
        created,
        // The due date was generated already (here or on another machine); the schedule moved on.
        generatedElsewhere,
        // Nothing may be brought forward.
        notAvailable,
        // A run or another early generation works: try again in a moment.
        busy,
        // The template's stored lines do not read: no invoice without its lines.
        linesUnreadable,
    };
    struct EarlyResult
    {
        EarlyOutcome outcome = EarlyOutcome::notAvailable;
        Invoice* invoice = nullptr;
        // The template issues automatically but the invoice could not be issued and stayed a draft.
        bool stayedDraft = false;
    };

    // Without authority and claim service the scheduler works on this store alone.
    RecurringInvoiceScheduler(ObjectContext& viewContext, UserDefaults& defaults,
        std::shared_ptr<NumberAuthority> authority = nullptr, std::shared_ptr<RecurrenceClaiming> claims = nullptr);

    void setCalendar(const RecurrenceCalendar& calendar) { m_calendar = calendar; }
    const RecurrenceCalendar& calendar() const { return m_calendar; }
    void setArchiving(InvoiceArchiving archiving) { m_archiving = std::move(archiving); }
    const PendingRecurrenceClaims& pending() const { return m_pending; }
    bool claimsUnavailable() const { return m_claimsUnavailable; }

    // One run for the company of the profile (an additional company's or the main company's).
    RunResult run(const CompanyProfile& company, const Date& now);
    OccurrenceDecision occurrenceDecision(RecurringInvoice& recurring, const Date& dueDate);
    // The next invoice ahead of its day: dated now, with the payment and discount deadlines of its
    // regular creation day. A failed save is rolled back and returned.
    Result<EarlyResult> generateEarly(RecurringInvoice& recurring, const CompanyProfile& company, const Date& now);

    // Builds the invoice of a due date into the context (never saves unless it issues).
    Generated makeInvoice(RecurringInvoice& recurring, const CompanyProfile& company, const Date& dueDate,
        const std::optional<Date>& invoiceDate, const Date& now, bool issue);

    // With a claim service: gives the queued claims back, in journal order, until one fails.
    void flushPendingReleases();
    // With a claim service: claims the due dates of the company's drafts that were generated
    // without a claim; a draft another machine holds the date of goes to the trash.
    void reconcilePendingClaims(const CompanyProfile& company);

    // What a run for the company would ask the claim service, in its order: the queued releases,
    // the journaled claims of the company's drafts, then each due date of its templates.
    struct PlannedClaims
    {
        QList<std::pair<QUuid, Date>> releases;
        QList<std::pair<QUuid, Date>> claims;
    };
    PlannedClaims plannedClaims(const CompanyProfile& company, const Date& now) const;
    // The one claim an early generation of the template would ask; nothing without a claim service
    // or when nothing may be brought forward.
    PlannedClaims earlyClaims(const RecurringInvoice& recurring, const Date& now) const;
    // Replaces the claim service, for a run over answers asked ahead.
    void setClaims(std::shared_ptr<RecurrenceClaiming> claims) { m_claims = std::move(claims); }

    // ---- The application's schedulers -------------------------------------------------------------
    // The claim service of several machines that the application attached; none by default.
    static void setClaimsProvider(std::function<std::shared_ptr<RecurrenceClaiming>()> provider);
    // Asks the claim service the planned releases and claims away from the window's thread and
    // answers with a service that has their answers ready (none when no service is attached).
    using ClaimsPreparer = std::function<void(
        const PlannedClaims& planned, std::function<void(std::shared_ptr<RecurrenceClaiming>)> done)>;
    static void setClaimsPreparer(ClaimsPreparer preparer);
    // Asks the planned claims through the installed preparer; false (and done is never called)
    // when none is installed, so the caller runs with its own service.
    static bool prepareClaims(const PlannedClaims& planned, std::function<void(std::shared_ptr<RecurrenceClaiming>)> done);
    // Runs every active company one after another, each after its claims were asked ahead, so the
    // window never waits for the claim service; done gets the generated count and the templates
    // left. A run asked for while one waits does nothing.
    static void runForApplication(ObjectContext& viewContext, UserDefaults& defaults,
        std::function<void(int generated, QList<LeftTemplate> left)> done);
    // A scheduler on the context with the installation's user defaults and the attached claim service.
    static RecurringInvoiceScheduler forApplication(ObjectContext& viewContext);
    static RecurringInvoiceScheduler forApplication(ObjectContext& viewContext, UserDefaults& defaults);

    // ---- Process-wide state (main thread) ---------------------------------------------------------
    static bool isRunning();
    static const QSet<QUuid>& skippedTemplates();
    static void skipUntilRestart(const QList<QUuid>& templates, const QString& reason);
    // Tests start every case from a fresh process state.
    static void resetProcessState();

private:
    // One pass over the fetched templates; false when the final save met another process's save.
    bool runOnce(const CompanyProfile& company, const Date& now, RunResult& result);
    bool issue(Invoice& invoice, const CompanyProfile& company) const;
    // Marks saved occurrences as generated in the claim service; a failure stops further claims.
    void confirmClaims(const QList<std::pair<QUuid, Date>>& occurrences);

    ObjectContext* m_context;
    UserDefaults* m_defaults;
    std::shared_ptr<NumberAuthority> m_authority;
    std::shared_ptr<RecurrenceClaiming> m_claims;
    PendingRecurrenceClaims m_pending;
    RecurrenceCalendar m_calendar;
    InvoiceArchiving m_archiving;
    bool m_claimsUnavailable = false;
};
