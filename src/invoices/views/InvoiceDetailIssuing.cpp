// Issuing and cancelling from the invoice detail.
#include "invoices/views/InvoiceDetailIssuing.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "invoices/InvoiceDetailRules.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceDetailView.h"
#include "lists/CancellationPrompt.h"
#include "receipts/CounterStoreMonitor.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using LocalizedStrings::text;

// Leads the user from asking to issue or cancel an invoice, through a confirmation alert, to the
// DocumentIssuing call, and turns its outcome into a notice, an error text or a further alert on
// the screen. Issuing runs from requestIssue over showIssueConfirmation to issue; an uncertain
// number opens an alert whose answer leads back to issue, on to forceIssue, or leaves the draft
// alone. Between these steps the caller's follow-up waits in m_pendingIssuedAction. Cancellation
// has the same shape but stores nothing: its answer travels as the `force` argument. Time passes
// while an alert is open, so the later steps check the invoice again.
InvoiceDetailIssuing::InvoiceDetailIssuing(InvoiceDetailView& screen)
    : QObject(&screen)
    , m_screen(screen)
{
}

// On null the caller has only to return, as the error is already on the screen. forceIssue looks
// the profile up itself, because it shows the same text after a delay.
CompanyProfile* InvoiceDetailIssuing::profileOrSayMissing()
{
    CompanyProfile* profile = m_screen.invoiceProfile();
    if (!profile)
        m_screen.showCorrectionError(text("company.profileNotSetUp"));
    return profile;
}

// Built anew for each attempt, so context and number authority are those the screen has at that
// moment.
DocumentIssuing InvoiceDetailIssuing::authorizedIssuing() const
{
    return DocumentIssuing(m_screen.context(), true, m_screen.numberAuthority());
}

// ---- Cancellation ---------------------------------------------------------------------------------------

void InvoiceDetailIssuing::requestCancellation()
{
    // This check comes before any use of invoice(), here and in the steps that follow an alert;
    // the title and message below read from the invoice.
    if (m_screen.invoiceIsGone())
        return;
    const QString title = CancellationPrompt::title(m_screen.invoice());
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, &m_screen);
    box->setInformativeText(CancellationPrompt::message(m_screen.invoice(), false));
    box->setObjectName(QStringLiteral("cancellationConfirmation"));
    QPushButton* confirm = box->addButton(text("cancellation.prompt.confirm"), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("abort"));
    // Only the confirm button acts; any other answer leaves the invoice as it is. The work goes
    // through after() rather than running inside the alert's own click signal.
    connect(box, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton* button) {
        if (button == confirm)
            m_screen.after(0, [this] { issueCancellation(false); });
    });
    m_screen.presentAlert(box);
}

// False asks for a confirmed number and answers through the callback; true issues with a local
// number and returns its outcome directly. Both end in `done`, so an outcome is treated the same
// whichever way it came.
void InvoiceDetailIssuing::issueCancellation(bool force)
{
    if (m_screen.invoiceIsGone())
        return;
    CompanyProfile* profile = profileOrSayMissing();
    if (!profile)
        return;
    const DocumentIssuing issuing = authorizedIssuing();
    // The answer can arrive after the screen has closed and taken this object with it. The guarded
    // pointer is null by then and the answer is dropped, where a captured `this` would dangle.
    QPointer<InvoiceDetailIssuing> self(this);
    auto done = [self](DocumentIssuing::CancellationOutcome outcome) {
        if (!self)
            return;
        using Kind = DocumentIssuing::CancellationOutcome::Kind;
        switch (outcome.kind) {
        case Kind::issued:
            self->m_screen.noteSuccess(QStringLiteral("announce.cancellationIssued"));
            self->m_screen.redraw();
            break;
        case Kind::failed:
            // A failure may carry no error object; the general text then stands in, so the user
            // still sees a message.
            self->m_screen.showCorrectionError(outcome.error ? outcome.error->description() : text("Fehler"));
            break;
        case Kind::uncertain:
            self->m_screen.noteWarning();
            // Asks the user, whose answer may call issueCancellation again; a retry that is
            // uncertain once more comes back here.
            self->showCancellationUncertainty();
            break;
        case Kind::saveFailed: self->m_screen.noteWarning(); break;
        case Kind::alreadyInProgress: break;
        }
    };
    if (force)
        done(issuing.issueCancellationLocally(m_screen.invoice(), *profile));
    else
        issuing.issueCancellation(m_screen.invoice(), *profile, done);
}

