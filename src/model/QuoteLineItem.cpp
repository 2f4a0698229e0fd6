// The entity QuoteLineItem.
#include "model/QuoteLineItem.h"

#include "model/DocumentLineAmounts.h"
#include "model/DocumentLineDefaults.h"
#include "model/Quote.h"

// Hands defaults and amounts to the shared document-line helpers, passing the owning quote along
// because its settings decide how the line is priced.
#define TW_CLASS QuoteLineItem
TALLWICK_DEFINE_ENTITY(QuoteLineItem, TALLWICK_QUOTE_LINE_ITEM_PROPERTIES,
    .recordName(QStringLiteral("Eine Angebotsposition")))
#undef TW_CLASS

void QuoteLineItem::awakeFromInsert()
{
    applyDocumentLineInsertDefaults(*this);
}

bool QuoteLineItem::isVATExempt() const
{
    // Looks only at the line; Quote::hasTaxExemptLines also takes the tax mode into account.
    return vatCategoryRaw() == QStringLiteral("E");
}

AmountLine QuoteLineItem::amountInput() const
{
    return documentLineAmountInput(*this, quote());
}

double QuoteLineItem::displayAmount() const
{
    return documentLineShownAmount(*this, quote());
}
