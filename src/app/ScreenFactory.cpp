// The detail and editor screens of a window, each with its collaborators.
#include "app/ScreenFactory.h"

#include "app/GuardedEditorSheet.h"
#include "app/InvoiceDetailParts.h"
#include "app/InvoiceEditorSheet.h"
#include "app/QuoteEditorPage.h"
#include "app/RecurringEditorSheet.h"
#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/CompanyOwned.h"
#include "company/views/CompanyProfileView.h"
#include "expenses/views/ExpenseDetailView.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceDetailView.h"
#include "model/Client.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "model/Invoice.h"
#include "model/PersistenceController.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "partners/views/SupplierDetailView.h"
#include "quotes/views/QuoteDetailView.h"
#include "quotes/views/QuoteEditorView.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/ReceiptImportSources.h"
#include "store/LocalizedStrings.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Runs `step` after the signal that asked for it has returned: the asking screen may go with it.
std::function<void()> afterReturn(QObject* context, std::function<void()> step)
{
    // With no context the application object takes its place, so the step still runs after the
    // asking screen has been destroyed. The QPointer turns null if the context dies first.
    QPointer<QObject> guarded(context ? context : QCoreApplication::instance());
    return [guarded, step = std::move(step)] {
        // The check covers the moment the signal arrives, and the timer drops the call if the
        // context is destroyed before the event loop turns. An empty `step` schedules nothing, so
        // callers may pass `{}` as their close callback.
        if (guarded && step)
            QTimer::singleShot(0, guarded, step);
    };
}

} // namespace

// Both callbacks are kept and asked again for each screen, so a screen built later sees the
// window's state at that time. Either may be empty, and calling an empty std::function throws,
// which is why each use tests it first.
ScreenFactory::ScreenFactory(const AppServices& services, std::function<CompanyProfile*()> windowProfile,
    std::function<std::optional<QUuid>()> windowReceiver)
    : m_services(services)
    , m_windowProfile(std::move(windowProfile))
    , m_windowReceiver(std::move(windowReceiver))
{
}

// Finds the profile by comparing scopes. A document of company A opened in a window of company B
// gets A's profile from the directory, while one of company B gets the very object the window
// holds.
CompanyProfile* ScreenFactory::profileOf(const CompanyScope& scope) const
{
    CompanyProfile* window = m_windowProfile ? m_windowProfile() : nullptr;
    if (window && CompanyDirectory::scope(*window) == scope)
        return window;
    // Reached when the window has no profile or shows another company; the lookup uses the same
    // view context as the screens that receive the result.
    return CompanyDirectory::profile(scope, m_services.persistence.viewContext());
}

// ---- Details ----------------------------------------------------------------------------------------

InvoiceDetailView* ScreenFactory::invoiceDetail(
    Invoice& invoice, std::optional<DocumentMenuAction> action, std::function<void()> close) const
{
    auto* detail = new InvoiceDetailView(m_services.persistence.viewContext(), invoice,
        m_windowProfile ? m_windowProfile() : nullptr, m_services.defaults, InvoiceDetailParts::services(), std::nullopt,
        action);
    // The detail is the connection's context, but the deferred step runs on the application
    // because null is passed. `close` may therefore destroy the detail, and it still runs if the
    // detail is gone by then.
    QObject::connect(detail, &InvoiceDetailView::dismissRequested, detail, afterReturn(nullptr, std::move(close)));
    detail->setActiveCompany(&m_services.activeCompany);
    // The handlers below hold a copy of the factory, not `this`, so they keep working when the
    // factory that built the screen no longer exists. The other methods that hand out callbacks do
    // the same.
    const ScreenFactory factory = *this;
    QObject::connect(detail, &InvoiceDetailView::profileRequested, detail,
        [factory, detail](const CompanyScope& scope) { factory.presentCompanyProfile(detail, scope); });
    // The quote the invoice was made from opens over it, with all of its own actions.
    ObjectContext& context = m_services.persistence.viewContext();
    // The quote is looked up by its id when the user asks for it, not when the detail is built.
    // The quote detail can in turn open an invoice detail; since each is built on demand, the two
    // can refer to each other without endless construction.
    detail->setQuoteScreen([factory, &context](const QUuid& quoteID, std::function<void()> closeQuote) -> QWidget* {
        Quote* quote = Quote::fetch(quoteID, context);
        // An id that finds no quote yields a null screen, which the detail's host code has to
        // expect.
        return quote ? factory.quoteDetail(*quote, std::nullopt, std::move(closeQuote)) : nullptr;
    });
    return detail;
}

