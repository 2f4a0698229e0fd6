// Pre-export texts of the invoice detail.
#include "invoices/InvoiceExportChecks.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "einvoice/checks/EInvoicePrecheck.h"
#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/checks/PeppolPrecheck.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

namespace {

using LocalizedStrings::text;

EInvoiceSellerValues sellerOf(Invoice& invoice, const CompanyProfile& company)
{
    return InvoiceDocuments { invoice, company, Date::now() }.sellerValues();
}

bool isDraftOrUnknown(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return !status || !status->isIssued();
}

} // namespace

namespace InvoiceExportChecks {

QString bulletText(const QString& title, const QStringList& items)
{
    return title + QStringLiteral("\n\n• ") + items.join(QStringLiteral("\n• "));
}

QStringList missingEInvoiceFields(Invoice& invoice, const CompanyProfile* company)
{
    if (InvoiceArchive::hasArchivedEInvoice(invoice, EInvoiceFormat::cii))
        return {};
    if (!company)
        return { text("Unternehmensprofil") };
    return EInvoiceValidator::sellerMissingFields(*company) + EInvoiceValidator::issues(invoice);
}

std::optional<QString> eInvoiceExportWarning(Invoice& invoice, const CompanyProfile* company)
{
    const QStringList missing = missingEInvoiceFields(invoice, company);
    if (missing.isEmpty())
        return std::nullopt;
    const QStringList document = company ? EInvoiceValidator::issues(invoice) : QStringList();
    QStringList profile;
    for (const QString& entry : missing) {
        if (!document.contains(entry))
            profile.append(entry);
    }
    QStringList parts;
    if (!profile.isEmpty())
        parts.append(bulletText(text("Folgende Pflichtfelder für E-Rechnungen fehlen im Unternehmensprofil:"), profile)
            + QStringLiteral("\n\n") + text("Bitte in den Einstellungen ergänzen."));
    if (!document.isEmpty())
        parts.append(bulletText(text("einvoice.missing.document.title"), document));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<QString> xRechnungExportWarning(Invoice& invoice, const CompanyProfile* company)
{
    if (!company)
        return text("company.profileNotSetUp");
    if (InvoiceArchive::hasArchivedEInvoice(invoice, EInvoiceFormat::xrechnung))
        return std::nullopt;
    const bool draft = isDraftOrUnknown(invoice);
    QStringList messages;
    for (const EInvoiceValidationIssue& issue : EInvoicePrecheck::issues(invoice, sellerOf(invoice, *company))) {
        if (draft && issue.field == QLatin1String("invoiceNumber"))
            continue;
        messages.append(issue.message);
    }
    if (messages.isEmpty())
        return std::nullopt;
    return bulletText(text("Für den XRechnung-Export fehlen folgende Angaben:"), messages);
}

std::optional<QString> peppolExportWarning(Invoice& invoice, const CompanyProfile* company)
{
    if (!company)
        return std::nullopt;
    return PeppolPrecheck::warning(invoice, sellerOf(invoice, *company));
}

} // namespace InvoiceExportChecks
