// What the actions column of an invoice's detail shows: the content of its status area and the
// cards below it, in order, each under its exact condition. Read afresh from the invoice at every
// draw; nothing is kept.
#pragma once

#include <QList>

class Invoice;

namespace InvoiceActionsPlan {

enum class StatusArea : quint8 {
    // A draft (or an unreadable status): "Als versendet markieren".
    markAsSent,
    // A sent or overdue correction: what became of its original.
    correctionOutcome,
    // A sent or overdue cancellation or credit note: "Keine Zahlung erforderlich".
    noPaymentRequired,
    // A sent or overdue ordinary invoice: the payments card with entries, and "Zahlung erfassen".
    paymentSection,
    // A paid invoice: its payments card.
    paymentsCard,
    // A cancelled invoice: the stamp, and the payments card when an ordinary invoice has entries.
    cancelledStamp,
    cancelledStampWithPayments,
};

enum class Card : quint8 {
    documents,
    receipt,
    deliveryNotes,
    directDebit,
    reminders,
    finalInvoice,
    duplicate,
    correction,
};

StatusArea statusArea(const Invoice& invoice);

// The cards in column order. Whether a receipt may be made is the receipt service's answer,
// passed in so that the plan stays below it.
QList<Card> cards(const Invoice& invoice, bool canCreateReceipt);

// "Zahlung erfassen" is offered in the payment section.
bool offersPaymentRecording(const Invoice& invoice);

} // namespace InvoiceActionsPlan
