// The supplier list screen.
#include "partners/views/SupplierListView.h"

#include "model/CompanyProfile.h"
#include "model/Supplier.h"
#include "model/TrashedRecord.h"
#include "partners/SupplierDetailModel.h"
#include "partners/SupplierListModel.h"
#include "partners/views/SupplierDeletionBlockedAlert.h"
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierRowCardDelegate.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardListParts.h"
#include "ui/views/CardListView.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SavedToast.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Shows the company's suppliers as searchable cards and opens further screens in a stack of pages
// up to two levels above them. The first level holds a supplier's detail or the editor for a new
// one, the second an expense opened from that detail. Opening goes through push, which clears both
// levels first, and going back unwinds the nested page before the one below it. The model's
// contentChanged signal drives refresh, which switches between the cards and the empty state.
SupplierListView::SupplierListView(
    ObjectContext& context, const CompanyScope& scope, CompanyProfile* currentProfile, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_currentProfile(currentProfile)
    , m_model(new SupplierListModel(context, scope, this))
{
    const CardListParts::Page page = CardListParts::page(this);
    m_pages = page.pages;
    m_listPage = page.listPage;
    QVBoxLayout* column = page.column;
    QHBoxLayout* header = CardListParts::header(text("Lieferanten"), 12, 12);
    m_search = CardListParts::addSearch(header, text("Lieferanten durchsuchen"));
    m_newSupplier = new ModernActionButton(QStringLiteral("Neuer Lieferant"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    header->addWidget(m_newSupplier);
    column->addLayout(header);

    // This inner stack swaps the cards and the empty state below the header, while m_pages swaps
    // whole screens. The header with its search therefore stays usable when nothing is found.
    m_content = CardListParts::contentStack(column, 22, 0);
    m_delegate = new SupplierRowCardDelegate;
    m_list = CardListParts::cardList(m_model, m_delegate);
    m_list->setSpacing(0);
    m_content->addWidget(m_list);

    const CardListParts::EmptyState empty
        = CardListParts::emptyState(QStringLiteral("truck.box"), QStringLiteral("Neuer Lieferant"), QStringLiteral("plus"));
    m_empty = empty.widget;
    m_emptySymbol = empty.symbol;
    m_emptyTitle = empty.title;
    m_emptyMessage = empty.message;
    m_emptyAction = empty.action;
    m_content->addWidget(m_empty);
    m_pages->addWidget(m_listPage);

    connect(m_search, &LegacySheetSearchField::textChanged, m_model, &SupplierListModel::setSearchText);
    connect(m_newSupplier, &ModernActionButton::clicked, this, &SupplierListView::showNewSupplier);
    connect(m_emptyAction, &ModernActionButton::clicked, this, &SupplierListView::showNewSupplier);
    connect(m_list, &CardListView::rowOpened, this, [this](const QModelIndex& index) { openDetail(index.row()); });
    m_list->followSearch(m_search);
    m_list->setRowMenu([this](const QModelIndex& index) { return contextMenu(index.row()); });
    connect(m_model, &SupplierListModel::contentChanged, this, &SupplierListView::refresh);
    // The signal only tells of later changes, so the first state is set by hand.
    refresh();
}

// Held by a QPointer, so the answer becomes null once the page has been destroyed. The same goes
// for editor().
SupplierDetailView* SupplierListView::detail() const
{
    return m_detail;
}

SupplierEditorView* SupplierListView::editor() const
{
    return m_editor;
}

QMenu* SupplierListView::contextMenu(int row)
{
    // The view is the parent, so a menu the caller does not delete lives until the view goes.
    auto* menu = new QMenu(this);
    QAction* trash = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), text("In den Papierkorb"));
    trash->setObjectName(QStringLiteral("moveToTrash"));
    CardListView::markDeletion(trash);
    // The supplier is remembered and not the row, because the list can change while the menu is
    // open. If it moved from row 3 to row 2, row 2 is trashed; if it is no longer shown, indexOf
    // gives -1 and nothing happens.
    Supplier* supplier = m_model->supplierAt(row);
    connect(trash, &QAction::triggered, this, [this, supplier] {
        const int current = int(m_model->shownSuppliers().indexOf(supplier));
        if (current >= 0)
            moveToTrash(current);
    });
    return menu;
}

void SupplierListView::refresh()
{
    const SupplierListModel::EmptyState state = m_model->emptyState();
    if (state == SupplierListModel::EmptyState::none) {
        m_content->setCurrentWidget(m_list);
        return;
    }
    // An empty list has two reasons with their own symbol and wording. The button for a new
    // supplier is offered only when there are no suppliers, not when a search finds none.
    const bool noResults = state == SupplierListModel::EmptyState::noResults;
    m_emptySymbol->setSymbol(noResults ? QStringLiteral("magnifyingglass") : QStringLiteral("truck.box"));
    m_emptyTitle->setText(text(noResults ? "Keine Lieferanten gefunden" : "Keine Lieferanten"));
    m_emptyMessage->setText(text(noResults ? "Versuchen Sie einen anderen Suchbegriff."
                                           : "Legen Sie Lieferanten hier an oder direkt beim Erfassen einer Ausgabe."));
    m_emptyAction->setVisible(!noResults);
    m_content->setCurrentWidget(m_empty);
}

void SupplierListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < compactWidth;
    // Resize events come in quick succession, so the rows are laid out again only when the width
    // crosses the limit: 599 is compact, 600 is not.
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}

