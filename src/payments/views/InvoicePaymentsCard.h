// The payments card of the invoice detail: the entries of the invoice's payment ledger, what is
// paid and what is still open, and three changes (remove an entry, revert all payments, adopt or
// discard a paid mark of an older version), each saved at once and undone when the save fails.
#pragma once

#include "payments/InvoicePaymentLedger.h"

#include "ui/views/CardContainer.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class Invoice;
class QAbstractButton;
class SummaryRow;

class InvoicePaymentsCard : public CardContainer
{
    Q_OBJECT

public:
    using AdoptHandler = std::function<void(const InvoicePaymentLedger::LegacyMark&)>;

    // Without an adopt handler "Als Zahlung übernehmen" opens the payment entry sheet prefilled
    // from the mark. The card redraws by itself whenever the invoice's context changes.
    explicit InvoicePaymentsCard(
        Invoice& invoice, AdoptHandler onAdoptLegacyMark = {}, std::function<void()> onChanged = {}, QWidget* parent = nullptr);

    // Builds the content anew from the invoice.
    void refresh();

    // The actions of the buttons.
    void askToRemove(const InvoicePaymentLedger::Entry& entry);
    void askToRevert();
    void performLedgerChange(const std::function<bool(Invoice&)>& operation);

    // What is on screen, for the host and the tests.
    QWidget* legacyMarkBlock() const { return m_legacyBlock; }
    QAbstractButton* adoptButton() const { return m_adoptButton; }
    QAbstractButton* discardButton() const { return m_discardButton; }
    const QList<QWidget*>& entryRows() const { return m_rows; }
    // One per row; null where the row has no trash button.
    const QList<QAbstractButton*>& removeButtons() const { return m_removeButtons; }
    SummaryRow* paidRow() const { return m_paidRow; }
    SummaryRow* restRow() const { return m_restRow; }
    QWidget* excessWarning() const { return m_excessWarning; }
    QAbstractButton* revertButton() const { return m_revertButton; }
    // The alert on screen, if any.
    QMessageBox* alert() const { return m_alert; }

Q_SIGNALS:
    void changed();

private:
    QWidget* buildLegacyBlock(const InvoicePaymentLedger::LegacyMark& mark);
    QWidget* buildRow(const InvoicePaymentLedger::Entry& entry);
    void showAlert(QMessageBox* alert);
    void scheduleRefresh();

    Invoice& m_invoice;
    AdoptHandler m_onAdopt;
    std::function<void()> m_onChanged;
    QWidget* m_body = nullptr;
    QWidget* m_legacyBlock = nullptr;
    QAbstractButton* m_adoptButton = nullptr;
    QAbstractButton* m_discardButton = nullptr;
    QList<QWidget*> m_rows;
    QList<QAbstractButton*> m_removeButtons;
    SummaryRow* m_paidRow = nullptr;
    SummaryRow* m_restRow = nullptr;
    QWidget* m_excessWarning = nullptr;
    QAbstractButton* m_revertButton = nullptr;
    QPointer<QMessageBox> m_alert;
    bool m_refreshScheduled = false;
};
