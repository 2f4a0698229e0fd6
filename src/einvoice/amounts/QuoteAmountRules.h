// What a quote's order confirmation, partial invoices and warnings read from its amounts as the
// amount engine computes them. Each takes the quote; none changes it.
#pragma once

#include "einvoice/amounts/EInvoiceAmounts.h"

#include <QList>
#include <QString>

#include <optional>

class Quote;
class QuoteLineItem;

namespace QuoteAmountRules {

// The amounts of the ordered lines with the order confirmation's discount.
EInvoiceAmounts orderConfirmationTotals(const Quote& quote);
// The gross of the ordered lines: what an order confirmation of the quote carries.
double orderedGross(const Quote& quote);
// What deposits and partial invoices are weighed against: the ordered gross while some lines are not
// ordered, else the quote's gross.
double referenceGross(const Quote& quote);
// The gross of the chosen standard lines; the quote's fixed discount only when all are chosen.
double orderConfirmationGross(const Quote& quote, const QList<QuoteLineItem*>& lines);
// The gross of the given lines with only a percentage quote discount.
double totals(const Quote& quote, const QList<QuoteLineItem*>& lines);
// For a draft: the lines held differ from the stored ones, or the stored gross does not fit the lines.
std::optional<QString> staleLineItemsWarning(const Quote& quote);

} // namespace QuoteAmountRules
