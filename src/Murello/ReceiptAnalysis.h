// The analyses of one reading in their fixed order, each field's analyzer over the one page view: the seller,
// the document kind and tax hint, the amounts, the credit-note rule, the document number, the dates, the
// payment. The only values handed from one to a later one are the tax hint and the negative total with the
// document kind.
#pragma once

#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptReading.h"

namespace Murello {

ReceiptReading analyzeReceipt(const ReceiptPage &page, ReceiptTextSource source, int64_t pageCount);

} // namespace Murello
