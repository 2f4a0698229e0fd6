// The recurring section of a window.
#include "recurring/views/RecurringInvoiceListView.h"

#include "recurring/RecurringListModel.h"
#include "recurring/RecurringSchedule.h"
#include "recurring/views/EarlyRecurringGeneration.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringRowCardDelegate.h"

#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/CardListView.h"
#include "ui/views/CardListParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Shows the recurring templates as cards or an empty state, with the detail of one template pushed
// over the list page. The model supplies the rows, and its change signal decides between list and
// empty state. Activation and deletion go through the model, early generation through its own
// object, whose new invoice goes to the invoice handler. Actions that wait for a menu or an alert
// keep the template's object ID and look it up again when they run. The model and the generator
// are built from the clock member, so that must be initialised first.
RecurringInvoiceListView::RecurringInvoiceListView(
    ObjectContext& context, const CompanyScope& scope, std::function<Date()> now, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_now(std::move(now))
    , m_model(new RecurringListModel(context, scope, m_now, this))
    , m_early(new EarlyRecurringGeneration(context, this, m_now))
{
    const CardListParts::Page page = CardListParts::page(this);
    m_pages = page.pages;
    m_listPage = page.listPage;
    QVBoxLayout* column = page.column;
    QHBoxLayout* header = CardListParts::header(text("Wiederkehrend"), 12, -1);
    m_new = new ModernActionButton(QStringLiteral("Neue wiederkehrende Rechnung"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    // Stays off until setEditorHandler supplies an editor to open, as does the button of the empty
    // state.
    m_new->setEnabled(false);
    header->addWidget(m_new);
    column->addLayout(header);

    m_content = CardListParts::contentStack(column, 14, 0);
    m_delegate = new RecurringRowCardDelegate;
    m_list = CardListParts::cardList(m_model, m_delegate);
    m_content->addWidget(m_list);

    const CardListParts::EmptyState empty = CardListParts::emptyState(
        QStringLiteral("arrow.clockwise"), QStringLiteral("Neue wiederkehrende Rechnung"), QStringLiteral("plus"));
    empty.title->setText(text("Keine wiederkehrenden Rechnungen"));
    empty.message->setText(text("Erstellen Sie automatisch wiederkehrende Rechnungen"));
    m_empty = empty.widget;
    m_emptyAction = empty.action;
    m_emptyAction->setEnabled(false);
    m_content->addWidget(m_empty);
    m_pages->addWidget(m_listPage);

    // The handler is read at click time, so one set after construction still works.
    auto openNew = [this] {
        if (m_openEditor)
            m_openEditor(nullptr);
    };
    connect(m_new, &ModernActionButton::clicked, this, openNew);
    connect(m_emptyAction, &ModernActionButton::clicked, this, openNew);
    connect(m_list, &CardListView::rowOpened, this, [this](const QModelIndex& index) { openDetail(index.row()); });
    m_list->setRowMenu([this](const QModelIndex& index) { return contextMenu(index.row()); });
    connect(m_model, &RecurringListModel::contentChanged, this, &RecurringInvoiceListView::refresh);
    connect(m_early, &EarlyRecurringGeneration::created, this, [this](Invoice* invoice) {
        if (m_openInvoice)
            m_openInvoice(invoice);
    });
    // The signal covers later changes only, so the first choice of page is made here.
    refresh();
}

// An empty function switches both buttons off again. A detail that is already open is not told of
// the new handler, since openDetail passes it on only to the one it builds.
void RecurringInvoiceListView::setEditorHandler(std::function<void(RecurringInvoice*)> openEditor)
{
    m_openEditor = std::move(openEditor);
    m_new->setEnabled(bool(m_openEditor));
    m_emptyAction->setEnabled(bool(m_openEditor));
}

RecurringInvoiceDetailView* RecurringInvoiceListView::detail() const
{
    return m_detail;
}

void RecurringInvoiceListView::setInvoiceHandler(std::function<void(Invoice*)> openInvoice)
{
    m_openInvoice = std::move(openInvoice);
}

// A row without a template gives an empty menu rather than null.
QMenu* RecurringInvoiceListView::contextMenu(int row)
{
    auto* menu = new QMenu(this);
    RecurringInvoice* recurring = m_model->templateAt(row);
    if (!recurring)
        return menu;
    const bool active = RecurringTemplateOrder::effectiveIsActive(*recurring);
    QAction* toggle = active ? menu->addAction(SymbolIcon::icon(QStringLiteral("pause.circle")), text("Deaktivieren"))
                             : menu->addAction(SymbolIcon::icon(QStringLiteral("play.circle")), text("Aktivieren"));
    toggle->setObjectName(active ? QStringLiteral("deactivate") : QStringLiteral("activate"));
    // The list can change while the menu is open, so the actions keep the ID and not the row. If
    // the template moved from row 2 to row 4, rowOf gives 4; if it left the visible items, it
    // gives -1 and the action does nothing.
    const ObjectID id = recurring->objectID();
    auto rowOf = [this, id] {
        return int(m_model->visibleItems().indexOf(ManagedObject::as<RecurringInvoice>(m_context.registeredObject(id))));
    };
    // The direction is fixed when the menu is built, so the action does what its label says even
    // if the template was switched in the meantime.
    connect(toggle, &QAction::triggered, this, [this, rowOf, active] {
        if (const int current = rowOf(); current >= 0)
            requestActive(current, !active);
    });
    // Offered only when the schedule yields an early date as of now, and greyed out while an
    // earlier request is still running.
    if (RecurringSchedule::earlyGenerationDate(*recurring, m_now())) {
        QAction* early = menu->addAction(SymbolIcon::icon(QStringLiteral("calendar.badge.plus")), text("recurring.early.action"));
        early->setObjectName(QStringLiteral("generateEarly"));
        early->setEnabled(!m_early->isWorking());
        connect(early, &QAction::triggered, this, [this, id] {
            if (auto* target = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(id)))
                m_early->request(*target);
        });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), text("Löschen"));
    remove->setObjectName(QStringLiteral("delete"));
    CardListView::markDeletion(remove);
    connect(remove, &QAction::triggered, this, [this, rowOf] {
        if (const int current = rowOf(); current >= 0)
            requestDelete(current);
    });
    return menu;
}

// Switching off never asks. Switching on asks only when the model counts past periods: a count of
// 0 is saved directly, a count of 3 opens the alert.
void RecurringInvoiceListView::requestActive(int row, bool active)
{
    RecurringInvoice* recurring = m_model->templateAt(row);
    if (!recurring)
        return;
    const int pastDue = active ? m_model->pastDueCountIfActivated(row) : 0;
    if (pastDue < 1) {
        setActive(recurring, active);
        return;
    }
    // Switching on makes the missed periods' invoices at once: the user decides first.
    auto* alert = new HouseAlert(QMessageBox::Question, text("Vorlage aktivieren?"), text("Vorlage aktivieren?"),
        QMessageBox::NoButton, this);
    alert->setInformativeText(LocalizedStrings::plural(
        QStringLiteral("recurring.activate.pastPeriods %lld"), pastDue));
    QPushButton* confirm = alert->addButton(text("Trotzdem aktivieren"), QMessageBox::AcceptRole);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    const ObjectID id = recurring->objectID();
    // The alert does not block, so the template may be gone when the user confirms; the lookup
    // then gives null and nothing is switched.
    connect(confirm, &QPushButton::clicked, this, [this, id] {
        if (auto* target = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(id)))
            setActive(target, true);
    });
    showAlert(alert);
}

