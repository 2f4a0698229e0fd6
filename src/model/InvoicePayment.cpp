// The entity InvoicePayment.
#include "model/InvoicePayment.h"

#include "model/Invoice.h"

#include <QDateTime>

#define TW_CLASS InvoicePayment
TALLWICK_DEFINE_ENTITY(InvoicePayment, TALLWICK_INVOICE_PAYMENT_PROPERTIES)
#undef TW_CLASS

void InvoicePayment::awakeFromInsert()
{
    setDate(Date::fromDateTime(QDateTime(QDate::currentDate(), QTime(12, 0), Qt::LocalTime)));
    setAmount(0);
    setKindRaw(QStringLiteral("payment"));
    setCreatedAt(Date::now());
}
