// Emptiness and completeness of a reading.
#include "Murello/ReceiptReading.h"

namespace Murello {

bool ReceiptReading::isEmpty() const
{
    return !sellerName && !invoiceNumber && !invoiceDate && !amounts && !sellerVATID && !iban;
}

int ReceiptReading::keyValueCount() const
{
    return int(amounts.has_value()) + int(invoiceDate.has_value()) + int(sellerName.has_value())
        + int(invoiceNumber.has_value());
}

} // namespace Murello
