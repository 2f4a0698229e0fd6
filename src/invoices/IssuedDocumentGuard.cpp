// The guard run at the start of every export of an invoice.
#include "invoices/IssuedDocumentGuard.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "store/LocalizedStrings.h"

// Sorts an invoice into one of four outcomes, with the earliest matching test deciding. Trash is
// tested before the status, so even an issued invoice is refused once it is trashed. A status that
// does not parse is treated like a draft and goes on to the issue checks.
IssuedDocumentGuard::Decision IssuedDocumentGuard::decide(const Invoice& invoice, const CompanyProfile* company)
{
    if (invoice.isTrashed())
        return { Outcome::refused, LocalizedStrings::text(QStringLiteral("invoice.trashed.message")) };
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    if (status && status->isIssued())
        return { Outcome::runNow, {} };
    if (IssuingInProgress::shared().contains(&invoice))
        return { Outcome::busy, {} };
    const CompanyCountry country = CompanyProfile::countryOf(company);
    // All three checks run before the loop starts; their order here decides whose message is
    // shown.
    const std::optional<QString> checks[]
        = { invoice.flatRateIssueCheck(country), invoice.zeroQuantityWarning(), InvoiceAmountRules::staleLineItemsWarning(invoice) };
    for (const std::optional<QString>& check : checks) {
        if (check)
            return { Outcome::refused, *check };
    }
    return { Outcome::confirmIssue, {} };
}
