// The payment rules of an invoice itself: its payment rows, whether it asks for payment, whether
// payments may be recorded, and the calendar days its payments are compared by. They stand here
// until the invoice entity carries them.
#pragma once

#include "payments/PaymentMethod.h"

#include "model/Date.h"

#include <QDate>
#include <QList>

#include <optional>

class Invoice;
class InvoicePayment;

class InvoicePaymentRules
{
public:
    InvoicePaymentRules() = delete;

    // The invoice's payment rows that are not marked deleted; in no particular order.
    static QList<InvoicePayment*> paymentRows(const Invoice& invoice);
    // Standard, deposit and final invoices (and a missing or unknown type) ask for payment;
    // cancellations, credit notes and corrections do not.
    static bool requestsPayment(const Invoice& invoice);
    static bool isSettledByFinalInvoice(const Invoice& invoice);
    // No payment requested, cancelled, or a deposit settled by its final invoice.
    static bool paymentsLocked(const Invoice& invoice);
    // Not locked, sent or overdue, and not settled.
    static bool canRecordPayment(const Invoice& invoice);
    // As above, or a paid invoice whose legacy paid mark can be taken over as a payment.
    static bool acceptsPayment(const Invoice& invoice);
    // A payment-requesting, issued invoice (not a settled deposit) whose ledger has an entry.
    static bool hasRecordedPayments(const Invoice& invoice);
    // Writes the method's raw value into `paidMethodRaw`; none clears it.
    static void setPaidMethod(Invoice& invoice, std::optional<PaymentMethod> method);

    // The calendar day of a date in the current time zone.
    static QDate localDay(const Date& date);
    static bool isSameDay(const Date& a, const Date& b);
    // The date plus whole calendar days; the date itself when that day cannot be formed.
    static Date addingDays(const Date& date, int days);
};
