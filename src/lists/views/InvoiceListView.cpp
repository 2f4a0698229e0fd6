// The invoices section of a window.
#include "lists/views/InvoiceListView.h"

#include "export/MailComposer.h"
#include "lists/CancellationPrompt.h"
#include "lists/DocumentRowsModel.h"
#include "lists/InvoiceListController.h"
#include "lists/InvoiceQuickActions.h"
#include "lists/InvoiceRowMenu.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterChip.h"
#include "lists/views/InvoiceRowDelegate.h"
#include "lists/views/PeriodChip.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/TrashedRecord.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "numbering/issuing/TrashRetention.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/views/PaymentEntrySheet.h"
#include "receipts/CounterStoreMonitor.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "ui/views/CardListView.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/Motion.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SavedToast.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Connects the shared list frame to invoices. The constructor builds the page, then refresh()
// copies the controller's filter and result into the widgets, and does so again whenever the
// controller reports a change. Clicks go the other way: to the controller for filters, to the
// navigation functions for pushed screens, and to InvoiceQuickActions, TrashRetention or
// DocumentIssuing for changes to an invoice. Menu entries, confirmations and the undo in the toast
// keep the invoice's id and look it up again when they run.
Invoice *invoiceAt(const DocumentRowsModel &rows, int row)
{
    return ManagedObject::as<Invoice>(rows.objectAt(row));
}

} // namespace

// The steps run in the order the page shows them, and refresh() needs them done: it writes to the
// banner, the switch and the DATEV button without checking that they exist.
InvoiceListView::InvoiceListView(ObjectContext &context, const CompanyScope &scope,
                                 std::function<CompanyProfile *()> profile, UserDefaults &defaults, QWidget *parent)
    : DocumentListFrame(context, scope, text("Rechnungen"), parent)
    , m_profile(std::move(profile))
    , m_controller(new InvoiceListController(context, scope, defaults, &Date::now, this))
{
    addToolbar(addHeader(text("Rechnungen durchsuchen")));
    addCancelledSwitch(addFilterBar(*m_controller, 6, [](DocumentStatus status) { return status.displayName(); }));
    addDuplicateBanner();
    m_delegate = new InvoiceRowDelegate;
    addRows(QStringLiteral("invoiceRows"), m_delegate);
    // An issued invoice is kept: Delete says so and names the way its menu offers instead.
    list()->setDeletionRefusal([](const QModelIndex &) { return text("invoiceList.deletion.refused"); });
    // The connection hears only later changes, so the first state is shown by hand.
    connect(m_controller, &InvoiceListController::changed, this, &InvoiceListView::refresh);
    refresh();
}

