// Sums over the VAT lines of a reading.
#include "Murello/ReceiptAmounts.h"

namespace Murello {

Decimal ReceiptAmounts::netTotal() const
{
    Decimal sum;
    for (const ReceiptTaxLine &line : taxLines)
        sum += line.net;
    return sum;
}

Decimal ReceiptAmounts::taxTotal() const
{
    Decimal sum;
    for (const ReceiptTaxLine &line : taxLines)
        sum += line.tax;
    return sum;
}

} // namespace Murello
