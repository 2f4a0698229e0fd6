// The entity InvoicePayment: one payment or settlement booked on an invoice.
#pragma once

#include "model/ManagedObject.h"

class Invoice;

#define TALLWICK_INVOICE_PAYMENT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(DateTime, date, Date) \
    ATTR(Double, amount, Amount) \
    ATTR(Text, kindRaw, KindRaw) \
    ATTR(OptText, methodRaw, MethodRaw) \
    ATTR(OptText, reasonRaw, ReasonRaw) \
    ATTR(DateTime, createdAt, CreatedAt) \
    TO_ONE(invoice, Invoice, Invoice, payments, Nullify)

class InvoicePayment : public ManagedObject
{
    TALLWICK_ENTITY(InvoicePayment, TALLWICK_INVOICE_PAYMENT_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
