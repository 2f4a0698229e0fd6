// The screen of one supplier: header with its expense figures, cards with address, contact, tax and
// bank identifiers, defaults and note, the card of its expenses, editing in place and the move to the
// trash after a confirmation.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class CardContainer;
class CompanyProfile;
class Expense;
class ModernActionButton;
class ObjectContext;

class QScrollArea;
class QStackedWidget;
class StyledLabel;
class Supplier;
class SupplierDetailModel;
class SupplierEditorView;

class SupplierDetailView : public QWidget
{
    Q_OBJECT

public:
    // `currentProfile` is the window's company profile, reused when it is the supplier's company.
    SupplierDetailView(ObjectContext& context, Supplier& supplier, CompanyProfile* currentProfile, QWidget* parent = nullptr);

    SupplierDetailModel& model() const { return *m_model; }
    // Who opens an expense's detail and records a new expense for the supplier; without them the
    // rows only show and the "Ausgabe erfassen" buttons are not offered.
    void setExpenseHandlers(std::function<void(Expense*)> openExpense, std::function<void(Supplier*)> newExpense);

    ModernActionButton* trashButton() const { return m_trash; }
    ModernActionButton* editButton() const { return m_edit; }
    QWidget* content() const { return m_content; }
    SupplierEditorView* editor() const;
    // The open confirmation or refusal, while one shows.
    QMessageBox* openAlert() const { return m_alert; }
    // The card with the given title, none when it is not shown.
    CardContainer* card(const QString& title) const;

    // "Löschen": the refusal at once, or the confirmation naming the 30 days of the trash.
    void requestTrash();
    // The confirmation's destructive button.
    void confirmTrash();
    void showEditor();

Q_SIGNALS:
    // The supplier was trashed or is gone: the screen is to be left.
    void closeRequested();

private:
    void rebuild();
    void modelChanged();
    QWidget* buildHeader();
    QWidget* buildExpensesCard();
    void showAlert(QMessageBox* alert);

    ObjectContext& m_context;
    SupplierDetailModel* m_model;
    QStackedWidget* m_pages;
    QWidget* m_main;
    StyledLabel* m_title;
    ModernActionButton* m_trash;
    ModernActionButton* m_edit;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QPointer<SupplierEditorView> m_editor;
    QPointer<QMessageBox> m_alert;
    std::function<void(Expense*)> m_openExpense;
    std::function<void(Supplier*)> m_newExpense;
    bool m_closing = false;
};
