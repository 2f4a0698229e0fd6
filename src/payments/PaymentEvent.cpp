// The net and the margin VAT of a payment event.
#include "payments/PaymentEvent.h"

#include "payments/InvoicePaymentRules.h"
#include "payments/MarginScheme.h"

#include "model/Invoice.h"
#include "tax/Money.h"

#include <cmath>

using Money::roundedToCents;

// Works out what one event contributes to the net and to the margin VAT. Sums that belong to the
// whole document are taken as the rounded part covered after the event less the rounded part
// covered before it, so events whose fractions join up add to the rounded total without stray
// cents.
double PaymentEvent::netAmount(std::optional<CompanyCountry> companyCountry) const
{
    double net = 0;
    for (const PaymentShare& share : shares)
        net += roundedToCents(share.gross - share.tax);
    if (invoice) {
        const double adjustment = InvoicePaymentRules::netAfterDeductions(*invoice, companyCountry) - invoice->netTotalLessDeductions();
        // An adjustment of 10.00 paid in thirds gives 3.33, then 6.67 - 3.33 = 3.34, then 10.00 -
        // 6.67 = 3.33, together 10.00.
        if (std::fabs(adjustment) >= 0.005)
            net += roundedToCents(fractionAfter * adjustment) - roundedToCents(fractionBefore * adjustment);
    }
    return roundedToCents(net);
}

double PaymentEvent::marginTax(CompanyCountry companyCountry) const
{
    if (!invoice)
        return 0;
    const std::optional<MarginScheme> scheme = MarginScheme::forInvoice(
        *invoice, companyCountry.standardVATRate().rate, companyCountry == CompanyCountry::switzerland);
    if (!scheme)
        return 0;
    const double tax = scheme->containedVAT();
    return roundedToCents(roundedToCents(tax * fractionAfter) - roundedToCents(tax * fractionBefore));
}