ExpenseDetailView* ScreenFactory::expenseDetail(Expense& expense, std::function<void()> close) const
{
    // This reference is captured by the supplier closure below, which runs long after the method
    // has returned, so the view context must outlive the detail.
    ObjectContext& context = m_services.persistence.viewContext();
    ExpenseDetailView::Services services;
    // The profile is read once here and stays as it was for this detail, whereas the supplier
    // screen below asks the window again each time it is opened.
    services.currentProfile = m_windowProfile ? m_windowProfile() : nullptr;
    const ScreenFactory factory = *this;
    // Editing takes the detail's place; a duplicate is written in a sheet and then shown over it.
    services.editor = [factory](Expense& edited, std::function<void()> dismiss) -> QWidget* {
        return factory.expenseEditor(edited, std::move(dismiss));
    };
    // The duplicate is described by its source alone; `onDismiss` is left unset because
    // presentExpenseEditor() fills it in with the closing of its own sheet.
    services.presentDuplicate = [factory](QWidget* anchor, Expense& source, std::function<void(const QUuid&)> saved) {
        ExpenseEditorView::Inputs inputs;
        inputs.duplicateSource = &source;
        inputs.showsCancelButton = true;
        inputs.onSave = std::move(saved);
        factory.presentExpenseEditor(anchor, std::move(inputs));
    };
    services.supplierDetail = [factory, &context](Supplier& supplier) -> QWidget* {
        return new SupplierDetailView(context, supplier, factory.m_windowProfile ? factory.m_windowProfile() : nullptr);
    };
    // A detail opened over this one gets an empty close callback, which afterReturn() turns into a
    // no-op, so its close request does nothing through this route.
    services.expenseDetail = [factory](Expense& other) -> QWidget* { return factory.expenseDetail(other, {}); };
    auto* detail = new ExpenseDetailView(context, expense, std::move(services));
    QObject::connect(detail, &ExpenseDetailView::closeRequested, detail, afterReturn(nullptr, std::move(close)));
    return detail;
}

QuoteDetailView* ScreenFactory::quoteDetail(Quote& quote, std::optional<DocumentMenuAction> action,
    std::function<void()> close, std::function<void(const QUuid&)> showQuote) const
{
    ObjectContext& context = m_services.persistence.viewContext();
    // The profile follows the quote's own company, not the window's, so a quote of another company
    // is shown with the data of the company that issued it.
    auto* detail = new QuoteDetailView(context, quote, profileOf(CompanyOwned::companyScope(quote)), action);
    const ScreenFactory factory = *this;
    // The invoice closure ignores the context and profile it is offered and goes through
    // invoiceDetail(), so an invoice opened from a quote is wired like one opened elsewhere.
    detail->setScreens(
        [factory](ObjectContext&, Invoice& invoice, CompanyProfile*, std::function<void()> closeInvoice) -> QWidget* {
            return factory.invoiceDetail(invoice, std::nullopt, std::move(closeInvoice));
        },
        [factory](Quote& edited, std::function<void(const QUuid&)> done) -> QWidget* {
            return factory.quoteEditor(edited, std::move(done));
        });
    QObject::connect(detail, &QuoteDetailView::dismissRequested, detail, afterReturn(nullptr, std::move(close)));
    // `showQuote` may be empty and is handed on as it is; presentQuoteDuplicate() tests it before
    // calling.
    QObject::connect(detail, &QuoteDetailView::duplicateRequested, detail,
        [factory, detail, showQuote = std::move(showQuote)](Quote& source) {
            factory.presentQuoteDuplicate(detail, source, showQuote);
        });
    return detail;
}

