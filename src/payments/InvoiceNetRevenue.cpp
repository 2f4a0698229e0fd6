// The net revenue of an invoice for tax purposes.
#include "payments/InvoiceNetRevenue.h"

#include "payments/MarginScheme.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/InvoiceEntityValues.h"
#include "model/Invoice.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/FlatRateScheme.h"
#include "tax/ServiceDate.h"
#include "tax/TaxMode.h"

double InvoiceNetRevenue::netAfterDeductionsBase(const Invoice& invoice)
{
    if (!InvoiceEntityValues::subtractsDeductions(invoice))
        return invoice.netTotal();
    return invoice.netTotal() - InvoiceEntityValues::subtractedDeductionsNet(invoice);
}

double InvoiceNetRevenue::netAfterDeductions(const Invoice& invoice, std::optional<CompanyCountry> companyCountry)
{
    const double net = netAfterDeductionsBase(invoice);
    if (companyCountry && invoice.appliesAgriculturalFlatRate(*companyCountry)) {
        // The retained VAT comes from the categories of the invoice, so it is scaled to the part
        // of the net that deductions leave: a net total of 1000 with 400 deducted leaves 600 and a
        // share of 0.6. A net total of zero has no such ratio, and a share of 1 avoids the
        // division.
        const double share = invoice.netTotal() == 0 ? 1 : net / invoice.netTotal();
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
        return net + invoice.flatRateRetainedVAT(*companyCountry, amounts.categories) * share;
    }
    // Without a company country the flat-rate branch is skipped too, and the margin scheme is
    // asked with rate 0 and no offsetting.
    const double rate = companyCountry ? companyCountry->standardVATRate().rate : 0;
    const bool offsets = companyCountry == CompanyCountry::switzerland;
    const std::optional<MarginScheme> scheme = MarginScheme::forInvoice(invoice, rate, offsets);
    return scheme ? net - scheme->containedVAT() : net;
}