// Takes the template and not a row, because a row found before an alert may be out of date once it
// is answered. A template outside the visible items is left alone.
void RecurringInvoiceListView::setActive(RecurringInvoice* recurring, bool active)
{
    const int row = int(m_model->visibleItems().indexOf(recurring));
    if (row < 0)
        return;
    const Status saved = m_model->setActive(row, active);
    if (!saved)
        reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
}

void RecurringInvoiceListView::requestDelete(int row)
{
    RecurringInvoice* recurring = m_model->templateAt(row);
    if (!recurring)
        return;
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Wiederkehrende Rechnung löschen?"),
        text("Wiederkehrende Rechnung löschen?"), QMessageBox::NoButton, this);
    alert->setInformativeText(text("Die Vorlage wird gelöscht. Bereits erstellte Rechnungen bleiben erhalten."));
    QPushButton* remove = alert->addButton(text("Löschen"), QMessageBox::DestructiveRole);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    const ObjectID id = recurring->objectID();
    // The row is worked out on confirmation, so a list that changed while the alert was open does
    // not lead to another template being deleted.
    connect(remove, &QPushButton::clicked, this, [this, id] {
        auto* target = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(id));
        const int current = int(m_model->visibleItems().indexOf(target));
        if (current < 0)
            return;
        const Status saved = m_model->deleteTemplate(current);
        if (!saved)
            reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
    });
    showAlert(alert);
}

// Keeps one alert open at a time. The old one is closed before the member is overwritten, or it
// would stay on screen with nothing pointing to it. An alert deletes itself on closing, which also
// clears the QPointer, and open returns at once, so the answer arrives through the button
// connections.
void RecurringInvoiceListView::showAlert(QMessageBox* alert)
{
    if (m_alert)
        m_alert->close();
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = alert;
    alert->open();
}

// An earlier detail is popped first, so details do not pile up on the stack. The detail's close
// signal and the callback given to the pushed page both end in popToList.
void RecurringInvoiceListView::openDetail(int row)
{
    RecurringInvoice* recurring = m_model->templateAt(row);
    if (!recurring)
        return;
    popToList();
    m_detail = new RecurringInvoiceDetailView(m_context, *recurring, m_now);
    if (m_openEditor)
        m_detail->setEditHandler(m_openEditor);
    if (m_openInvoice)
        m_detail->setInvoiceHandler(m_openInvoice);
    connect(m_detail, &RecurringInvoiceDetailView::closeRequested, this, &RecurringInvoiceListView::popToList);
    m_pushedPage = PushedPage::push(*m_pages, m_detail, text("Wiederkehrend"), [this] { popToList(); }, 12);
}

void RecurringInvoiceListView::popToList()
{
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
}

void RecurringInvoiceListView::refresh()
{
    m_content->setCurrentWidget(m_model->rowCount() == 0 ? m_empty : static_cast<QWidget*>(m_list));
}

// A width of 599 is compact, 600 is not. The layouts differ in row height, so crossing the limit
// needs a new item layout; a resize from 900 to 700 skips that work.
void RecurringInvoiceListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < compactWidth;
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}
