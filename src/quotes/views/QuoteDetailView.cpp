// The quote detail screen.
#include "quotes/views/QuoteDetailView.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "export/views/ExportService.h"
#include "lists/QuoteRowMenu.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "quotes/QuoteToInvoiceConverter.h"
#include "receipts/CounterStoreMonitor.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/IssuingProgressOverlay.h"
#include "ui/views/PushedPage.h"

#include <QFrame>
#include <QMessageBox>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows one quote and carries out its actions, redrawing the content from the model after a change
// instead of patching widgets. Steps that need a number go through issueIfNeeded(), which issues
// the quote or claims a number first and runs the passed step only on success; an uncertain
// outcome parks that step until the user answers the dialog. The conversions check the company
// profile, let the converter do the work and then redraw, some of them also opening the new
// invoice over the quote. Since dialogs, timers and the editor answer later, their callbacks check
// that the screen still exists or are bound to its lifetime.
QuoteDetailView::InvoiceScreen& quoteDetailInvoiceScreen()
{
    // Made on first use and shared by all quote screens of the process. It stays empty until
    // setInvoiceScreen() is called.
    static QuoteDetailView::InvoiceScreen factory;
    return factory;
}

QuoteDetailView::EditorFactory& sharedEditorFactory()
{
    static QuoteDetailView::EditorFactory factory;
    return factory;
}

// Null until setNumberAuthority() is called; makeIssuing() then falls back to the attached
// authority.
std::shared_ptr<NumberAuthority>& numberAuthority()
{
    static std::shared_ptr<NumberAuthority> authority;
    return authority;
}

QString errorText(const Error& error)
{
    return SaveFailure::fromError(error).errorDescription();
}

constexpr int initialActionDelayMs = 450;
// Gives the uncertainty dialog time to close before the next alert opens over the same window.
constexpr int staleWarningDelayMs = 300;

} // namespace

// Sets the factory for every screen that has none of its own. It is looked up at each use, so
// screens already open follow it too.
void QuoteDetailView::setInvoiceScreen(InvoiceScreen factory)
{
    quoteDetailInvoiceScreen() = std::move(factory);
}

void QuoteDetailView::setEditorFactory(EditorFactory factory)
{
    sharedEditorFactory() = std::move(factory);
}

// Factories for this screen only. An empty one makes the screen fall back to the shared factory.
void QuoteDetailView::setScreens(InvoiceScreen invoiceScreen, EditorFactory editor)
{
    m_invoiceScreenFactory = std::move(invoiceScreen);
    m_editorFactory = std::move(editor);
    // "Bearbeiten" follows the editor.
    redraw();
}

// The screen's own factory wins over the shared one. The result may still be empty when neither is
// set, so it has to be tested before it is called.
const QuoteDetailView::InvoiceScreen& QuoteDetailView::invoiceScreenFactory() const
{
    return m_invoiceScreenFactory ? m_invoiceScreenFactory : quoteDetailInvoiceScreen();
}

const QuoteDetailView::EditorFactory& QuoteDetailView::editorFactory() const
{
    return m_editorFactory ? m_editorFactory : sharedEditorFactory();
}

void QuoteDetailView::setNumberAuthority(std::shared_ptr<NumberAuthority> authority)
{
    numberAuthority() = std::move(authority);
}