// Returns a handler that can be kept and called repeatedly. It pushes the invoice's detail onto
// `stack`, and both the back button and the detail's own close request run the same `back` step.
std::function<void(Invoice*)> ScreenFactory::invoiceOpener(
    QStackedWidget* stack, QWidget* base, const QString& backTitle) const
{
    // The page lives in a shared slot because `back` is copied into several callbacks before the
    // page exists. Each copy then sees whichever page was pushed last; a plain captured pointer
    // would stay null.
    auto invoicePage = std::make_shared<QWidget*>(nullptr);
    // The handler can outlive the stack and the base page, so both are held weakly and going back
    // does nothing once either has been destroyed.
    QPointer<QStackedWidget> pages(stack);
    QPointer<QWidget> under(base);
    auto back = [pages, under, invoicePage] {
        if (pages && under)
            PushedPage::pop(*pages, under, *invoicePage);
    };
    const ScreenFactory factory = *this;
    return [factory, pages, back, invoicePage, backTitle](Invoice* invoice) {
        // The handler may be called with an invoice that was deleted since it was listed, so null,
        // invalid and deleted objects are ignored before anything on the stack changes.
        if (!pages || !invoice || !invoice->isValid() || invoice->isDeleted())
            return;
        // The page of an earlier call is popped first, so opening invoice A and then B leaves B
        // directly over the base. This must come before the slot is overwritten below, or A could
        // no longer be reached. On the first call the slot is still null.
        back();
        // Closing (trash, a deleted invoice) goes back.
        InvoiceDetailView* detail = factory.invoiceDetail(*invoice, std::nullopt, back);
        *invoicePage = PushedPage::push(*pages, detail, backTitle, back, 12);
    };
}

// Gives a detail its edit action and its invoice action. Both lead to the same `openInvoice`, so
// an invoice generated from the editor sheet opens in the same place as one picked in the detail.
void ScreenFactory::wireRecurringDetail(RecurringInvoiceDetailView& detail, std::function<void(Invoice*)> openInvoice) const
{
    const ScreenFactory factory = *this;
    QPointer<RecurringInvoiceDetailView> held(&detail);
    // `openInvoice` is copied into this closure and moved only afterwards, in the last line. In
    // the reverse order the edit handler would capture an empty function.
    detail.setEditHandler([factory, held, openInvoice](RecurringInvoice* recurring) {
        if (held && recurring)
            factory.presentRecurringEditor(held, recurring, nullptr, openInvoice);
    });
    detail.setInvoiceHandler(std::move(openInvoice));
}

// The stack is returned without a parent, so the caller takes ownership; the detail is its child
// and goes with it. Callers receive the stack, not the detail, because invoices are pushed inside
// it.
QWidget* ScreenFactory::recurringDetail(RecurringInvoice& recurring, std::function<void()> close) const
{
    auto* pages = new QStackedWidget;
    pages->setObjectName(QStringLiteral("recurringDetailPages"));
    auto* detail = new RecurringInvoiceDetailView(m_services.persistence.viewContext(), recurring, &Date::now, pages);
    pages->addWidget(detail);
    // The template's name is copied here as the back title, so a later renaming does not change
    // the title of invoice pages opened from this detail.
    wireRecurringDetail(*detail, invoiceOpener(pages, detail, recurring.name()));
    QObject::connect(detail, &RecurringInvoiceDetailView::closeRequested, pages, afterReturn(nullptr, std::move(close)));
    return pages;
}