void InvoiceDetailIssuing::showCancellationUncertainty()
{
    presentUncertainty(CancellationPrompt::uncertaintyTitle(),
        CancellationPrompt::uncertaintyMessage(CounterStoreMonitor::shared().isStorageFull()),
        QStringLiteral("cancellationUncertainty"), text("Abbrechen"), QStringLiteral("abort"), [this](Uncertainty choice) {
            // Retry becomes issueCancellation(false) and force becomes issueCancellation(true);
            // keep starts nothing.
            if (choice != Uncertainty::keep)
                m_screen.after(0, [this, choice] { issueCancellation(choice == Uncertainty::force); });
        });
}

// Shared by issuing and cancelling: the retry and force buttons are the same for both, while the
// caller supplies the wording and object name of the third button and decides what each answer
// does.
void InvoiceDetailIssuing::presentUncertainty(const QString& title, const QString& message, const QString& name,
    const QString& keepTitle, const QString& keepName, std::function<void(Uncertainty)> chosen)
{
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, &m_screen);
    box->setInformativeText(message);
    box->setObjectName(name);
    QPushButton* retry = box->addButton(text("Erneut versuchen"), QMessageBox::AcceptRole);
    retry->setObjectName(QStringLiteral("retry"));
    QPushButton* force = box->addButton(text("Trotzdem ausstellen (ohne Garantie)"), QMessageBox::DestructiveRole);
    force->setObjectName(QStringLiteral("force"));
    box->addButton(keepTitle, QMessageBox::RejectRole)->setObjectName(keepName);
    connect(box, &QMessageBox::buttonClicked, this, [retry, force, chosen = std::move(chosen)](QAbstractButton* button) {
        // Whatever is neither retry nor force counts as keep, so a number is claimed only on an
        // explicit choice.
        chosen(button == retry ? Uncertainty::retry : button == force ? Uncertainty::force : Uncertainty::keep);
    });
    m_screen.presentAlert(box);
}

// ---- Issuing ------------------------------------------------------------------------------------------------

void InvoiceDetailIssuing::requestIssue(std::function<void()> then)
{
    if (m_screen.invoiceIsGone())
        return;
    if (m_screen.invoice().isTrashed()) {
        m_screen.showCorrectionError(text("invoice.trashed.message"));
        return;
    }
    // The object's address is the key for an issue under way, so a second click during a running
    // attempt opens no second confirmation.
    if (!InvoiceDetailRules::isEditable(m_screen.invoice()) || IssuingInProgress::shared().contains(&m_screen.invoice()))
        return;
    // Needed here only for the country. A missing profile does not stop the confirmation; issue()
    // reports it afterwards.
    CompanyProfile* profile = m_screen.invoiceProfile();
    const CompanyCountry country = CompanyProfile::countryOf(profile);
    // The checks run in this order and stop at the first refusal. An invoice with both a zero
    // quantity and stale line items shows the quantity text first, and the other only on the next
    // request.
    std::optional<QString> refusal = m_screen.invoice().flatRateIssueCheck(country);
    if (!refusal)
        refusal = m_screen.invoice().zeroQuantityWarning();
    if (!refusal)
        refusal = InvoiceAmountRules::staleLineItemsWarning(m_screen.invoice());
    if (refusal) {
        m_screen.showCorrectionError(*refusal);
        return;
    }
    // An empty `then` becomes a function that does nothing, because the later steps call it
    // unchecked and calling an empty std::function throws. The optional being set also marks a
    // confirmation as pending.
    m_pendingIssuedAction = then ? std::move(then) : std::function<void()>([] { });
    showIssueConfirmation();
}