// Adds the two header buttons to the row addHeader() returned. The navigation functions are looked
// up at the click, not here, so they can be set after construction.
void InvoiceListView::addToolbar(QHBoxLayout *header)
{
    m_datev = new ModernActionButton(QStringLiteral("DATEV-Export"), QStringLiteral("tablecells"),
                                     ModernActionButton::ActionStyle::Secondary);
    m_datev->setToolTip(text("Buchungsstapel (EXTF-CSV) für den Steuerberater"));
    header->addWidget(m_datev);
    connect(m_datev, &ModernActionButton::clicked, this, [this] {
        if (m_navigation.datevExport)
            m_navigation.datevExport(window());
    });
    m_newDocument = new QToolButton;
    m_newDocument->setObjectName(QStringLiteral("newDocument"));
    m_newDocument->setText(text("Neuer Beleg"));
    m_newDocument->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_newDocument->setPopupMode(QToolButton::MenuButtonPopup);
    m_newDocument->setCursor(Qt::PointingHandCursor);
    m_newDocument->setIcon(SymbolIcon::icon(QStringLiteral("plus"), Qt::white));
    m_newDocument->setFont(ScaledFont::font({TextStyle::Subheadline, QFont::DemiBold}));
    // The right padding of 26 keeps the title clear of the 20 wide menu part. The hover colour is
    // the accent with its brightness divided by 1.12.
    m_newDocument->setStyleSheet(
        QStringLiteral("QToolButton#newDocument { background: %1; color: white; border: none; border-radius: 8px;"
                       " padding: 6px 26px 6px 12px; }"
                       "QToolButton#newDocument:hover { background: %2; }"
                       "QToolButton#newDocument::menu-button { border: none; border-left: 1px solid rgba(255,255,255,90);"
                       " width: 20px; }")
            .arg(DesignTokens::accent().name(), DesignTokens::accent().darker(112).name()));
    auto *newMenu = new QMenu(m_newDocument);
    const struct {
        const char *title;
        const char *symbol;
        DocumentType type;
    } newEntries[] = {{"Neue Rechnung", "doc.text", DocumentType::standard},
                      {"Neue Abschlagsrechnung", "percent", DocumentType::deposit},
                      {"Neue Schlussrechnung", "checkmark.seal", DocumentType::finalInvoice}};
    for (const auto &entry : newEntries) {
        QAction *action = newMenu->addAction(SymbolIcon::icon(QString::fromLatin1(entry.symbol)), text(entry.title));
        action->setObjectName(entry.type.rawValue());
        // Copied by value, since the entries array ends with this function while the action lives
        // on in its menu.
        const DocumentType type = entry.type;
        connect(action, &QAction::triggered, this, [this, type] { startNewDocument(type); });
    }
    m_newDocument->setMenu(newMenu);
    header->addWidget(m_newDocument);
    // With MenuButtonPopup the main part of the button sends clicked and the arrow opens the menu,
    // so a plain click starts a standard invoice.
    connect(m_newDocument, &QToolButton::clicked, this, [this] { startNewDocument(DocumentType::standard); });
}

// Puts the switch behind the chips in the same row. It keeps no state of its own: a click toggles
// the controller's filter, and showCancelledSwitch() sets text, icon and visibility from there.
void InvoiceListView::addCancelledSwitch(QLayout *chips)
{
    m_cancelledSwitch = new QPushButton;
    m_cancelledSwitch->setObjectName(QStringLiteral("cancelledSwitch"));
    m_cancelledSwitch->setFlat(true);
    m_cancelledSwitch->setCursor(Qt::PointingHandCursor);
    m_cancelledSwitch->setFont(ScaledFont::font({TextStyle::Subheadline}));
    m_cancelledSwitch->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 2px; }"
                                                    "QPushButton:hover { color: %2; }")
                                         .arg(DesignTokens::secondary().name(), DesignTokens::primary().name()));
    connect(m_cancelledSwitch, &QPushButton::clicked, m_controller, &InvoiceListController::toggleShowCancelled);
    chips->addWidget(m_cancelledSwitch);
}

// The banner sits in a layout of its own, so that the side margins of 24 lie outside its coloured
// background and those of 12 inside. refresh() sets its text and hides it while there are no
// duplicates.
void InvoiceListView::addDuplicateBanner()
{
    // Banner for invoice numbers used twice.
    m_banner = new QFrame;
    m_banner->setObjectName(QStringLiteral("duplicateBanner"));
    m_banner->setStyleSheet(QStringLiteral("#duplicateBanner { background: %1; border-radius: 10px; }")
                                .arg(DesignTokens::withOpacity(DesignTokens::orange(), 0.12).name(QColor::HexArgb)));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), {TextStyle::Subheadline},
                                        DesignTokens::orange()));
    m_bannerText = new StyledLabel(QString(), {TextStyle::Subheadline}, DesignTokens::primary());
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    auto *bannerPlace = new QHBoxLayout;
    bannerPlace->setContentsMargins(24, 2, 24, 6);
    bannerPlace->addWidget(m_banner);
    addAboveRows(bannerPlace);
}

InvoiceListView::~InvoiceListView() = default;

// refresh() shows the duplicate numbers the controller holds and looks for none itself, so they
// are renewed here on each show.
void InvoiceListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_controller->refreshDuplicateNumbers();
}

