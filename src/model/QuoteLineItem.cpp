// The entity QuoteLineItem.
#include "model/QuoteLineItem.h"

#include "model/Quote.h"
#include "model/DocumentLineDefaults.h"

#include <QDateTime>

#define TW_CLASS QuoteLineItem
TALLWICK_DEFINE_ENTITY(QuoteLineItem, TALLWICK_QUOTE_LINE_ITEM_PROPERTIES)
#undef TW_CLASS

void QuoteLineItem::awakeFromInsert()
{
    applyDocumentLineInsertDefaults(*this);
}