void InvoiceDetailIssuing::showIssueConfirmation()
{
    const QString title = InvoiceDetailRules::issueConfirmationTitle(m_screen.invoice());
    auto* box = new HouseAlert(QMessageBox::Question, title, title, QMessageBox::NoButton, &m_screen);
    box->setInformativeText(InvoiceDetailRules::issueConfirmationMessage(m_screen.invoice(), m_screen.invoiceProfile()));
    box->setObjectName(QStringLiteral("issueConfirmation"));
    QPushButton* today = nullptr;
    QPushButton* issue = nullptr;
    // With a past date there are two ways to issue, today's date or the invoice's own; otherwise
    // `today` stays null and a single button remains.
    if (const std::optional<QString> past = InvoiceDetailRules::pastInvoiceDate(m_screen.invoice(), Date::now())) {
        today = box->addButton(text("issueConfirm.confirmToday"), QMessageBox::AcceptRole);
        today->setObjectName(QStringLiteral("issueToday"));
        issue = box->addButton(
            LocalizedStrings::format(QStringLiteral("issueConfirm.confirmWithDate %@"), { *past }), QMessageBox::AcceptRole);
    } else {
        issue = box->addButton(text("issueConfirm.confirm"), QMessageBox::AcceptRole);
    }
    issue->setObjectName(QStringLiteral("issue"));
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("abort"));
    // Where both dates are offered, the default is the one that leaves the invoice date unchanged.
    box->setDefaultButton(issue);
    connect(box, &QMessageBox::buttonClicked, this, [this, today, issue](QAbstractButton* button) {
        if (today && button == today)
            issueWithTodaysDate();
        else if (button == issue)
            issueWithPendingAction();
        else
            m_pendingIssuedAction.reset();
    });
    m_screen.presentAlert(box);
}

void InvoiceDetailIssuing::issueWithPendingAction()
{
    if (!m_pendingIssuedAction)
        return;
    std::function<void()> action = std::move(*m_pendingIssuedAction);
    // A moved-from optional still counts as set. Without the reset a second call would pass the
    // check above and start another issue with a hollow action.
    m_pendingIssuedAction.reset();
    m_screen.after(0, [this, action = std::move(action)] { issue(action); });
}

void InvoiceDetailIssuing::issueWithTodaysDate()
{
    // Taken out before anything can fail, so that no early return leaves an old action behind for
    // a later confirmation.
    std::optional<std::function<void()>> action = std::exchange(m_pendingIssuedAction, std::nullopt);
    if (m_screen.invoiceIsGone())
        return;
    const bool saved = InvoiceActionsHost::saveChange(m_screen.context(), [this] {
        m_screen.invoice().moveInvoiceDate(Date::now());
        m_screen.invoice().setUpdatedAt(Date::now());
    });
    // If the new date could not be saved, the invoice is not issued at all: the action is dropped
    // and the screen drawn again.
    if (!saved) {
        m_screen.redraw();
        return;
    }
    if (action)
        m_screen.after(0, [this, action = std::move(*action)] { issue(action); });
}

