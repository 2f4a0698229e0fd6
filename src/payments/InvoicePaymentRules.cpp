// The payment rules of an invoice.
#include "payments/InvoicePaymentRules.h"

#include "payments/InvoicePaymentLedger.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/InvoiceEntityValues.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "numbering/vocabulary/DocumentStatus.h"

#include <QDateTime>

QList<InvoicePayment*> InvoicePaymentRules::paymentRows(const Invoice& invoice)
{
    QList<InvoicePayment*> rows;
    for (InvoicePayment* row : invoice.payments()) {
        if (!row->isDeleted())
            rows.append(row);
    }
    return rows;
}

bool InvoicePaymentRules::requestsPayment(const Invoice& invoice)
{
    return InvoiceEntityValues::documentType(invoice).isOrdinaryInvoice();
}

bool InvoicePaymentRules::isSettledByFinalInvoice(const Invoice& invoice)
{
    return invoice.settledByFinalInvoiceID().has_value();
}

bool InvoicePaymentRules::paymentsLocked(const Invoice& invoice)
{
    if (!requestsPayment(invoice))
        return true;
    if (DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::cancelled)
        return true;
    return InvoiceEntityValues::documentType(invoice) == DocumentType::deposit && isSettledByFinalInvoice(invoice);
}

bool InvoicePaymentRules::canRecordPayment(const Invoice& invoice)
{
    if (paymentsLocked(invoice))
        return false;
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    if (status != DocumentStatus::sent && status != DocumentStatus::overdue)
        return false;
    return !InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled();
}

bool InvoicePaymentRules::acceptsPayment(const Invoice& invoice)
{
    if (paymentsLocked(invoice))
        return false;
    if (DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid
        && InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).legacyMark)
        return true;
    return canRecordPayment(invoice);
}

bool InvoicePaymentRules::hasRecordedPayments(const Invoice& invoice)
{
    if (!requestsPayment(invoice))
        return false;
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    if (status != DocumentStatus::sent && status != DocumentStatus::paid && status != DocumentStatus::overdue)
        return false;
    if (InvoiceEntityValues::documentType(invoice) == DocumentType::deposit && isSettledByFinalInvoice(invoice))
        return false;
    return !InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).entries.isEmpty();
}

void InvoicePaymentRules::setPaidMethod(Invoice& invoice, std::optional<PaymentMethod> method)
{
    invoice.setPaidMethodRaw(method ? std::optional<QString>(method->rawValue()) : std::nullopt);
}

QDate InvoicePaymentRules::localDay(const Date& date)
{
    return date.toLocalDateTime().date();
}

bool InvoicePaymentRules::isSameDay(const Date& a, const Date& b)
{
    return localDay(a) == localDay(b);
}

Date InvoicePaymentRules::addingDays(const Date& date, int days)
{
    const QDateTime moved = date.toLocalDateTime().addDays(days);
    return moved.isValid() ? Date::fromDateTime(moved) : date;
}