// ---- Editors ----------------------------------------------------------------------------------------

ExpenseEditorView::Environment ScreenFactory::expenseEnvironment() const
{
    // Collects what an expense editor needs from the window at this moment. It is built anew for
    // each editor and flow, so profile and receiver are current when the editor opens and do not
    // follow later changes.
    ExpenseEditorView::Environment environment;
    environment.currentProfile = m_windowProfile ? m_windowProfile() : nullptr;
    environment.activeCompany = &m_services.activeCompany;
    // Without a receiver callback the editor gets no receiver id, the same as when the callback
    // itself answers with none.
    environment.receiverID = m_windowReceiver ? m_windowReceiver() : std::nullopt;
    environment.openImportSource = [](ReceiptImportSource source, QWidget* anchor, ReceiptImportTarget::Single single) {
        ReceiptImportSources::open(source, anchor, ReceiptImportTarget { std::move(single) }, ReceiptInbox::shared());
    };
    return environment;
}

ExpenseEditorView* ScreenFactory::expenseEditor(Expense& expense, std::function<void()> close) const
{
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = &expense;
    inputs.showsCancelButton = true;
    // Dismissal is deferred because `close` takes away the editor that is still running the
    // callback.
    inputs.onDismiss = afterReturn(nullptr, std::move(close));
    return new ExpenseEditorView(m_services.persistence.viewContext(), expenseEnvironment(), std::move(inputs));
}

ExpenseEditorView* ScreenFactory::expenseEditor(ExpenseEditorView::Inputs inputs) const
{
    // The inputs go through unchanged. Unlike the overload for a stored expense, nothing is
    // deferred here, so a host that destroys the editor in `onDismiss` has to do that deferral
    // itself.
    return new ExpenseEditorView(m_services.persistence.viewContext(), expenseEnvironment(), std::move(inputs));
}

void ScreenFactory::presentExpenseEditor(QWidget* anchor, ExpenseEditorView::Inputs inputs) const
{
    GuardedEditorSheet guarded(anchor, QSize(960, 700), QSize(1100, 780));
    // Replaces an `onDismiss` the caller may have set, since dismissing the editor has to close
    // this sheet. It must be set before the inputs are moved into the editor.
    inputs.onDismiss = guarded.dismiss();
    guarded.layout()->addWidget(
        new ExpenseEditorView(m_services.persistence.viewContext(), expenseEnvironment(), std::move(inputs)));
    guarded.sheet()->present();
}

ExpenseCaptureFlow* ScreenFactory::expenseCapture(ExpenseCaptureFlow::Inputs inputs) const
{
    const ScreenFactory factory = *this;
    // The flow receives a way to build the detail, not a finished one, because the expense to show
    // does not exist until it has been saved.
    return new ExpenseCaptureFlow(m_services.persistence.viewContext(), expenseEnvironment(),
        [factory](Expense& expense, std::function<void()> close) -> QWidget* {
            return factory.expenseDetail(expense, std::move(close));
        },
        std::move(inputs));
}

void ScreenFactory::presentExpenseCapture(QWidget* anchor, ExpenseCaptureFlow::Inputs inputs) const
{
    GuardedEditorSheet guarded(anchor, QSize(960, 700), QSize(1100, 780));
    inputs.isInSheet = true;
    // A caller's own `onClose` is kept and then takes the place of the sheet's dismissal; the
    // sheet's own is the default.
    if (!inputs.onClose)
        inputs.onClose = guarded.dismiss();
    guarded.layout()->addWidget(expenseCapture(std::move(inputs)));
    guarded.sheet()->present();
}

