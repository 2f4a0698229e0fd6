// The early generation of a recurring invoice.
#include "recurring/views/EarlyRecurringGeneration.h"

#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringInvoiceScheduler.h"
#include "recurring/RecurringSchedule.h"

#include "numbering/authority/RecurrenceClaiming.h"

#include "company/CompanyDirectory.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/HouseAlert.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

using LocalizedStrings::text;

// A run of this process holds the scheduler for a moment: ask again this many times, 50 ms apart.
constexpr int busyRetries = 200;

} // namespace

// Creates a template's next invoice ahead of its day, after the user has confirmed. Control runs
// from request through the confirmation to generate, then over the event loop to prepare, which
// asks for claims where there are any, and to attempt, which runs the scheduler and repeats while
// it is busy. m_working is set from generate until finish and keeps a second run out. Between
// these steps only the template's id is carried, and the template is looked up again each time,
// since it may be deleted meanwhile. The outcome reaches the user as a notice or the listeners as
// the created signal.
EarlyRecurringGeneration::EarlyRecurringGeneration(ObjectContext& context, QWidget* host, std::function<Date()> now)
    : QObject(host)
    , m_context(context)
    , m_host(host)
    , m_now(std::move(now))
    , m_factory([](ObjectContext& context) { return RecurringInvoiceScheduler::forApplication(context); })
{ }

void EarlyRecurringGeneration::setSchedulerFactory(std::function<RecurringInvoiceScheduler(ObjectContext&)> factory)
{
    // The factory is called in prepare and again for each attempt, so it must be able to deliver a
    // scheduler more than once.
    m_factory = std::move(factory);
}

QString EarlyRecurringGeneration::confirmTitle(const RecurringInvoice& recurring, const Date& now)
{
    const std::optional<Date> early = RecurringSchedule::earlyGenerationDate(recurring, now);
    // No text is given when the template has no date that can be brought forward.
    if (!early)
        return {};
    return LocalizedStrings::format(QStringLiteral("recurring.early.confirmTitle %@"),
        { DateFormatting::localDate(RecurringTemplateOrder::creationDate(recurring, *early)) });
}

QString EarlyRecurringGeneration::confirmMessage(const RecurringInvoice& recurring, const Date& now)
{
    const std::optional<Date> early = RecurringSchedule::earlyGenerationDate(recurring, now);
    if (!early)
        return {};
    // The occurrence after the one brought forward decides the first sentence: either its creation
    // day is named or this invoice is announced as the last.
    const Date following = RecurrenceInterval::of(recurring).nextOccurrence(recurring.startDate(), *early);
    const std::optional<Date> end = RecurringSchedule::endLimit(recurring);
    // Example: monthly, early date 1 March, end date 31 March. The following date 1 April is not
    // before the limit, the start of 1 April, so the message for the last invoice is used.
    const QString first = end && !(following < *end)
        ? text("recurring.early.messageLast")
        : LocalizedStrings::format(QStringLiteral("recurring.early.message %@"),
              { DateFormatting::localDate(RecurringTemplateOrder::creationDate(recurring, following)) });
    // The second sentence tells whether the invoice will be issued or stay a draft, following the
    // template's automatic sending.
    const QString second = recurring.autoSend() ? text("recurring.early.messageIssued") : text("recurring.early.messageDraft");
    return first + QLatin1Char(' ') + second;
}

void EarlyRecurringGeneration::request(RecurringInvoice& recurring)
{
    // Neither a running generation nor a dialog held in m_dialog may be joined by a second
    // confirmation.
    if (m_working || m_dialog)
        return;
    // The clock is read once, so title and message speak of the same moment even around midnight.
    const Date now = m_now();
    auto* dialog = new HouseAlert(QMessageBox::Question, confirmTitle(recurring, now), confirmTitle(recurring, now),
        QMessageBox::NoButton, m_host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInformativeText(confirmMessage(recurring, now));
    QPushButton* confirm = dialog->addButton(text("recurring.early.confirm"), QMessageBox::AcceptRole);
    dialog->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    dialog->setDefaultButton(confirm);
    // The button's handler keeps the id, not the reference, because the template can vanish while
    // the dialog is open.
    const ObjectID target = recurring.objectID();
    connect(confirm, &QPushButton::clicked, this, [this, target] {
        if (auto* recurring = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(target)))
            generate(*recurring);
    });
    m_dialog = dialog;
    // open returns at once; the work goes on in the clicked handler, and cancelling starts
    // nothing.
    dialog->open();
}

void EarlyRecurringGeneration::generate(RecurringInvoice& recurring)
{
    if (m_working)
        return;
    CompanyProfile* company = CompanyDirectory::profile(CompanyScope::fromCompanyID(recurring.companyID()), m_context);
    // Checked before m_working is set, so leaving here needs no finish.
    if (!company)
        return;
    // Set before the timer starts, so a second call in between is turned away. From here on each
    // way out has to reach finish, or the object would stay busy.
    m_working = true;
    Q_EMIT workingChanged(true);
    // After the confirmation has closed, on the main thread.
    const ObjectID target = recurring.objectID();
    QTimer::singleShot(0, this, [this, target] { prepare(target); });
}

