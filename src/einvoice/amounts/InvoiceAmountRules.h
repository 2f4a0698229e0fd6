// What an invoice's warnings, notes and tax checks read from its amounts as the amount engine
// computes them. Each takes the invoice; none changes it.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"
#include "tax/ValidationIssue.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;

namespace InvoiceAmountRules {

// For a draft: the lines held differ from the stored ones, or the stored gross does not fit the lines.
std::optional<QString> staleLineItemsWarning(const Invoice& invoice);
// The e-invoice note that lists the deducted deposits and the remaining amount; none without deductions.
std::optional<QString> depositDeductionsNote(
    const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss);
// The tax-mode warnings about the company's or the client's VAT identification number (fields
// "company.vatID" and "client.vatID") for the invoice's company, whatever its country; without a
// profile the company counts as German.
QList<ValidationIssue> vatIDWarnings(const Invoice& invoice, const CompanyProfile* company);
// The VAT the invoice keeps under the agricultural flat-rate scheme, from the standard-rated
// categories of its amounts; 0 outside the scheme. Unrounded.
double flatRateRetainedVAT(const Invoice& invoice, CompanyCountry companyCountry);

} // namespace InvoiceAmountRules