// Builds the frame once and fills it through redraw(). The quote is held as a pointer, because
// adopt() may later replace it with another one.
QuoteDetailView::QuoteDetailView(ObjectContext& context, Quote& quote, CompanyProfile* profile,
    std::optional<DocumentMenuAction> initialAction, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quote(&quote)
    , m_profile(profile)
    , m_initialAction(initialAction)
{
    setObjectName(QStringLiteral("quoteDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The quote, and over it an invoice opened from here with a way back.
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    m_quoteFace = new QWidget;
    auto* quoteColumn = new QVBoxLayout(m_quoteFace);
    quoteColumn->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("quoteDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    quoteColumn->addWidget(m_scroll);
    m_faces->addWidget(m_quoteFace);
    // While this quote is being issued, anywhere in the application, the progress shows over it.
    m_issuingOverlay = new IssuingProgressOverlay(m_quote, m_scroll);
    redraw();
    // Only changes of this quote (from this or another window, merged into the view context) redraw,
    // once per turn of the event loop.
    auto touchesQuote = [this](const QList<ManagedObject*>& objects) {
        for (ManagedObject* object : objects) {
            if (object == m_quote)
                return true;
            // A change to a line counts as a change to its quote, as the cards show lines and
            // amounts. m_quote is read at each call, so the test follows adopt().
            if (auto* line = dynamic_cast<QuoteLineItem*>(object); line && line->quote() == m_quote)
                return true;
        }
        return false;
    };
    connect(&m_context, &ObjectContext::objectsDidChange, this, [this, touchesQuote](const ObjectChanges& changes) {
        // While a redraw is queued further changes are ignored, since it reads the model afresh
        // anyway: three changes in one turn give one redraw.
        if (!touchesQuote(changes.all()) || m_redrawQueued)
            return;
        m_redrawQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before redraw(), so a change raised during the redraw can queue another one
            // instead of being lost.
            m_redrawQueued = false;
            redraw();
        });
    });
}

QuoteDetailView::~QuoteDetailView() = default;

// Looked up anew at each use, so it fits the quote shown at that moment. The result may be null,
// and the callers here check it before they issue or convert.
CompanyProfile* QuoteDetailView::profile()
{
    return CompanyDirectory::profile(*m_quote, m_profile, m_context);
}

// A fresh object for each operation. The number authority set for all screens takes precedence
// over the attached one.
DocumentIssuing QuoteDetailView::makeIssuing() const
{
    return DocumentIssuing(
        m_context, true, numberAuthority() ? numberAuthority() : AttachedNumberAuthority::currentNumberAuthority());
}

// A widget can be shown many times, for instance after being hidden behind another page, but the
// initial action runs only once.
void QuoteDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_initialActionDone || !m_initialAction)
        return;
    // Set before the delay begins, so another show event during those 450 ms does not schedule the
    // action again.
    m_initialActionDone = true;
    // A delay function supplied from elsewhere replaces the timer. It is not tied to the screen's
    // lifetime, hence the QPointer; the timer below has `this` as its context and is dropped with
    // the screen.
    if (m_initialActionDelay) {
        m_initialActionDelay(initialActionDelayMs, [screen = QPointer<QuoteDetailView>(this)] {
            if (screen)
                screen->runInitialAction();
        });
        return;
    }
    QTimer::singleShot(initialActionDelayMs, this, [this] { runInitialAction(); });
}

void QuoteDetailView::runInitialAction()
{
    // Checked when the delay is over, since the quote may have gone to the trash in the meantime.
    if (!m_initialAction || m_quote->isTrashed())
        return;
    switch (*m_initialAction) {
    case DocumentMenuAction::convertToInvoice:
        // Convertibility is tested now and not when the action was requested, and even then the
        // user still has to confirm.
        if (DocumentMenuActions::canConvertToInvoice(*m_quote, m_context))
            confirmConvert();
        return;
    case DocumentMenuAction::email:
        if (ExportService::canComposeMail())
            mailPDF();
        return;
    case DocumentMenuAction::exportPDF: exportPDF(); return;
    case DocumentMenuAction::print: printPDF(); return;
    // A reminder has no effect on a quote.
    case DocumentMenuAction::reminder: return;
    }
}