void EarlyRecurringGeneration::prepare(const ObjectID& target)
{
    auto* recurring = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(target));
    if (!recurring || !RecurringSchedule::isLive(recurring)) {
        finish();
        return;
    }
    const RecurringInvoiceScheduler scheduler = m_factory(m_context);
    const RecurringInvoiceScheduler::PlannedClaims planned = scheduler.earlyClaims(*recurring, m_now());
    // Without claims to ask for, the attempt starts directly, and prepared = false leaves the
    // scheduler's own claims in place.
    if (planned.claims.isEmpty()) {
        attempt(target, busyRetries, nullptr, false);
        return;
    }
    // The answer may come after this object or its window are gone.
    const QPointer<EarlyRecurringGeneration> self(this);
    // The callback holds the guarded pointer and the id, and tests the pointer before use. The
    // attempt then continues with the answers and prepared = true.
    const bool asked = RecurringInvoiceScheduler::prepareClaims(planned,
        [self, target](std::shared_ptr<RecurrenceClaiming> claims) {
            if (self)
                self->attempt(target, busyRetries, std::move(claims), true);
        });
    // If nothing was asked, no callback will continue the run, so it has to go on from here.
    if (!asked)
        attempt(target, busyRetries, nullptr, false);
}

void EarlyRecurringGeneration::attempt(
    const ObjectID& target, int retries, std::shared_ptr<RecurrenceClaiming> claims, bool prepared)
{
    // Looked up anew on each attempt, since the event loop runs between retries and the template
    // may be deleted in that time.
    auto* recurring = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(target));
    if (!recurring || !RecurringSchedule::isLive(recurring)) {
        finish();
        return;
    }
    CompanyProfile* company = CompanyDirectory::profile(CompanyScope::fromCompanyID(recurring->companyID()), m_context);
    if (!company) {
        finish();
        return;
    }
    // Each attempt gets a fresh scheduler, so the claims are handed over again every time. The
    // prepared flag decides this, not the pointer: null claims are also set when they are the
    // prepared answer.
    RecurringInvoiceScheduler scheduler = m_factory(m_context);
    // The answers asked ahead stand in for the service, which is then never asked on this thread.
    if (prepared)
        scheduler.setClaims(claims);
    const Result<RecurringInvoiceScheduler::EarlyResult> result = scheduler.generateEarly(*recurring, *company, m_now());
    if (!result) {
        // The busy state ends before the failure is shown, so the window is not left waiting
        // behind the message.
        finish();
        reportSaveFailure(result.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    switch (result->outcome) {
    case RecurringInvoiceScheduler::EarlyOutcome::busy:
        // 200 retries at 50 ms add up to about 10 seconds of waiting. The same claims are passed
        // on, so they are not asked for again.
        if (retries > 0) {
            QTimer::singleShot(50, this, [this, target, retries, claims, prepared] {
                attempt(target, retries - 1, claims, prepared);
            });
            // Returns without finish, because the run is still going on while the timer waits.
            return;
        }
        break;
    case RecurringInvoiceScheduler::EarlyOutcome::created:
        // finish comes first, so listeners to created find the run already ended.
        finish();
        // The invoice exists in this case as well; the notice only adds that it stayed a draft,
        // and created is still emitted.
        if (result->stayedDraft) {
            showNotice(text("recurring.early.draftKept.title"), text("recurring.early.draftKept.message"),
                QMessageBox::Warning);
        }
        Q_EMIT created(result->invoice);
        return;
    case RecurringInvoiceScheduler::EarlyOutcome::generatedElsewhere:
        finish();
        showNotice(text("recurring.early.elsewhere.title"), text("recurring.early.elsewhere.message"),
            QMessageBox::Information);
        return;
    case RecurringInvoiceScheduler::EarlyOutcome::linesUnreadable:
        finish();
        showNotice(text("recurring.lines.unreadable.title"), text("recurring.lines.unreadable"), QMessageBox::Warning);
        return;
    case RecurringInvoiceScheduler::EarlyOutcome::notAvailable:
        break;
    }
    // Reached when the date is not available or the retries are used up; only the busy state is
    // ended.
    finish();
}

void EarlyRecurringGeneration::finish()
{
    // Cleared before the signal, so a listener that starts a new generation in response is not
    // turned away.
    m_working = false;
    Q_EMIT workingChanged(false);
}

void EarlyRecurringGeneration::showNotice(const QString& title, const QString& message, QMessageBox::Icon icon)
{
    auto* notice = new HouseAlert(icon, title, title, QMessageBox::Ok, m_host);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setInformativeText(message);
    // Kept in the same member as the confirmation, which request tests before it opens another
    // dialog.
    m_dialog = notice;
    notice->open();
}
