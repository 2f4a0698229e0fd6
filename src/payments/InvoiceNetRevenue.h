// The net revenue of an invoice for tax purposes, until the invoice entity carries it: the net
// after deducted deposits, plus the VAT a flat-rate farmer keeps, or less the VAT contained in the
// margin of a margin-scheme document.
#pragma once

#include "tax/CompanyCountry.h"

#include <optional>

class Invoice;

class InvoiceNetRevenue
{
public:
    InvoiceNetRevenue() = delete;

    // `netTotal` less the deductions' net for cancellations, final invoices and corrections.
    static double netAfterDeductionsBase(const Invoice& invoice);
    // The base, then the flat-rate VAT in proportion of the base to `netTotal` when the company
    // applies the agricultural flat rate, or else less the VAT contained in the margin.
    static double netAfterDeductions(const Invoice& invoice, std::optional<CompanyCountry> companyCountry);
};