// Decides the company by precedence: existing invoice, then duplicate source, then client, and the
// active company last. Duplicating an invoice of company A while B is active thus gives A.
CompanyScope ScreenFactory::documentScope(const InvoiceEditorView::Inputs& inputs) const
{
    // A document for a client or written from another invoice belongs to that one's company.
    if (inputs.existingInvoice)
        return CompanyOwned::companyScope(*inputs.existingInvoice);
    if (inputs.duplicateSource)
        return CompanyOwned::companyScope(*inputs.duplicateSource);
    if (inputs.prefilledClient)
        return CompanyOwned::companyScope(*inputs.prefilledClient);
    return m_services.activeCompany.scope();
}

QWidget* ScreenFactory::invoiceCapture(InvoiceEditorView::Inputs inputs, std::function<void()> leave) const
{
    // The scope must be worked out before `inputs` is moved into the flow below, since it reads
    // the invoice and client pointers in them.
    const CompanyScope scope = documentScope(inputs);
    inputs.activeCompany = &m_services.activeCompany;
    auto* flow = new InvoiceCaptureFlow(m_services.persistence.viewContext(), scope, profileOf(scope),
        m_services.defaults, InvoiceDetailParts::services(), std::move(inputs));
    // Left after the signal that asked for it has returned: the page goes with the flow.
    QObject::connect(flow, &InvoiceCaptureFlow::dismissRequested, flow,
        [leave = std::move(leave)] { QTimer::singleShot(0, QCoreApplication::instance(), leave); });
    const ScreenFactory factory = *this;
    QObject::connect(flow, &InvoiceCaptureFlow::profileRequested, flow,
        [factory, flow](const CompanyScope& company) { factory.presentCompanyProfile(flow, company); });
    return flow;
}

void ScreenFactory::presentInvoiceEditor(QWidget* anchor, InvoiceEditorView::Inputs inputs) const
{
    // One scope serves both the sheet and the profile lookup, so the editor cannot end up with the
    // company of the document and the profile of another.
    const CompanyScope scope = documentScope(inputs);
    inputs.activeCompany = &m_services.activeCompany;
    const ScreenFactory factory = *this;
    InvoiceEditorSheet::present(anchor, m_services.persistence.viewContext(), scope, profileOf(scope),
        m_services.defaults, std::move(inputs), [factory](QWidget* from, const CompanyScope& company) {
            factory.presentCompanyProfile(from, company);
        });
}

void ScreenFactory::presentRecurringEditor(
    QWidget* anchor, RecurringInvoice* existing, Client* client, std::function<void(Invoice*)> openInvoice) const
{
    // An existing template decides the company, then the client, and the active company counts
    // when neither is given. If both are passed, the template's company wins.
    CompanyScope scope = m_services.activeCompany.scope();
    if (existing)
        scope = CompanyOwned::companyScope(*existing);
    else if (client)
        scope = CompanyOwned::companyScope(*client);
    const ScreenFactory factory = *this;
    RecurringEditorSheet::Request request;
    request.existingItem = existing;
    request.prefilledClient = client;
    request.openInvoice = openInvoice;
    request.activeCompany = &m_services.activeCompany;
    // Lets the sheet ask for an editor of a template again, which starts this method anew over the
    // same anchor. The anchor is held weakly because the request can come after the host screen
    // has closed.
    request.editTemplate = [factory, anchor = QPointer<QWidget>(anchor), openInvoice](RecurringInvoice* edited) {
        if (anchor && edited)
            factory.presentRecurringEditor(anchor, edited, nullptr, openInvoice);
    };
    request.openProfile = [factory](QWidget* from, const CompanyScope& company) {
        factory.presentCompanyProfile(from, company);
    };
    RecurringEditorSheet::present(
        anchor, m_services.persistence.viewContext(), scope, profileOf(scope), m_services.defaults, std::move(request));
}