void SupplierListView::push(QWidget* screen)
{
    // Clearing first keeps at most one page on the first level, so a new detail or editor replaces
    // the earlier one.
    popToList();
    m_pushedPage = PushedPage::push(*m_pages, screen, text("Lieferanten"), [this] { popToList(); });
}

void SupplierListView::popToList()
{
    // The nested page goes first, since it returns to the pushed page, which must still be there
    // at that point.
    popOverDetail();
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
}

void SupplierListView::popOverDetail()
{
    if (!m_nestedPage)
        return;
    // Returns to the supplier's detail, or to the cards if no page is pushed below.
    PushedPage::pop(*m_pages, m_pushedPage ? m_pushedPage : m_listPage, m_nestedPage);
}

void SupplierListView::openDetail(int row)
{
    Supplier* supplier = m_model->supplierAt(row);
    if (!supplier)
        return;
    auto* detail = new SupplierDetailView(m_context, *supplier, m_currentProfile);
    connect(detail, &SupplierDetailView::closeRequested, this, &SupplierListView::popToList);
    // The supplier's expenses open over its detail; leaving one returns to the supplier. A new
    // expense for the supplier opens in a sheet over the list.
    QPointer<SupplierListView> self(this);
    // Stays empty without an expense screen, which is how the detail knows to only show its rows.
    // The handlers are chosen here, so one set later counts from the next detail opened.
    std::function<void(Expense*)> openExpense;
    if (m_expenseScreen) {
        openExpense = [self](Expense* expense) {
            if (!self || !expense || !self->m_expenseScreen)
                return;
            // Queued, so the expense screen that calls this can finish its own code before its
            // page is taken away. If the view is destroyed first, Qt drops the pending call.
            const auto close = [self] {
                if (self)
                    QMetaObject::invokeMethod(self, &SupplierListView::popOverDetail, Qt::QueuedConnection);
            };
            // Without a screen the stack stays as it is. An expense already open is closed only
            // once its successor exists.
            if (QWidget* screen = self->m_expenseScreen(*expense, close)) {
                self->popOverDetail();
                const QString back = self->m_detail ? self->m_detail->model().title() : text("Lieferanten");
                self->m_nestedPage = PushedPage::push(*self->m_pages, screen, back, [self] {
                    if (self)
                        self->popOverDetail();
                });
            }
        };
    }
    std::function<void(Supplier*)> newExpense;
    if (m_newExpense) {
        newExpense = [self](Supplier* supplier) {
            if (self && supplier && self->m_newExpense)
                self->m_newExpense(self, *supplier);
        };
    }
    if (openExpense || newExpense)
        detail->setExpenseHandlers(std::move(openExpense), std::move(newExpense));
    m_detail = detail;
    push(detail);
}

void SupplierListView::showNewSupplier()
{
    SupplierEditorView::Inputs inputs;
    inputs.onDismiss = [this] { popToList(); };
    // Without a valid profile the editor gets an empty country.
    const QString country = m_currentProfile && m_currentProfile->isValid() ? m_currentProfile->country() : QString();
    auto* editor = new SupplierEditorView(m_context, m_scope, country, std::move(inputs));
    m_editor = editor;
    push(editor);
}

void SupplierListView::moveToTrash(int row)
{
    Supplier* supplier = m_model->supplierAt(row);
    if (!supplier)
        return;
    // Name and id are copied before the move, because the toast needs them afterwards. Its undo
    // action keeps the id and not the pointer, and takes the time when it is run, not when the
    // supplier was trashed.
    const QString name = supplier->name().trimmed();
    const ObjectID id = supplier->objectID();
    const SupplierTrashing::Outcome outcome = m_model->moveToTrash(row);
    if (outcome == SupplierTrashing::Outcome::refused) {
        // A refusal alert still open from an earlier attempt is closed, so that only one shows at
        // a time.
        if (m_alert)
            m_alert->close();
        m_alert = SupplierDeletionBlockedAlert::present(this, *supplier);
    } else if (outcome == SupplierTrashing::Outcome::trashed) {
        SavedToast::tellTrashed(
            m_list->viewport(), name, [this, id] { TrashedRecord::takeBack<Supplier>(m_context, id, Date::now()); });
    }
}
