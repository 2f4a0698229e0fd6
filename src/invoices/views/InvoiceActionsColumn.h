// The column of actions below an invoice's totals: the status area (mark as sent, record payments,
// the outcome of a correction, the payments of a paid or cancelled invoice), then the cards that
// apply to the invoice (documents, receipt, delivery notes, direct-debit return, reminders, final
// invoice, duplicate, correction). Rebuilt from the invoice whenever its context changes.
#pragma once

#include "invoices/InvoiceActionsPlan.h"

#include <QList>
#include <QWidget>

class CardContainer;
class InvoiceActionCard;
class InvoiceActionEntryRow;
class InvoiceActionsCorrectionSection;
class InvoiceActionsDirectDebitSection;
class InvoiceActionsHost;
class Invoice;
class InvoiceActionsReceiptSection;
class InvoiceActionsRemindersSection;
class InvoicePaymentsCard;
class QVBoxLayout;

class InvoiceActionsColumn : public QWidget
{
    Q_OBJECT

public:
    // The host outlives the column.
    explicit InvoiceActionsColumn(InvoiceActionsHost& host, QWidget* parent = nullptr);

    // Builds the column anew from the invoice now.
    void rebuild();

    // The actions decided here.
    void markAsSent();
    void openPaymentSheet();
    void openDuplicate();

    // What is on screen, for the screen and the tests.
    InvoiceActionsPlan::StatusArea statusArea() const { return m_statusArea; }
    const QList<InvoiceActionsPlan::Card>& cards() const { return m_cards; }
    // The card's title texts in column order.
    QStringList cardTitles() const;
    QWidget* statusWidget() const { return m_status; }
    InvoiceActionCard* markAsSentCard() const { return m_markAsSent; }
    InvoiceActionCard* recordPaymentCard() const { return m_recordPayment; }
    InvoicePaymentsCard* paymentsCard() const { return m_paymentsCard; }
    InvoiceActionEntryRow* finalInvoiceEntry() const { return m_finalInvoice; }
    InvoiceActionEntryRow* duplicateEntry() const { return m_duplicate; }
    InvoiceActionsCorrectionSection* correctionSection() const { return m_correction; }
    InvoiceActionsDirectDebitSection* directDebitSection() const { return m_directDebit; }
    InvoiceActionsRemindersSection* remindersSection() const { return m_reminders; }
    InvoiceActionsReceiptSection* receiptSection() const { return m_receipt; }

    // The duplicate entry's title for the invoice's type.
    static QString duplicateTitle(const Invoice& invoice);

private:
    void scheduleRebuild();
    QWidget* buildStatusArea();
    QWidget* buildPaymentSection();
    InvoicePaymentsCard* buildPaymentsCard();
    QWidget* buildCard(InvoiceActionsPlan::Card card);

    InvoiceActionsHost& m_host;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    bool m_rebuildScheduled = false;
    InvoiceActionsPlan::StatusArea m_statusArea = InvoiceActionsPlan::StatusArea::markAsSent;
    QList<InvoiceActionsPlan::Card> m_cards;
    QList<CardContainer*> m_cardWidgets;
    QWidget* m_status = nullptr;
    InvoiceActionCard* m_markAsSent = nullptr;
    InvoiceActionCard* m_recordPayment = nullptr;
    InvoicePaymentsCard* m_paymentsCard = nullptr;
    InvoiceActionEntryRow* m_finalInvoice = nullptr;
    InvoiceActionEntryRow* m_duplicate = nullptr;
    InvoiceActionsCorrectionSection* m_correction = nullptr;
    InvoiceActionsDirectDebitSection* m_directDebit = nullptr;
    InvoiceActionsRemindersSection* m_reminders = nullptr;
    InvoiceActionsReceiptSection* m_receipt = nullptr;
};