QWidget* ScreenFactory::quoteEditor(Quote& quote, std::function<void(const QUuid& saved)> done) const
{
    QuoteEditorView::Inputs inputs;
    inputs.existingQuote = &quote;
    inputs.activeCompany = &m_services.activeCompany;
    // A save tells which quote it stored (a new one after "Als neu speichern"), before the dismissal.
    inputs.onSave = done;
    // A dismissal reports a null id through the same callback. After a save `done` therefore runs
    // with the stored quote's id first and may then run again with a null one, so it has to tell
    // the two apart.
    inputs.onDismiss = [done] { done(QUuid()); };
    const CompanyScope scope = CompanyOwned::companyScope(quote);
    return new QuoteEditorView(
        m_services.persistence.viewContext(), scope, profileOf(scope), m_services.defaults, std::move(inputs));
}

void ScreenFactory::presentQuoteDuplicate(QWidget* anchor, Quote& source, std::function<void(const QUuid&)> saved) const
{
    // The copy is written in a window-modal sheet; the saved copy then opens where the host shows it.
    auto* sheet = new SheetDialog(anchor->window());
    // The dialog deletes itself once closed, so the callbacks below reach it through the weak
    // pointer `held` and test it before each use.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setObjectName(QStringLiteral("quoteDuplicateSheet"));
    sheet->setWindowTitle(LocalizedStrings::text(QStringLiteral("Angebot duplizieren")));
    sheet->resize(900, 760);
    QPointer<QDialog> held(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QuoteEditorPage::make(m_services, profileOf(CompanyOwned::companyScope(source)), nullptr, &source,
        [held, saved = std::move(saved)](const QUuid& id) {
            // Saved: nothing is left to lose, the sheet closes without asking.
            if (held)
                held->accept();
            // The sheet is closed first and `saved` runs from the event loop, so the copy opens
            // after the editor's callback has returned. The application is the context because the
            // sheet may be deleted by then.
            if (saved)
                QTimer::singleShot(0, QCoreApplication::instance(), [saved, id] { saved(id); });
        },
        [held] {
            // Leaving without a save goes through close(), which sends a close event that a
            // handler can refuse.
            if (held)
                held->close();
        }));
    // open() returns at once, so whatever must happen after the sheet ends has to sit in the
    // callbacks above.
    sheet->open();
}

QWidget* ScreenFactory::newQuoteForClient(Client& client, std::function<void()> leave) const
{
    const ScreenFactory factory = *this;
    // `leave` serves both stages of the page: cancelling the editor and closing the detail that
    // follows it. No `showQuote` is passed, so a duplicate made from that detail is saved without
    // being opened.
    return QuoteEditorPage::makeForClient(m_services, client, profileOf(CompanyOwned::companyScope(client)),
        [factory, leave](Quote& quote) -> QWidget* { return factory.quoteDetail(quote, std::nullopt, leave); }, leave);
}

// ---- Company ----------------------------------------------------------------------------------------

void ScreenFactory::presentCompanyProfile(QWidget* anchor, const CompanyScope& scope) const
{
    // The anchor is dereferenced for its window below, and callers pass widgets held by other
    // screens.
    if (!anchor)
        return;
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setObjectName(QStringLiteral("companyProfileSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(760, 600);
    sheet->resize(980, 760);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Saving and cancelling end the sheet in the same way. The view that keeps this closure is a
    // child of the sheet, so the plain pointer stays valid for it.
    const auto closeSheet = [sheet] { sheet->accept(); };
    CompanyProfileView::Options options {};
    options.scope = scope;
    options.showsCancelButton = true;
    options.onSaved = closeSheet;
    options.onCancel = closeSheet;
    options.startsAtMissingTaxIdentifier = true;
    auto* view = new CompanyProfileView(m_services.persistence.viewContext(), m_services.activeCompany, options, sheet);
    auto* guard = new UnsavedChangesGuard(view, closeSheet, true);
    // The cancel button belongs to the guard but is shown in the form's header, so that cancelling
    // passes through the guard.
    view->addHeaderWidget(guard->cancelButton());
    // The guard learns of edits through this connection; without it, it would treat a changed form
    // as untouched.
    QObject::connect(view, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    layout->addWidget(view);
    sheet->present();
}
