// The entity InvoicePayment.
#include "model/InvoicePayment.h"

#include "model/Invoice.h"

#include "format/DateFormatting.h"

#define TW_CLASS InvoicePayment
TALLWICK_DEFINE_ENTITY(InvoicePayment, TALLWICK_INVOICE_PAYMENT_PROPERTIES,
    // The dashboard finds the older invoices paid since the start of its periods by their payments.
    .index({QStringLiteral("date")})
    .recordName(QStringLiteral("Eine Zahlung"))
    .dateOnly({QStringLiteral("date")}))
#undef TW_CLASS

void InvoicePayment::awakeFromInsert()
{
    setDate(DateFormatting::noon(Date::now()));
    setAmount(0);
    setKind(Kind::payment);
    setCreatedAt(Date::now());
}