bool InvoiceListView::hasAnyDocuments() const
{
    return m_controller->result().anyInvoices;
}

void InvoiceListView::openRow(int row)
{
    if (Invoice *invoice = invoiceAt(rows(), row))
        openInvoice(invoice->id());
}

void InvoiceListView::refresh()
{
    const InvoiceListResult &result = m_controller->result();
    showFilter(*m_controller);
    showCancelledSwitch();

    const QStringList &duplicates = m_controller->duplicateNumbers();
    m_banner->setVisible(!duplicates.isEmpty());
    m_bannerText->setText(LocalizedStrings::plural(QStringLiteral("invoiceList.duplicateNumbers %lld"), duplicates.size()));

    CompanyProfile *profile = m_profile ? m_profile() : nullptr;
    // Offered only where it leads somewhere: a company that uses DATEV and an export to open.
    m_datev->setVisible(bool(m_navigation.datevExport) && profile && profile->isValid() && profile->datevEnabled());

    // Two facts choose between rows and empty texts: no rows while anyInvoices is true means the
    // filters or the search hide them, and without any invoice the texts invite to create the
    // first.
    showRowsOrEmpty(!result.rows.isEmpty(), result.anyInvoices,
                    {QStringLiteral("doc.text"), text("Keine Rechnungen"), text("Erstellen Sie Ihre erste Rechnung"),
                     QStringLiteral("Neue Rechnung"), text("Keine passenden Rechnungen")});
}

// The label names what a click will do, the tooltip what is so now. While cancelled invoices are
// hidden and hiddenCaseCount is 3, the label is the showAll text for 3 and the tooltip the
// cancelledHidden text for 3.
void InvoiceListView::showCancelledSwitch()
{
    const InvoiceListResult &result = m_controller->result();
    const InvoiceListFilter &filter = m_controller->filter();
    const int cases = result.hiddenCaseCount;
    m_cancelledSwitch->setVisible(result.showsCancelledSwitch());
    m_cancelledSwitch->setText(filter.showCancelled
            ? text("invoiceList.cancelled.hideAll")
            : LocalizedStrings::plural(QStringLiteral("invoiceList.cancelled.showAll %lld"), double(cases)));
    m_cancelledSwitch->setIcon(SymbolIcon::icon(filter.showCancelled ? QStringLiteral("eye.slash") : QStringLiteral("eye"),
                                                DesignTokens::secondary()));
    const QString help = LocalizedStrings::plural(
        filter.showCancelled ? QStringLiteral("invoiceList.cancelledShown %lld") : QStringLiteral("invoiceList.cancelledHidden %lld"),
        cases);
    m_cancelledSwitch->setToolTip(help);
    m_cancelledSwitch->setAccessibleDescription(help);
}

