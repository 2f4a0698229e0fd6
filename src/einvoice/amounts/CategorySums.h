// The sums over a document's VAT categories that its summaries show.
#pragma once

#include "einvoice/amounts/EInvoiceAmounts.h"

struct CategorySums
{
    // The line nets after their own discounts, before the document discount.
    double lineNet = 0;
    // The document discount, as a net amount.
    double allowance = 0;
    double tax = 0;
};

CategorySums categorySums(const EInvoiceAmounts& amounts);