void InvoiceDetailIssuing::issue(std::function<void()> then)
{
    if (m_screen.invoiceIsGone())
        return;
    // The state may have changed since the confirmation. With nothing left to issue, the follow-up
    // runs straight away.
    if (!InvoiceDetailRules::isEditable(m_screen.invoice())) {
        then();
        return;
    }
    CompanyProfile* profile = profileOrSayMissing();
    if (!profile)
        return;
    QPointer<InvoiceDetailIssuing> self(this);
    authorizedIssuing().issueInvoiceAsync(m_screen.invoice(), *profile, false, [self, then](DocumentIssuing::IssueOutcome outcome) {
        if (!self)
            return;
        using Kind = DocumentIssuing::IssueOutcome::Kind;
        switch (outcome.kind) {
        case Kind::issued:
            self->m_screen.noteSuccess(DocumentKindWords::of(self->m_screen.invoice().documentType()).issuedNotice());
            then();
            break;
        case Kind::uncertain:
            self->m_screen.noteWarning();
            // Put back before the alert opens, since its retry and force answers both take the
            // action from here.
            self->m_pendingIssuedAction = then;
            self->showIssueUncertainty();
            break;
        case Kind::saveFailed: self->m_screen.noteWarning(); break;
        case Kind::alreadyInProgress: break;
        case Kind::notDraft: then(); break;
        case Kind::message:
            self->m_screen.noteWarning();
            self->m_screen.showCorrectionError(outcome.text);
            break;
        }
        // `then` is the caller's code and may have closed the screen, so the pointer is tested a
        // second time before the redraw.
        if (self)
            self->m_screen.redraw();
    });
}

void InvoiceDetailIssuing::showIssueUncertainty()
{
    // The number is claimed from the counter store the application attached, not from a cloud.
    presentUncertainty(DocumentKindWords::of(m_screen.invoice().documentType()).numberUncertaintyTitle(),
        CounterStoreMonitor::numberUncertaintyMessage(),
        QStringLiteral("issueUncertainty"), text("Als Entwurf behalten"), QStringLiteral("keepDraft"),
        [this](Uncertainty choice) {
            switch (choice) {
            case Uncertainty::retry: issueWithPendingAction(); break;
            case Uncertainty::force: forceIssue(); break;
            case Uncertainty::keep: m_pendingIssuedAction.reset(); break;
            }
        });
}

void InvoiceDetailIssuing::forceIssue()
{
    // Takes the action out first, so each return below leaves nothing pending.
    std::optional<std::function<void()>> action = std::exchange(m_pendingIssuedAction, std::nullopt);
    if (m_screen.invoiceIsGone() || !action)
        return;
    CompanyProfile* profile = m_screen.invoiceProfile();
    if (!profile) {
        // Said, not swallowed: the user chose to issue and must learn why nothing happened.
        m_screen.after(InvoiceDetailView::handOverDelay,
            [this] { m_screen.showCorrectionError(text("company.profileNotSetUp")); });
        return;
    }
    if (!InvoiceDetailRules::isEditable(m_screen.invoice())) {
        (*action)();
        return;
    }
    // Repeats a check from requestIssue, as the invoice may have changed while the alerts were
    // open.
    if (const std::optional<QString> stale = InvoiceAmountRules::staleLineItemsWarning(m_screen.invoice())) {
        const QString message = *stale;
        m_screen.after(InvoiceDetailView::handOverDelay, [this, message] { m_screen.showCorrectionError(message); });
        return;
    }
    // The null number authority is what sets this attempt apart from authorizedIssuing(): the
    // number is issued without its confirmation.
    const DocumentIssuing issuing(m_screen.context(), true, nullptr);
    // This call answers only yes or no, not with an outcome kind. On no, the invoice's state
    // decides what is said: the refusal text appears only if it is still valid and editable.
    if (issuing.issueInvoice(m_screen.invoice(), *profile, false)) {
        m_screen.noteSuccess(DocumentKindWords::of(m_screen.invoice().documentType()).issuedNotice());
        (*action)();
    } else if (m_screen.invoice().isValid() && InvoiceDetailRules::isEditable(m_screen.invoice())) {
        // The issuer refused without a word (a failed check or save); the draft stays as it was.
        m_screen.noteWarning();
        m_screen.after(InvoiceDetailView::handOverDelay, [this] { m_screen.showCorrectionError(text("issue.force.refused")); });
    }
    m_screen.redraw();
}
