// The suppliers section of a window: the searchable cards of the company's suppliers, the detail of
// one pushed in place, the editor for a new supplier, and the move to the trash from a card's menu.
#pragma once

#include "company/scope/CompanyScope.h"
#include "ui/views/CardListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class CompanyProfile;
class Expense;
class LegacySheetSearchField;
class ModernActionButton;
class ObjectContext;
class QLabel;
class QMenu;

class QStackedWidget;
class StyledLabel;
class Supplier;
class SupplierDetailView;
class SupplierEditorView;
class SupplierListModel;
class SupplierRowCardDelegate;
class SymbolView;

class SupplierListView : public QWidget
{
    Q_OBJECT

public:
    // Below this width the cards take the compact form.
    static constexpr int compactWidth = 600;

    // `currentProfile` is the window's company profile (its country labels the editor's fields).
    SupplierListView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* currentProfile,
        QWidget* parent = nullptr);

    SupplierListModel& model() const { return *m_model; }
    LegacySheetSearchField* searchField() const { return m_search; }
    CardListView* list() const { return m_list; }
    SupplierRowCardDelegate* delegate() const { return m_delegate; }
    // The empty state in place of the cards, and its title.
    QWidget* emptyState() const { return m_empty; }
    StyledLabel* emptyTitle() const { return m_emptyTitle; }
    ModernActionButton* newSupplierButton() const { return m_newSupplier; }
    ModernActionButton* emptyStateAction() const { return m_emptyAction; }
    // The pushed detail or editor, while one shows.
    SupplierDetailView* detail() const;
    SupplierEditorView* editor() const;
    QMessageBox* openAlert() const { return m_alert; }

    // Who builds an expense's detail, opened from a supplier's expense rows over that supplier's
    // detail; `close` returns to the supplier. Without it the rows only show.
    using ExpenseScreen = std::function<QWidget*(Expense& expense, std::function<void()> close)>;
    void setExpenseScreen(ExpenseScreen expenseScreen) { m_expenseScreen = std::move(expenseScreen); }
    // Who opens a new expense for a supplier, over `anchor`; without it the supplier offers none.
    using NewExpense = std::function<void(QWidget* anchor, Supplier& supplier)>;
    void setNewExpenseHandler(NewExpense newExpense) { m_newExpense = std::move(newExpense); }
    // The screen pushed over the supplier's detail (an expense), while one shows.
    QWidget* nestedPage() const { return m_nestedPage; }

    void openDetail(int row);
    void showNewSupplier();
    // The card menu's "In den Papierkorb": at once, or the refusal alert.
    void moveToTrash(int row);
    // Back from a pushed screen to the cards.
    void popToList();
    // Back from a screen pushed over the supplier's detail.
    void popOverDetail();
    // The card menu of a row.
    QMenu* contextMenu(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void push(QWidget* screen);

    ObjectContext& m_context;
    CompanyScope m_scope;
    CompanyProfile* m_currentProfile;
    SupplierListModel* m_model;
    QStackedWidget* m_pages;
    QWidget* m_listPage;
    QStackedWidget* m_content;
    LegacySheetSearchField* m_search;
    ModernActionButton* m_newSupplier;
    CardListView* m_list;
    SupplierRowCardDelegate* m_delegate;
    QWidget* m_empty;
    SymbolView* m_emptySymbol;
    StyledLabel* m_emptyTitle;
    StyledLabel* m_emptyMessage;
    ModernActionButton* m_emptyAction;
    QWidget* m_pushedPage = nullptr;
    QWidget* m_nestedPage = nullptr;
    ExpenseScreen m_expenseScreen;
    NewExpense m_newExpense;
    QPointer<SupplierDetailView> m_detail;
    QPointer<SupplierEditorView> m_editor;
    QPointer<QMessageBox> m_alert;
};
