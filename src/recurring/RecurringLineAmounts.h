// The money of a recurring template: totals and discount text of one stored line, the amounts of
// one invoice made from the template, and whether its stored lines can be read at all.
#pragma once

#include "model/RecurringLineItemTemplate.h"

#include "einvoice/amounts/EInvoiceAmounts.h"

#include <optional>

class RecurringInvoice;

namespace RecurringLineAmounts {

// Text lines and page breaks carry no amount.
bool isPriced(const RecurringLineItemTemplate& line);
// Quantity × unit price of a priced line, not rounded.
double lineTotal(const RecurringLineItemTemplate& line);
// The line total after its discount (a percentage unless flagged otherwise, capped at 100 %;
// an amount never below 0), not rounded.
double discountedTotal(const RecurringLineItemTemplate& line);
// "−10 %", "−7,5 %", "−5,00 €"; none for unpriced lines and without a discount above 0.
std::optional<QString> discountText(const RecurringLineItemTemplate& line);

// The amounts of one invoice made from the template's lines under its tax mode.
EInvoiceAmounts amounts(const RecurringInvoice& recurring);
// Net after the document discount plus VAT, not rounded.
double grossPerInterval(const RecurringInvoice& recurring);

// Stored lines that are there but do not read (as opposed to a template without lines).
bool hasUnreadableLines(const RecurringInvoice& recurring);

} // namespace RecurringLineAmounts