// InvoiceRowMenu decides which entries the invoice gets; this method names and connects them. A
// row without an invoice gives an empty menu, not null.
QMenu *InvoiceListView::contextMenu(int row)
{
    auto *menu = new QMenu(this);
    Invoice *invoice = invoiceAt(rows(), row);
    if (!invoice)
        return menu;
    // The entries act on the invoice only while it still exists when chosen.
    const QUuid id = invoice->id();
    // Searches the listed rows by id at the moment the entry is chosen. An invoice that was
    // deleted or has left the list in the meantime is not found, and the entry then does nothing.
    auto withInvoice = [this, id](auto action) {
        return [this, id, action] {
            for (ManagedObject *object : rows().rows()) {
                auto *candidate = ManagedObject::as<Invoice>(object);
                if (candidate && !candidate->isDeleted() && candidate->isValid() && candidate->id() == id) {
                    action(*candidate);
                    return;
                }
            }
        };
    };
    // withInvoice can be captured by reference because addMenuEntries() calls wire before this
    // method returns; the handlers it makes hold copies.
    const auto wire = [this, &withInvoice](const InvoiceRowMenuEntry &entry, QAction *action) {
        using Kind = InvoiceRowMenuEntry::Kind;
        switch (entry.kind) {
        case Kind::markPaid:
            action->setObjectName(QStringLiteral("markPaid"));
            connect(action, &QAction::triggered, this, withInvoice([this](Invoice &target) { markPaid(target); }));
            break;
        case Kind::markUnpaid:
            action->setObjectName(QStringLiteral("markUnpaid"));
            connect(action, &QAction::triggered, this, withInvoice([this](Invoice &target) { requestMarkUnpaid(target); }));
            break;
        case Kind::documentAction: {
            // Entries of this kind must carry an action, as the optional is read unchecked. The
            // object name ends in the enum's number: value 2 gives action.2.
            const DocumentMenuAction documentAction = *entry.action;
            action->setObjectName(QStringLiteral("action.%1").arg(int(documentAction)));
            connect(action, &QAction::triggered, this,
                    withInvoice([this, documentAction](Invoice &target) { openInvoice(target.id(), documentAction); }));
            break;
        }
        case Kind::duplicate:
            action->setObjectName(QStringLiteral("duplicate"));
            connect(action, &QAction::triggered, this, withInvoice([this](Invoice &target) { duplicate(target); }));
            break;
        case Kind::cancel:
            action->setObjectName(QStringLiteral("cancel"));
            connect(action, &QAction::triggered, this, withInvoice([this](Invoice &target) { requestCancellation(target); }));
            break;
        case Kind::remove:
            action->setObjectName(QStringLiteral("delete"));
            CardListView::markDeletion(action);
            connect(action, &QAction::triggered, this, withInvoice([this](Invoice &target) { moveToTrash(target); }));
            break;
        // addMenuEntries() turns dividers into separators itself and passes none here; the case
        // completes the switch.
        case Kind::divider: break;
        }
    };
    addMenuEntries(menu, InvoiceRowMenu::entries(*invoice, m_canMail), wire);
    return menu;
}

void InvoiceListView::startNewDocument(DocumentType type)
{
    if (m_navigation.captureFlow) {
        if (QWidget *flow = m_navigation.captureFlow(type, nullptr, nullptr))
            push(flow);
    }
}

void InvoiceListView::resetFilters()
{
    m_controller->resetFilters();
}

// Fetches the invoice from the store rather than from the rows, so one hidden by the filters opens
// too. An id the store can't find leads to the placeholder page. The action is empty when the row
// itself was opened.
void InvoiceListView::openInvoice(const QUuid &id, std::optional<DocumentMenuAction> action)
{
    Invoice *invoice = Invoice::fetch(id, m_context);
    if (!invoice) {
        pushNotFound(QStringLiteral("invoiceNotFound"), QStringLiteral("doc.text"), text("Rechnung nicht gefunden"));
        return;
    }
    if (m_navigation.invoiceDetail) {
        if (QWidget *detail = m_navigation.invoiceDetail(*invoice, action))
            push(detail);
    }
}

// Falls back to a plain standard invoice when companyClient() yields no client. With a client the
// type is passed as nullopt, so none is prescribed to the capture flow.
void InvoiceListView::startNewInvoice(const std::optional<QUuid> &clientID)
{
    Client *client = companyClient(clientID);
    if (!client) {
        startNewDocument(DocumentType::standard);
        return;
    }
    if (m_navigation.captureFlow) {
        if (QWidget *flow = m_navigation.captureFlow(std::nullopt, client, nullptr))
            push(flow);
    }
}

// The alerts of this view are all opened here against the same m_alert; a box opened by another
// way would be unknown to the next one.
QMessageBox *InvoiceListView::presentAlert(QMessageBox *box)
{
    return HouseAlert::openInPlaceOf(m_alert, box);
}

