// The entity InvoiceLineItem.
#include "model/InvoiceLineItem.h"

#include "model/Invoice.h"
#include "model/DocumentLineDefaults.h"

#include <QDateTime>

#define TW_CLASS InvoiceLineItem
TALLWICK_DEFINE_ENTITY(InvoiceLineItem, TALLWICK_INVOICE_LINE_ITEM_PROPERTIES)
#undef TW_CLASS

void InvoiceLineItem::awakeFromInsert()
{
    applyDocumentLineInsertDefaults(*this);
}
