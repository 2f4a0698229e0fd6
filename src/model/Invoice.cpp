// The entity Invoice.
#include "model/Invoice.h"

#include "model/Client.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/RecurringInvoice.h"
#include "model/Reminder.h"

#include <QDateTime>

#define TW_CLASS Invoice
TALLWICK_DEFINE_ENTITY(Invoice, TALLWICK_INVOICE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("invoiceDate")})
    .index({QStringLiteral("invoiceNumber")}))
#undef TW_CLASS

void Invoice::awakeFromInsert()
{
    setInvoiceNumber(QString());
    setStatusRaw(QStringLiteral("draft"));
    setInvoiceDate(Date::now());
    setDueDate(Date::fromDateTime(QDateTime::currentDateTime().addDays(14)));
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    setAmountsVersion(1);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setUsesDirectDebit(false);
    setDirectDebitReturned(false);
    setSkontoPercent(0);
    setSkontoDays(0);
    setSkonto2Percent(0);
    setSkonto2Days(0);
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setPaymentTermDays(14);
    setDocumentTypeRaw(QStringLiteral("standard"));
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}
