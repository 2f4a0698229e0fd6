// The checks before a draft is issued from its detail.
#include "invoices/InvoiceMarkAsSent.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/LocalizedStrings.h"

namespace InvoiceMarkAsSent {

// Runs the issue checks one after another and returns at the first that applies, so the user sees
// one reason at a time. Trash comes first, which is why a trashed invoice that is already issued
// gets the refusal text and is not silently ignored.
Check check(const Invoice& invoice, const CompanyProfile* company)
{
    using Kind = Check::Kind;
    if (invoice.isTrashed())
        return { Kind::refuse, LocalizedStrings::text(QStringLiteral("invoice.trashed.message")) };
    if (DocumentStatus::fromStored(invoice.statusRaw()) != DocumentStatus::draft)
        return { Kind::ignore, {} };
    if (IssuingInProgress::shared().contains(&invoice))
        return { Kind::ignore, {} };
    // Without a profile the flat-rate check runs under German rules, so a missing company does not
    // skip it.
    const CompanyCountry country = company ? company->companyCountry() : CompanyCountry(CompanyCountry::germany);
    if (const std::optional<QString> refusal = invoice.flatRateIssueCheck(country))
        return { Kind::refuse, *refusal };
    if (const std::optional<QString> warning = invoice.zeroQuantityWarning())
        return { Kind::refuse, *warning };
    if (const std::optional<QString> warning = InvoiceAmountRules::staleLineItemsWarning(invoice))
        return { Kind::refuse, *warning };
    return { Kind::proceed, {} };
}

} // namespace InvoiceMarkAsSent
