// One payment of an invoice still being written: date, amount and method of a payment draft, and
// a button that takes the draft out of the editor's list without asking.
#pragma once

#include "payments/PaymentDraft.h"

#include <QWidget>

class DateBinding;
class ModernCurrencyField;
class PaymentMethodMenu;
class SymbolButton;

class EditorPaymentRow : public QWidget
{
    Q_OBJECT

public:
    explicit EditorPaymentRow(const PaymentDraft& payment, QWidget* parent = nullptr);

    const PaymentDraft& payment() const { return m_payment; }
    DateBinding* dateBinding() const { return m_date; }
    ModernCurrencyField* amountField() const { return m_amount; }
    PaymentMethodMenu* methodMenu() const { return m_method; }
    SymbolButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void paymentChanged(const PaymentDraft& payment);
    void removeRequested();

private:
    PaymentDraft m_payment;
    DateBinding* m_date;
    ModernCurrencyField* m_amount;
    PaymentMethodMenu* m_method;
    SymbolButton* m_remove;
};
