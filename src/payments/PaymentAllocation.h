// The money received for an invoice, split over its VAT categories: receipts limited to what the
// invoice can absorb, what is due per category after deducted deposits, the cent split of each
// receipt, and the events of payments and of refunds by cancellations and credit notes.
#pragma once

#include "payments/PaymentEvent.h"
#include "payments/PaymentShare.h"

#include <QList>
#include <QUuid>

#include <optional>

class Invoice;
class InvoicePaymentLedger;
class ObjectContext;
class PaymentAllocationLookup;
struct EInvoiceAmounts;

class PaymentAllocation
{
public:
    PaymentAllocation() = delete;

    struct Receipt
    {
        Date date;
        // Whole cents, always positive.
        double amount = 0;
        std::optional<PaymentMethod> method;
        PaymentEvent::Source source;

        bool operator==(const Receipt&) const = default;
    };

    struct DueCategory
    {
        double rate = 0;
        QString categoryCode;
        double gross = 0;
        double tax = 0;

        bool operator==(const DueCategory&) const = default;
    };

    // The money received for an ordinary invoice, capped at what its settlements leave to be paid
    // in cash; none for cancellations, credit notes and corrections. Builds the ledger when none is given.
    static QList<Receipt> receipts(const Invoice& invoice, const InvoicePaymentLedger* ledger = nullptr);
    // Whether an ordinary invoice may have a receipt dated at or after `start` and before `end`:
    // false only when none of the dates a receipt can carry (its payment rows', its paid date, its
    // invoice date) lies there. Cheap: it builds neither amounts nor ledger.
    static bool mayReceiveWithin(const Invoice& invoice, const Date& start, const Date& end);
    // Gross and tax per category, less the deducted deposits' gross and VAT per rate.
    static QList<DueCategory> dueCategories(const Invoice& invoice, const EInvoiceAmounts* amounts = nullptr);
    // An amount in cents over weights in cents: whole parts, then the left-over cents one each to the
    // largest remainders (ties to the lower index), never past a weight.
    static QList<qint64> splitCents(qint64 amount, const QList<qint64>& weights);
    // One list of shares per amount; the tax of each category is carried cumulatively, so that the
    // shares of a fully paid category add up to its tax exactly.
    static QList<QList<PaymentShare>> shares(const QList<double>& amounts, const QList<DueCategory>& categories);
    static QList<PaymentEvent> paymentEvents(const Invoice& invoice, PaymentAllocationLookup& lookup);
    // Money goes back only as far as money came in: the refund documents of one original consume
    // its receipts in the order of their dates.
    static QList<PaymentEvent> refundEvents(const Invoice& invoice, PaymentAllocationLookup& lookup);
    // The issued cancellations and credit notes of an original, and the including document.
    static QList<Invoice*> refundDocuments(const QUuid& originalID, const Invoice* including, ObjectContext& context);
    // Per due category, the gross and VAT received.
    static QList<DueCategory> receiptsByCategory(const Invoice& invoice);
};