void QuoteDetailView::showError(const QString& text)
{
    // Holds the text while the alert is open; `finished` clears it. open() returns at once, so
    // code after showError() runs before the user has read the message.
    m_conversionError = text;
    auto* box = new HouseAlert(QMessageBox::Warning, QStringLiteral("Fehler"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("conversionError"));
    connect(box, &QMessageBox::finished, this, [this] { m_conversionError.clear(); });
    box->open();
}

// ---- Issue first ----------------------------------------------------------------------------------

void QuoteDetailView::issueIfNeeded(std::function<void()> then)
{
    // `then` runs at once if the quote already has a number, later if one must be obtained, and
    // not at all when that fails. Callers must therefore put everything that depends on the number
    // inside it. A quote without a recognised status takes the same path as a draft.
    const std::optional<QuoteStatus> status = m_quote->status();
    if (status && *status != QuoteStatus::draft) {
        // A quote accepted or converted straight from its draft has no number yet: it gets one from
        // the quote sequence, keeping its status, so that no output leaves without a number.
        if (!m_quote->quoteNumber().trimmed().isEmpty())
            return then();
        CompanyProfile* company = profile();
        if (!company)
            return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        // The claim may answer after the screen has closed. The callback tests `self` first, and
        // so a `then` that captures the screen is not run without it.
        QPointer<QuoteDetailView> self(this);
        makeIssuing().claimQuoteNumber(*company, [self, then](std::optional<QString> number) {
            if (!self)
                return;
            if (!number)
                return self->showError(QStringLiteral(
                    "Die nächste Angebotsnummer konnte gerade nicht aus dem gemeinsamen Nummernspeicher reserviert werden. Bitte erneut versuchen."));
            Quote* quote = self->m_quote;
            // Number and change date are written in one step, and `then` depends on the save: if
            // that fails, nothing goes out under a number the quote does not carry.
            const bool saved = changeAndSave(self->m_context, [quote, &number] {
                quote->setQuoteNumber(*number);
                quote->setUpdatedAt(Date::now());
            }, QStringLiteral("Angebot"));
            if (saved)
                then();
        });
        return;
    }
    // Guards issuing only. A quote that has left the draft state and has a number was already
    // passed on above.
    if (m_quote->isTrashed())
        return showError(QStringLiteral("Das Angebot liegt im Papierkorb. Stellen Sie es zuerst wieder her."));
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    QPointer<QuoteDetailView> self(this);
    makeIssuing().issueQuote(*m_quote, *company, [self, then](DocumentIssuing::IssueOutcome outcome) {
        if (!self)
            return;
        using Kind = DocumentIssuing::IssueOutcome::Kind;
        // `notDraft` counts as success: the quote has left the draft state in the meantime, which
        // is all that `then` needs.
        switch (outcome.kind) {
        case Kind::issued:
        case Kind::notDraft: then(); return;
        case Kind::uncertain:
            // Parked for the answer to the dialog: retryIssue() and forceIssue() take it out
            // again, keepDraft() drops it.
            self->m_pendingIssuedAction = then;
            self->presentUncertainty();
            return;
        // Both end without a message from this screen, and `then` is not run.
        case Kind::saveFailed:
        case Kind::alreadyInProgress: return;
        case Kind::message: self->showError(outcome.text); return;
        }
    });
}

void QuoteDetailView::presentUncertainty()
{
    // The number is claimed from the counter store the application attached, not from a cloud.
    const QString title = LocalizedStrings::text(QStringLiteral("Angebotsnummer kann nicht eindeutig bestätigt werden"));
    // Starts without a standard button, so the three added below are the only answers.
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    // Why: no connection to the counter store, or its storage is full.
    box->setInformativeText(CounterStoreMonitor::numberUncertaintyMessage());
    box->setObjectName(QStringLiteral("issueUncertainty"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton* retry = box->addButton(LocalizedStrings::text(QStringLiteral("Erneut versuchen")), QMessageBox::AcceptRole);
    QAbstractButton* force = box->addButton(
        LocalizedStrings::text(QStringLiteral("Trotzdem ausstellen (ohne Garantie)")), QMessageBox::DestructiveRole);
    // As the only button with the reject role it also answers the Escape key, so dismissing the
    // dialog that way keeps the draft.
    QAbstractButton* keep
        = box->addButton(LocalizedStrings::text(QStringLiteral("Als Entwurf behalten")), QMessageBox::RejectRole);
    connect(retry, &QAbstractButton::clicked, this, &QuoteDetailView::retryIssue);
    connect(force, &QAbstractButton::clicked, this, &QuoteDetailView::forceIssue);
    connect(keep, &QAbstractButton::clicked, this, &QuoteDetailView::keepDraft);
    m_uncertainty = box;
    box->open();
}

// Takes the parked step out before trying again, because another uncertain outcome parks it anew.
// The retry waits for the next turn of the event loop, so the dialog can finish closing before a
// new one may open.
void QuoteDetailView::retryIssue()
{
    std::function<void()> action = std::exchange(m_pendingIssuedAction, nullptr);
    if (action)
        QTimer::singleShot(0, this, [this, action] { issueIfNeeded(action); });
}

void QuoteDetailView::forceIssue()
{
    // Emptied first, so no early return below leaves an old step behind for a later dialog. The
    // step runs if local issuing succeeds, and also if it reports failure but the quote is no
    // longer a draft, for instance because it was issued elsewhere while the dialog was open.
    std::function<void()> action = std::exchange(m_pendingIssuedAction, nullptr);
    const bool draft = QuoteDetailActions::storedStatus(*m_quote) == QuoteStatus::draft;
    if (draft) {
        // Only a draft is tested, since only a draft is about to be issued. With a warning the
        // quote remains a draft and the step is dropped; the user has to start it again.
        if (std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(*m_quote)) {
            QTimer::singleShot(staleWarningDelayMs, this, [this, text = *warning] { showError(text); });
            return;
        }
    }
    if (!action)
        return;
    // The user chose to issue: what keeps the quote a draft is said, not swallowed.
    const auto refuse = [this](const QString& text) {
        QTimer::singleShot(staleWarningDelayMs, this, [this, text] { showError(text); });
    };
    CompanyProfile* company = profile();
    if (!company)
        return refuse(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    // The local counter numbers the quote and flags the number for confirmation.
    if (makeIssuing().issueQuoteLocally(*m_quote, *company)
        || QuoteDetailActions::storedStatus(*m_quote) != QuoteStatus::draft)
        action();
    else
        refuse(LocalizedStrings::text(QStringLiteral("quote.issue.force.refused")));
}

// Forgets the step that was waiting for the number; the quote itself is not touched.
void QuoteDetailView::keepDraft()
{
    m_pendingIssuedAction = nullptr;
}

// Issuing is what changes the status; the step only records the change date and redraws. For a
// quote already issued with a number, just the date changes. If issuing fails, neither happens.
void QuoteDetailView::markAsSent()
{
    issueIfNeeded([this] {
        changeAndSave(m_context, [this] { m_quote->setUpdatedAt(Date::now()); }, QStringLiteral("Aktion"));
        redraw();
    });
}

// ---- Conversions ----------------------------------------------------------------------------------

void QuoteDetailView::confirmConvert()
{
    // Nothing is converted until "Umwandeln" is clicked. Cancel has no handler, so it merely
    // closes the alert.
    auto* box = new HouseAlert(QMessageBox::Question, QStringLiteral("Angebot in Rechnung umwandeln?"),
        QuoteDetailActions::convertMessage(*m_quote), QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("convertConfirmation"));
    // The standard button would otherwise show the label Qt supplies, which depends on the
    // translation that is loaded.
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* convert = box->addButton(QStringLiteral("Umwandeln"), QMessageBox::AcceptRole);
    connect(convert, &QAbstractButton::clicked, this, &QuoteDetailView::convertToInvoice);
    box->open();
}

void QuoteDetailView::confirmFinalInvoice()
{
    // The message is worked out from the quote and the context when the dialog opens, whereas
    // createFinalInvoice() works on their state at the moment of the click.
    auto* box = new HouseAlert(QMessageBox::Question, QStringLiteral("Schlussrechnung erstellen?"),
        QuoteDetailActions::finalInvoiceMessage(*m_quote, m_context), QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("finalInvoiceConfirmation"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* create = box->addButton(QStringLiteral("Schlussrechnung erstellen"), QMessageBox::AcceptRole);
    connect(create, &QAbstractButton::clicked, this, &QuoteDetailView::createFinalInvoice);
    box->open();
}

// Leaves the decision whether the quote may be converted to the converter: a refusal comes back as
// an error and is shown, and the screen is not redrawn.
void QuoteDetailView::convertToInvoice()
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).convert(*m_quote, *company);
    if (!made)
        return showError(errorText(made.error()));
    // The screen stays: the converted quote shows its banner and its link to the invoice.
    redraw();
}

void QuoteDetailView::createFinalInvoice()
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makeFinalInvoice(*m_quote, *company);
    if (!made)
        return showError(errorText(made.error()));
    // Redrawn before the invoice opens, so the quote beneath it already shows the new state.
    redraw();
    // Hands on the id and not the pointer, because the invoice is opened only on the next turn and
    // is fetched again there.
    openCreatedInvoice(made.value()->id());
}

// Follows the same steps as createFinalInvoice(); `allocation` goes to the converter unchanged,
// and its objections come back as the error shown.
void QuoteDetailView::createDepositInvoice(const QuoteDepositAllocation& allocation)
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makeDepositInvoice(*m_quote, *company, allocation);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

// `lines` are the positions to be billed by this invoice. They are passed on unchecked; whatever
// the converter objects to is shown as an error.
void QuoteDetailView::createPartialInvoice(const QList<QuoteLineItem*>& lines)
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makePartialInvoice(*m_quote, *company, lines);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

void QuoteDetailView::openCreatedInvoice(const QUuid& id)
{
    // On the next turn, once the sheet that made the invoice has closed.
    QPointer<QuoteDetailView> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (self)
            self->openInvoice(id);
    });
}

void QuoteDetailView::openInvoice(const QUuid& invoiceID)
{
    // An id that no longer leads to an invoice, or a missing screen factory, makes the click do
    // nothing.
    Invoice* invoice = Invoice::fetch(invoiceID, m_context);
    if (!invoice || !invoiceScreenFactory())
        return;
    // One invoice is open at a time, so an earlier page is taken down before the next is built.
    closeInvoice();
    QPointer<QuoteDetailView> self(this);
    QWidget* screen = invoiceScreenFactory()(m_context, *invoice, m_profile, [self] {
        // Later: the invoice screen may still be inside the call that closes it.
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->closeInvoice();
            });
    });
    if (!screen)
        return;
    // Stored only once the factory has delivered a screen; after a null result the quote stays in
    // front.
    m_invoiceScreen = screen;
    m_invoicePage = PushedPage::push(*m_faces, screen, QStringLiteral("Angebot %1").arg(m_quote->displayNumber()),
        [this] { closeInvoice(); });
}

