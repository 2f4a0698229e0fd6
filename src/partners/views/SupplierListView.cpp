// The supplier list screen.
#include "partners/views/SupplierListView.h"

#include "model/CompanyProfile.h"
#include "partners/SupplierDetailModel.h"
#include "partners/SupplierListModel.h"
#include "partners/views/SupplierDeletionBlockedAlert.h"
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierRowCardDelegate.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/PushedPage.h"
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

SupplierListView::SupplierListView(
    ObjectContext& context, const CompanyScope& scope, CompanyProfile* currentProfile, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_currentProfile(currentProfile)
    , m_model(new SupplierListModel(context, scope, this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);

    m_listPage = new QWidget;
    auto* column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 12);
    header->setSpacing(12);
    header->addWidget(new StyledLabel(text("Lieferanten"), {TextStyle::Title2, QFont::Bold}, DesignTokens::primary()));
    header->addStretch(1);
    m_search = new LegacySheetSearchField(text("Lieferanten durchsuchen"));
    m_search->setMinimumWidth(160);
    m_search->setMaximumWidth(260);
    header->addWidget(m_search, 1);
    m_newSupplier = new ModernActionButton(QStringLiteral("Neuer Lieferant"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    header->addWidget(m_newSupplier);
    column->addLayout(header);

    m_content = new QStackedWidget;
    auto* contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(22, 0, 22, 0);
    contentRow->addWidget(m_content);
    column->addLayout(contentRow, 1);
    m_list = new QListView;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_delegate = new SupplierRowCardDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSpacing(0);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_content->addWidget(m_list);

    m_empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    m_emptySymbol = new SymbolView(QStringLiteral("truck.box"), {TextStyle::LargeTitle}, DesignTokens::secondary());
    QFont symbolFont = m_emptySymbol->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(44, TextStyle::Body));
    m_emptySymbol->setFont(symbolFont);
    emptyColumn->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    m_emptyTitle = new StyledLabel(QString(), {TextStyle::Title3, QFont::DemiBold}, DesignTokens::primary());
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyMessage = new StyledLabel(QString(), {TextStyle::Body}, DesignTokens::secondary());
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    emptyColumn->addWidget(m_emptyMessage);
    m_emptyAction = new ModernActionButton(QStringLiteral("Neuer Lieferant"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    emptyColumn->addWidget(m_emptyAction, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_content->addWidget(m_empty);
    m_pages->addWidget(m_listPage);

    connect(m_search, &LegacySheetSearchField::textChanged, m_model, &SupplierListModel::setSearchText);
    connect(m_newSupplier, &ModernActionButton::clicked, this, &SupplierListView::showNewSupplier);
    connect(m_emptyAction, &ModernActionButton::clicked, this, &SupplierListView::showNewSupplier);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openDetail(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openDetail(index.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& point) {
        const QModelIndex index = m_list->indexAt(point);
        if (!index.isValid())
            return;
        QMenu* menu = contextMenu(index.row());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(point));
    });
    connect(m_model, &SupplierListModel::contentChanged, this, &SupplierListView::refresh);
    refresh();
}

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
    auto* menu = new QMenu(this);
    QAction* trash = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), text("In den Papierkorb"));
    trash->setObjectName(QStringLiteral("moveToTrash"));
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
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}

void SupplierListView::push(QWidget* screen)
{
    popToList();
    m_pushedPage = PushedPage::push(*m_pages, screen, text("Lieferanten"), [this] { popToList(); });
}

void SupplierListView::popToList()
{
    popOverDetail();
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
}

void SupplierListView::popOverDetail()
{
    if (!m_nestedPage)
        return;
    PushedPage::pop(*m_pages, m_pushedPage ? m_pushedPage : m_listPage, m_nestedPage);
}

void SupplierListView::openDetail(int row)
{
    Supplier* supplier = m_model->supplierAt(row);
    if (!supplier)
        return;
    auto* detail = new SupplierDetailView(m_context, *supplier, m_currentProfile);
    connect(detail, &SupplierDetailView::closeRequested, this, &SupplierListView::popToList);
    if (m_expenseScreen) {
        // The supplier's expenses open over its detail; leaving one returns to the supplier.
        QPointer<SupplierListView> self(this);
        detail->setExpenseHandlers(
            [self](Expense* expense) {
                if (!self || !expense || !self->m_expenseScreen)
                    return;
                const auto close = [self] {
                    if (self)
                        QMetaObject::invokeMethod(self, &SupplierListView::popOverDetail, Qt::QueuedConnection);
                };
                if (QWidget* screen = self->m_expenseScreen(*expense, close)) {
                    self->popOverDetail();
                    const QString back = self->m_detail ? self->m_detail->model().title() : text("Lieferanten");
                    self->m_nestedPage = PushedPage::push(*self->m_pages, screen, back, [self] {
                        if (self)
                            self->popOverDetail();
                    });
                }
            },
            {});
    }
    m_detail = detail;
    push(detail);
}

void SupplierListView::showNewSupplier()
{
    SupplierEditorView::Inputs inputs;
    inputs.onDismiss = [this] { popToList(); };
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
    if (m_model->moveToTrash(row) == SupplierTrashing::Outcome::refused) {
        if (m_alert)
            m_alert->close();
        m_alert = SupplierDeletionBlockedAlert::present(this, *supplier);
    }
}
