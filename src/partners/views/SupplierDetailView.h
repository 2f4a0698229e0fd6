// The screen of one supplier: header with its expense figures, cards with address, contact, tax and
// bank identifiers, defaults and note, the card of its expenses, editing in place and the move to the
// trash after a confirmation.
#pragma once

#include "partners/views/PartnerDetailFrame.h"

#include <functional>

class CompanyProfile;
class Expense;
class ModernActionButton;
class ObjectContext;
class Supplier;
class SupplierDetailModel;
class SupplierEditorView;

class SupplierDetailView : public PartnerDetailFrame
{
    Q_OBJECT

public:
    // `currentProfile` is the window's company profile, reused when it is the supplier's company.
    SupplierDetailView(ObjectContext& context, Supplier& supplier, CompanyProfile* currentProfile, QWidget* parent = nullptr);

    SupplierDetailModel& model() const { return *m_model; }
    // Who opens an expense's detail and records a new expense for the supplier; without them the
    // rows only show and the "Ausgabe erfassen" buttons are not offered.
    void setExpenseHandlers(std::function<void(Expense*)> openExpense, std::function<void(Supplier*)> newExpense);

    ModernActionButton* trashButton() const { return removeButton(); }
    SupplierEditorView* editor() const;

    // "Löschen": the refusal at once, or the confirmation naming the 30 days of the trash.
    void requestTrash();
    // The confirmation's destructive button.
    void confirmTrash();
    void showEditor() override;

protected:
    bool isGone() const override;
    // The page always starts at the top.
    void rebuild(bool toTop) override;
    void requestRemoval() override { requestTrash(); }

private:
    QWidget* buildHeader();
    QWidget* buildExpensesCard();

    SupplierDetailModel* m_model;
    std::function<void(Expense*)> m_openExpense;
    std::function<void(Supplier*)> m_newExpense;
};
