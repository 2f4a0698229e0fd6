// The figures of one deposit invoice offered for deduction.
#include "invoices/DepositOffer.h"

#include "model/Invoice.h"
#include "payments/InvoicePaymentRules.h"
#include "tax/Money.h"

// Takes the figures from the payment rules and the invoice's totals; deductible, received and
// expected come first because the last two fields are derived from them.
DepositOffer DepositOffer::of(const Invoice& deposit)
{
    DepositOffer offer;
    offer.deductible = InvoicePaymentRules::hasDepositReceipts(deposit);
    offer.received = InvoicePaymentRules::receivedAmount(deposit);
    offer.expected = Money::roundedToCents(deposit.grossTotal() - deposit.depositDeductionsGross());
    // Whole cents keep tiny binary remainders from counting as a shortfall.
    offer.partiallyPaid = offer.deductible && Money::wholeCents(offer.received) < Money::wholeCents(offer.expected);
    offer.shownAmount = offer.deductible ? offer.received : deposit.grossTotal();
    return offer;
}
