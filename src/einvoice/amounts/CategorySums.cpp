// The category sums of the summaries.
#include "einvoice/amounts/CategorySums.h"

// Adds up line nets, allowances and taxes over the categories without rounding; a document without
// categories yields zeros.
CategorySums categorySums(const EInvoiceAmounts& amounts)
{
    CategorySums sums;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        sums.lineNet += category.lineNet;
        sums.allowance += category.allowance;
        sums.tax += category.tax;
    }
    return sums;
}