void InvoiceListView::showError(const QString &message)
{
    auto *box = new HouseAlert(QMessageBox::Warning, text("Fehler"), text("Fehler"), QMessageBox::Ok, this);
    box->setInformativeText(message);
    box->setObjectName(QStringLiteral("errorAlert"));
    presentAlert(box);
}

// A done outcome counts up m_successFeedback and is announced to assistive technology; notAllowed
// brings up the refusal alert.
void InvoiceListView::markPaid(Invoice &invoice)
{
    switch (InvoiceQuickActions::markPaid(invoice)) {
    case InvoiceQuickActions::Outcome::done:
        ++m_successFeedback;
        Motion::postAccessibilityAnnouncement(text("announce.paymentRecorded"));
        break;
    case InvoiceQuickActions::Outcome::notAllowed: presentAlert(PaymentEntrySheet::refusalAlert(this)); break;
    case InvoiceQuickActions::Outcome::notSaved: break;
    }
}

// The ledger is read only for the number of entries the message names, such as 2. The change
// itself waits for the confirmation and works on the invoice fetched then, not on this reference.
void InvoiceListView::requestMarkUnpaid(Invoice &invoice)
{
    if (!InvoiceQuickActions::canMarkUnpaid(invoice))
        return;
    const qsizetype entries = InvoicePaymentLedger::of(invoice).entries.size();
    confirmOnInvoice(invoice.id(), text("markUnpaid.confirm.title"),
                     LocalizedStrings::plural(QStringLiteral("markUnpaid.confirm.message %lld"), entries),
                     QStringLiteral("markUnpaidAlert"), text("markUnpaid.confirm.button"),
                     [](Invoice &target) { InvoiceQuickActions::markUnpaid(target); });
}

// Type and client stay empty, so the flow has only the source invoice to go by.
void InvoiceListView::duplicate(Invoice &invoice)
{
    if (m_navigation.captureFlow) {
        if (QWidget *flow = m_navigation.captureFlow(std::nullopt, nullptr, &invoice))
            push(flow);
    }
}

// Only drafts go to the trash: an issued invoice is turned away here whatever the caller offered.
// The toast appears only after moveDraftToTrash() has reported success.
void InvoiceListView::moveToTrash(Invoice &invoice)
{
    if (invoice.isIssued())
        return;
    if (!TrashRetention(m_context).moveDraftToTrash(invoice, Date::now()))
        return;
    // The row goes at once: the screen says where the draft went and takes it back on request.
    // A draft without its number yet is named by its kind: "Gutschrift (Entwurf)".
    const bool numbered = invoice.displayNumber() != text("Nr. folgt");
    const QString name = numbered ? invoice.displayNumber()
                                  : LocalizedStrings::format(QStringLiteral("trash.draftName %@"),
                                      { DocumentType::fromStored(invoice.documentTypeRaw()).displayName() });
    // The undo can be chosen long after this call, so it holds the id instead of the reference and
    // does nothing if the invoice can't be fetched.
    SavedToast::tellTrashed(list(), name, [this, id = invoice.id()] {
        if (Invoice* trashed = Invoice::fetch(id, m_context))
            TrashedRecord::takeBack(*trashed, Date::now());
    });
}

// Checks again whether cancellation is offered, since the invoice can have changed after the menu
// was built. The first attempt is never forced; only showUncertainty() offers that.
void InvoiceListView::requestCancellation(Invoice &invoice)
{
    if (!InvoiceRowMenu::offersCancellation(invoice))
        return;
    confirmOnInvoice(invoice.id(), CancellationPrompt::title(invoice),
                     CancellationPrompt::message(invoice, m_controller->filter().showCancelled),
                     QStringLiteral("cancellationAlert"), text("cancellation.prompt.confirm"),
                     [this](Invoice &target) { issueCancellation(target, false); });
}

