// The entity InvoiceLineItem.
#include "model/InvoiceLineItem.h"

#include "model/DocumentLineAmounts.h"
#include "model/DocumentLineDefaults.h"
#include "model/Invoice.h"

// Registers the entity and leaves its insert defaults and amounts to the document-line helpers,
// which receive the line itself and, for amounts, its owning invoice.
#define TW_CLASS InvoiceLineItem
TALLWICK_DEFINE_ENTITY(InvoiceLineItem, TALLWICK_INVOICE_LINE_ITEM_PROPERTIES,
    .recordName(QStringLiteral("Eine Rechnungsposition")))
#undef TW_CLASS

void InvoiceLineItem::awakeFromInsert()
{
    applyDocumentLineInsertDefaults(*this);
}

AmountLine InvoiceLineItem::amountInput() const
{
    return documentLineAmountInput(*this, invoice());
}

double InvoiceLineItem::lineTotal() const
{
    // Worked out anew on each call; this class stores no total that could go stale when the line
    // or its invoice changes.
    return documentLineShownAmount(*this, invoice());
}