void QuoteDetailView::closeInvoice()
{
    // Reached from the back button, from the invoice screen's own callback and from openInvoice().
    // With no page open it does nothing, so callers need not check first.
    if (!m_invoicePage)
        return;
    PushedPage::pop(*m_faces, m_quoteFace, m_invoicePage);
    m_invoiceScreen = nullptr;
    // The invoice may have been changed while it was open, and the cards show its amount and
    // status.
    redraw();
}

void QuoteDetailView::setStatus(QuoteStatus status)
{
    // Taken before anything is changed, as the state to return to if the save fails. It is copied
    // into `apply`, which may run long after setStatus() has returned.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    // Decides the path: draft to accepted goes through issueIfNeeded() and applies the status once
    // there is a number, while sent to accepted, or a return to draft, is applied directly.
    const QuoteStatus former = QuoteDetailActions::storedStatus(*m_quote);
    auto apply = [this, snapshot, status] {
        // If the quote refuses the status, neither the date nor the store is touched.
        if (!m_quote->setStatus(status, m_context))
            return;
        m_quote->setUpdatedAt(Date::now());
        saveOrRollBack(m_context, snapshot, QStringLiteral("Status"));
        redraw();
    };
    // A draft sent or accepted leaves with a number first.
    if (former == QuoteStatus::draft && status != QuoteStatus::draft)
        issueIfNeeded(apply);
    else
        apply();
}

