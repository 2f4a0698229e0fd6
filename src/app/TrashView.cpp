// The trash screen.
#include "app/TrashView.h"

#include "app/EmptyStateView.h"
#include "app/logic/TrashListModel.h"
#include "app/TrashRowDelegate.h"

#include "company/ActiveCompany.h"
#include "expenses/ExpenseDisplay.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/Supplier.h"
#include "numbering/issuing/TrashRetention.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/CardListView.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/DesignTokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Shows one of two pages, a notice for an empty trash or the list of its records, and turns what
// the user does there into calls to TrashActions, each followed by a reload of the model. Row
// numbers come in from the delegate, the list and the row menu and are turned into records at
// once. Whatever waits for the user keeps the record's ObjectID and looks the record up again,
// because rows and objects can change in the meantime. The constructor builds both pages before
// rebuildModel creates the first model, since the other methods need m_model to be set.
// Confirmations and notices are opened without blocking and share m_dialog, which points to the
// one opened last.
TrashView::TrashView(ObjectContext& context, ActiveCompany& activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_activeCompany(activeCompany)
    , m_stack(new QStackedWidget(this))
    , m_list(new CardListView)
    , m_empty(new EmptyStateView(QStringLiteral("trash"), QStringLiteral("Papierkorb ist leer"),
          LocalizedStrings::text(QStringLiteral("Gelöschte Belege und Lieferanten landen zuerst hier und werden nach %1 "
                                                "Tagen automatisch endgültig gelöscht."))
              .arg(TrashRetention::retentionDays)))
    , m_emptyButton(new ModernActionButton(QStringLiteral("Papierkorb leeren"), QStringLiteral("trash.slash"),
          ModernActionButton::ActionStyle::Destructive))
{
    setObjectName(QStringLiteral("Papierkorb"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 14, 20, 6);
    auto* title = new QLabel(LocalizedStrings::text("Papierkorb"));
    title->setObjectName(QStringLiteral("trashTitle"));
    AppScaledFontModifier::apply(title, FontSpec(TextStyle::Title2, QFont::Bold));
    bar->addWidget(title);
    bar->addStretch(1);
    m_emptyButton->setObjectName(QStringLiteral("emptyTrashButton"));
    bar->addWidget(m_emptyButton);
    layout->addLayout(bar);
    layout->addWidget(m_stack, 1);

    m_list->setObjectName(QStringLiteral("trashList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White cards on the window's ground.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Driven as every list is: a current row, Return opens its menu (restore, delete for good) as a
    // right click does, Delete deletes it for good after the confirmation. A click acts only
    // through the row's own button.
    m_list->setOpensOnClick(false);
    m_list->setRowMenu([this](const QModelIndex& index) { return rowMenu(index.row()); });
    // Opening a row does not show the record; it brings up the menu that rowMenu builds for it.
    connect(m_list, &CardListView::rowOpened, m_list, [this] { m_list->openCurrentRowMenu(); });
    m_list->setDeletionRefusal([](const QModelIndex&) {
        return LocalizedStrings::text("Ausgestellte Rechnungen unterliegen der Aufbewahrungspflicht und werden nicht endgültig gelöscht.");
    });
    // Headers, footers and cards with or without a subtitle differ in height. With uniform sizes
    // the list would take one row's height for all.
    m_list->setUniformItemSizes(false);
    // The list does not take ownership of its delegate in setItemDelegate, so the delegate gets
    // the list as parent and is freed with it.
    auto* delegate = new TrashRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &TrashRowDelegate::restoreRequested, this, &TrashView::restore);
    // The current row rests on records only, and Tab reaches each one's restore arrow.
    m_list->setCardRows([](const QModelIndex& index) {
        return index.data(TrashListModel::RowKindRole).toInt() == int(TrashListModel::RowKind::record);
    });
    // The same rectangle function serves the delegate's painting and its click test, so the list's
    // row button lies exactly on the painted arrow. Both ways end in restore.
    m_list->setRowButton(&TrashRowDelegate::restoreButtonRect, [this](const QModelIndex& index) { restore(index.row()); });
    // The two pages were created without a parent; the stack takes ownership of them here.
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    connect(m_emptyButton, &QAbstractButton::clicked, this, &TrashView::confirmEmptyTrash);
    // The trash shows the active company's records.
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &TrashView::rebuildModel);
    // Must come after both pages are in the stack, because it ends in updateEmpty, which selects
    // one of them.
    rebuildModel();
}

TrashView::~TrashView()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

// Replaces the model instead of changing it, as the scope is passed in the model's constructor.
// Runs once at construction and again on each scopeChanged.
void TrashView::rebuildModel()
{
    TrashListModel* old = m_model;
    m_model = new TrashListModel(m_context, m_activeCompany.scope(), this);
    connect(m_model, &TrashListModel::emptyChanged, this, &TrashView::updateEmpty);
    m_list->setModel(m_model);
    // Deleted only after the list has the new model, so the list never refers to a destroyed one.
    // On the first call old is null and the delete does nothing.
    delete old;
    // The signal was connected after the model was built, so it cannot have told whether the new
    // model starts out empty; the page is therefore chosen here directly.
    updateEmpty();
}

void TrashView::updateEmpty()
{
    // The cast gives both branches a common type; the compiler finds none between the two widget
    // classes by itself.
    m_stack->setCurrentWidget(m_model->isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    m_emptyButton->setVisible(!m_model->isEmpty());
}

// Takes the record from the row and picks the restore by the record's actual class. The list is
// reloaded whatever the outcome.
void TrashView::restore(int row)
{
    ManagedObject* record = m_model->record(row);
    // Rows without a record end here. The row menu passes a number it has just looked up, which
    // may no longer stand for a record.
    if (!record)
        return;
    const Date now = Date::now();
    TrashActions actions(m_context);
    // Filled only after an invoice or quote was really restored, as these carry numbers that the
    // notice can be about. Expenses and suppliers leave it unset.
    std::optional<QString> notice;
    if (auto* invoice = dynamic_cast<Invoice*>(record)) {
        if (actions.restore(*invoice, now) == TrashActions::Outcome::done)
            notice = TrashActions::reusedNumberNotice(*invoice);
    } else if (auto* quote = dynamic_cast<Quote*>(record)) {
        if (actions.restore(*quote, now) == TrashActions::Outcome::done)
            notice = TrashActions::reusedNumberNotice(*quote);
    } else if (auto* expense = dynamic_cast<Expense*>(record)) {
        actions.restore(*expense, now);
    } else if (auto* supplier = dynamic_cast<Supplier*>(record)) {
        actions.restore(*supplier, now);
    }
    // The reload comes before the notice, so the list behind the dialog is already up to date.
    // Nothing here switches to the empty page; that depends on the model's emptyChanged reaching
    // updateEmpty.
    m_model->reload();
    if (notice)
        inform(*notice);
}

// Returns the dialog's title and its informative text. A null record fails every cast, as does a
// record of another class, and the result is a pair of empty strings; confirmDelete checks for
// null before it calls.
std::pair<QString, QString> TrashView::deleteConfirmation(int row) const
{
    const QString title = LocalizedStrings::text("Endgültig löschen?");
    ManagedObject* record = m_model->record(row);
    if (const auto* invoice = dynamic_cast<const Invoice*>(record))
        return { title, LocalizedStrings::text("Die Rechnung „%1“ wird unwiderruflich gelöscht.").arg(invoice->displayNumber()) };
    if (const auto* quote = dynamic_cast<const Quote*>(record))
        return { title, LocalizedStrings::text("Das Angebot „%1“ wird unwiderruflich gelöscht.").arg(quote->displayNumber()) };
    if (const auto* expense = dynamic_cast<const Expense*>(record))
        return { title, LocalizedStrings::text("expense.deletePermanently.confirm %@").replace(QStringLiteral("%@"),
                            ExpenseDisplay::displayTitle(*expense)) };
    if (const auto* supplier = dynamic_cast<const Supplier*>(record))
        return { title, LocalizedStrings::text("Der Lieferant „%1“ wird unwiderruflich gelöscht.").arg(supplier->name().trimmed()) };
    return {};
}

// Asks before deleting and returns as soon as the dialog is open; the deletion itself happens in
// the buttonClicked handler, if at all.
void TrashView::confirmDelete(int row)
{
    ManagedObject* record = m_model->record(row);
    if (!record)
        return;
    // rowMenu already disables its entry for retained rows. This test asks about the invoice
    // itself, so a call that arrives another way gets the explanation instead of the question.
    if (const auto* invoice = dynamic_cast<const Invoice*>(record); invoice && !TrashActions::isDeletable(*invoice)) {
        inform(LocalizedStrings::text("Ausgestellte Rechnungen unterliegen der Aufbewahrungspflicht und werden nicht endgültig gelöscht."));
        return;
    }
    const auto [title, message] = deleteConfirmation(row);
    m_dialog = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    m_dialog->setObjectName(QStringLiteral("trashDeleteConfirmation"));
    m_dialog->setInformativeText(message);
    QPushButton* confirm = m_dialog->addButton(LocalizedStrings::text("Endgültig löschen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = m_dialog->addButton(LocalizedStrings::text("Abbrechen"), QMessageBox::RejectRole);
    // Return and Escape both land on cancel, so deleting takes a deliberate choice of the other
    // button.
    m_dialog->setDefaultButton(cancel);
    m_dialog->setEscapeButton(cancel);
    // Blocks this window alone. Other windows stay usable while the question is open.
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The record is found again when the user confirms: another window may have changed it meanwhile.
    const ObjectID id = record->objectID();
    // The signal comes for either button, hence the comparison. The values are captured by copy
    // because confirmDelete has long returned by then, and with this as context the connection
    // ends when the view is destroyed.
    connect(m_dialog, &QMessageBox::buttonClicked, this, [this, confirm, id](QAbstractButton* button) {
        if (button != confirm)
            return;
        ManagedObject* current = m_context.registeredObject(id);
        // The lookup can give null, or an object already marked as deleted; in both cases the
        // confirmation has no effect.
        if (current && !current->isDeleted())
            deleteRecord(current);
    });
    m_dialog->open();
}

// Picks the deletion by the record's class, as restore does. Only the one for invoices is given
// the current time.
void TrashView::deleteRecord(ManagedObject* record)
{
    TrashActions actions(m_context);
    if (auto* invoice = dynamic_cast<Invoice*>(record))
        actions.deleteInvoice(*invoice, Date::now());
    else if (auto* quote = dynamic_cast<Quote*>(record))
        actions.deleteQuote(*quote);
    else if (auto* expense = dynamic_cast<Expense*>(record))
        actions.deleteExpense(*expense);
    else if (auto* supplier = dynamic_cast<Supplier*>(record))
        actions.deleteSupplier(*supplier);
    m_model->reload();
}

void TrashView::confirmEmptyTrash()
{
    // updateEmpty hides the button while the trash is empty; this covers a call that arrives
    // regardless, so no question is asked about nothing.
    if (m_model->isEmpty())
        return;
    const QString title = LocalizedStrings::text("Papierkorb leeren?");
    m_dialog = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    m_dialog->setObjectName(QStringLiteral("emptyTrashConfirmation"));
    m_dialog->setInformativeText(LocalizedStrings::text("Alles im Papierkorb wird unwiderruflich gelöscht."));
    QPushButton* confirm = m_dialog->addButton(LocalizedStrings::text("Papierkorb leeren"), QMessageBox::DestructiveRole);
    QPushButton* cancel = m_dialog->addButton(LocalizedStrings::text("Abbrechen"), QMessageBox::RejectRole);
    m_dialog->setDefaultButton(cancel);
    m_dialog->setEscapeButton(cancel);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton* button) {
        if (button != confirm)
            return;
        // Works on the whole scope rather than on the rows listed when the question was asked, and
        // takes the time at the moment of confirmation.
        TrashActions(m_context).emptyTrash(m_activeCompany.scope(), Date::now());
        m_model->reload();
    });
    m_dialog->open();
}

// Builds a new menu for each request. Headers, footers and other rows without a record give null,
// so the caller has to expect no menu.
QMenu* TrashView::rowMenu(int row)
{
    ManagedObject* record = m_model->record(row);
    if (!record)
        return nullptr;
    // The rows may change while the menu is open; the entries act on the record, not on the row.
    const ObjectID id = record->objectID();
    // Goes from id to object to row at the moment an entry is chosen. If the record was at row 5
    // and one row above it has vanished since, the entry acts on row 4.
    const auto rowNow = [this, id] { return m_model->rowOf(m_context.registeredObject(id)); };
    auto* menu = new QMenu(this);
    menu->addAction(SymbolIcon::icon(QStringLiteral("arrow.uturn.backward.circle")), LocalizedStrings::text("Wiederherstellen"), this,
        [this, rowNow] { restore(rowNow()); });
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash.slash"), DesignTokens::red()),
        LocalizedStrings::text("Endgültig löschen"), this, [this, rowNow] { confirmDelete(rowNow()); });
    CardListView::markDeletion(remove);
    // A retained record keeps the entry in grey, so the user sees that deletion exists but is not
    // available. Restoring stays possible.
    if (m_model->data(m_model->index(row), TrashListModel::RetainedRole).toBool())
        remove->setEnabled(false);
    return menu;
}

// Opens a notice with a single button and returns without waiting for it, so code after a call
// runs while the notice is still on screen.
void TrashView::inform(const QString& text)
{
    m_dialog = new HouseAlert(QMessageBox::Information, LocalizedStrings::text("Papierkorb"), text, QMessageBox::Ok, this);
    m_dialog->setObjectName(QStringLiteral("trashNotice"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->open();
}