// Asks before a change to one invoice; the answer arrives through buttonClicked, and buttons other
// than confirm change nothing. The invoice is fetched by id after the confirmation because it may
// have gone while the box was open; confirmed is then not called.
void InvoiceListView::confirmOnInvoice(const QUuid &id, const QString &title, const QString &message,
                                       const QString &objectName, const QString &confirmTitle,
                                       std::function<void(Invoice &)> confirmed)
{
    auto *box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setInformativeText(message);
    box->setObjectName(objectName);
    QPushButton *confirm = box->addButton(confirmTitle, QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("abort"));
    connect(box, &QMessageBox::buttonClicked, this, [this, confirm, id, confirmed](QAbstractButton *button) {
        if (button != confirm)
            return;
        if (Invoice *target = Invoice::fetch(id, m_context))
            confirmed(*target);
    });
    presentAlert(box);
}

// Both ways of issuing end in done: the local call returns its outcome, which is passed on
// directly, while issueCancellation() takes done as a callback. An uncertain outcome opens
// showUncertainty(), whose retry and force buttons lead back here, so the round can repeat.
void InvoiceListView::issueCancellation(Invoice &invoice, bool force)
{
    CompanyProfile *profile = m_profile ? m_profile() : nullptr;
    if (!profile || !profile->isValid()) {
        showError(text("company.profileNotSetUp"));
        return;
    }
    const DocumentIssuing issuing(m_context, true, m_authority);
    QPointer<InvoiceListView> self(this);
    Invoice *original = &invoice;
    // Should the outcome arrive after the view is destroyed, self is null and no member is
    // touched.
    auto done = [self, original](DocumentIssuing::CancellationOutcome outcome) {
        if (!self)
            return;
        using Kind = DocumentIssuing::CancellationOutcome::Kind;
        switch (outcome.kind) {
        case Kind::issued:
            ++self->m_successFeedback;
            Motion::postAccessibilityAnnouncement(text("announce.cancellationIssued"));
            break;
        case Kind::failed:
            self->showError(outcome.error ? outcome.error->description() : text("Fehler"));
            break;
        case Kind::uncertain:
            ++self->m_cancellationWarnings;
            self->showUncertainty(*original);
            break;
        case Kind::saveFailed: ++self->m_cancellationWarnings; break;
        case Kind::alreadyInProgress: break;
        }
    };
    if (force)
        done(issuing.issueCancellationLocally(invoice, *profile));
    else
        issuing.issueCancellation(invoice, *profile, done);
}

// Retry issues again in the same way, force issues locally, and abort does nothing further. The
// message depends on whether the counter store reports its storage as full.
void InvoiceListView::showUncertainty(Invoice &invoice)
{
    auto *box = new HouseAlert(QMessageBox::Warning, CancellationPrompt::uncertaintyTitle(),
                                CancellationPrompt::uncertaintyTitle(), QMessageBox::NoButton, this);
    box->setInformativeText(CancellationPrompt::uncertaintyMessage(CounterStoreMonitor::shared().isStorageFull()));
    box->setObjectName(QStringLiteral("uncertaintyDialog"));
    QPushButton *retry = box->addButton(text("Erneut versuchen"), QMessageBox::AcceptRole);
    retry->setObjectName(QStringLiteral("retry"));
    QPushButton *force = box->addButton(text("Trotzdem ausstellen (ohne Garantie)"), QMessageBox::DestructiveRole);
    force->setObjectName(QStringLiteral("force"));
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("abort"));
    const QUuid id = invoice.id();
    connect(box, &QMessageBox::buttonClicked, this, [this, retry, force, id](QAbstractButton *button) {
        if (button != retry && button != force)
            return;
        // Worked out now, because the buttons belong to the box, which may be gone when the queued
        // call runs.
        const bool forced = button == force;
        // Queued so that the box finishes handling its click before issueCancellation() runs,
        // which may open another alert in its place. With this view as context, Qt drops the call
        // if the view is destroyed first.
        QMetaObject::invokeMethod(this, [this, id, forced] {
            if (Invoice *target = Invoice::fetch(id, m_context))
                issueCancellation(*target, forced);
        }, Qt::QueuedConnection);
    });
    presentAlert(box);
}