void QuoteDetailView::startEditing()
{
    // Leaves at once if an editor is already open, none can be made, or the quote is trashed or
    // locked.
    if (m_editor || !editorFactory() || m_quote->isTrashed() || m_quote->isLocked(m_context))
        return;
    QPointer<QuoteDetailView> self(this);
    // The editor reports back with the id of what it saved. A null id, or the id of this quote,
    // keeps the screen on the same quote.
    m_editor = editorFactory()(*m_quote, [self](const QUuid& saved) {
        if (!self || !self->m_editor)
            return;
        // Hidden at once but deleted later, because the callback may come from inside the editor's
        // own code. The pointer is cleared right away, so a second call returns at the check
        // above.
        self->m_editor->hide();
        self->m_editor->deleteLater();
        self->m_editor = nullptr;
        // "Als neu speichern" over a quote deleted or trashed elsewhere: the user goes on with the new
        // draft, not with the one that went.
        if (!saved.isNull() && saved != self->m_quote->id()) {
            // The new quote is fetched in this screen's context. If it cannot be found or is
            // deleted, the screen stays with the quote it has.
            if (Quote* created = Quote::fetch(saved, self->m_context); created && !created->isDeleted())
                self->adopt(*created);
        }
        self->m_faces->show();
        self->redraw();
        // Once the new content is shown: until then its buttons take no focus.
        QTimer::singleShot(0, self, [self] {
            // If another editor was opened before this turn, the focus belongs there and is left
            // alone.
            if (self && !self->m_editor)
                FocusReturn::returnFromEditor(self->m_editButton, self->m_faces);
        });
    });
    // Without an editor the screen has not been changed yet and simply stays as it is.
    if (!m_editor)
        return;
    // The faces are only hidden; the callback above shows them again when the editor is done.
    m_faces->hide();
    layout()->addWidget(m_editor);
}

// Switches the screen to another quote. The overlay is tied to the old one and is replaced, while
// the change handler reads m_quote and follows by itself. Redrawing is left to the caller.
void QuoteDetailView::adopt(Quote& quote)
{
    m_quote = &quote;
    delete m_issuingOverlay;
    m_issuingOverlay = new IssuingProgressOverlay(m_quote, m_scroll);
}

void QuoteDetailView::confirmMoveToTrash()
{
    auto* box = new HouseAlert(QMessageBox::Warning, QStringLiteral("Angebot löschen?"),
        LocalizedStrings::plural(QStringLiteral("quote.trash.message %@ %lld"), 30, { m_quote->displayNumber(), 30 }),
        QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* trash = box->addButton(QStringLiteral("In den Papierkorb"), QMessageBox::DestructiveRole);
    connect(trash, &QAbstractButton::clicked, this, &QuoteDetailView::moveToTrash);
    box->open();
}

void QuoteDetailView::moveToTrash()
{
    // Checked again at the click, because the quote may have changed while the confirmation was
    // open.
    if (!QuoteRowMenu::offersDeletion(*m_quote) || m_quote->isTrashed())
        return;
    // On success the screen only asks to be dismissed, and whoever listens to the signal closes
    // it. Otherwise it stays open and shows the quote as it now stands.
    if (QuoteRowMenu::moveToTrash(*m_quote))
        Q_EMIT dismissRequested();
    else
        redraw();
}
