// Pre-export texts of the invoice detail.
#include "invoices/InvoiceExportChecks.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/checks/PeppolPrecheck.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

namespace {

using LocalizedStrings::text;

// Turns the validator's findings for an invoice into bulleted warning texts, and maps a refusal
// text back to the places where its gaps are filled. The CII and XRechnung checks return early
// when the archive already holds that format. Otherwise they take fresh seller values from
// sellerOf, ask EInvoiceValidator for the format's issues and sort or filter them by field name or
// message text. An empty optional or list means that nothing was found to report.
EInvoiceSellerValues sellerOf(Invoice& invoice, const CompanyProfile& company)
{
    return InvoiceDocuments { invoice, company, Date::now() }.sellerValues();
}

// A stored status that does not parse counts as a draft here, so such an invoice is not asked for
// its number either.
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
    return EInvoiceValidator::allIssues(invoice, sellerOf(invoice, *company), EInvoiceFormat::cii);
}

std::optional<QString> eInvoiceExportWarning(Invoice& invoice, const CompanyProfile* company)
{
    if (InvoiceArchive::hasArchivedEInvoice(invoice, EInvoiceFormat::cii))
        return std::nullopt;
    QStringList profile;
    QStringList document;
    if (!company) {
        profile.append(text("Unternehmensprofil"));
    } else {
        // What the company profile must supply goes to the settings; the rest is the document's.
        const QStringList invoiceIssues = EInvoiceValidator::issues(invoice);
        for (const EInvoiceValidationIssue& issue :
            EInvoiceValidator::readinessIssues(invoice, sellerOf(invoice, *company), EInvoiceFormat::cii)) {
            // An entry goes to the profile part only if its field starts with "company." and the
            // invoice's own issues do not carry the same message. A "company." entry whose text is
            // also in invoiceIssues is listed under the document instead, so it appears once.
            const bool ofProfile = issue.field.startsWith(QLatin1String("company.")) && !invoiceIssues.contains(issue.message);
            (ofProfile ? profile : document).append(issue.message);
        }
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
    // The missing profile is tested before the archive, so an archived XRechnung without a profile
    // still gives this text. eInvoiceExportWarning tests in the opposite order.
    if (!company)
        return text("company.profileNotSetUp");
    if (InvoiceArchive::hasArchivedEInvoice(invoice, EInvoiceFormat::xrechnung))
        return std::nullopt;
    const bool draft = isDraftOrUnknown(invoice);
    QStringList messages;
    for (const EInvoiceValidationIssue& issue :
        EInvoiceValidator::readinessIssues(invoice, sellerOf(invoice, *company), EInvoiceFormat::xrechnung)) {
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
    const EInvoiceSellerValues seller = sellerOf(invoice, *company);
    // A pre-check warning ends the check, so the format's own leftovers show only once the
    // pre-check has nothing to say.
    if (const std::optional<QString> warning = PeppolPrecheck::warning(invoice, seller))
        return warning;
    // What the UBL file itself needs beyond the export pre-check before it.
    const QStringList shown = EInvoiceValidator::allIssues(invoice, seller, EInvoiceFormat::cii);
    // The difference is taken by message text. If CII reports A and Peppol reports A and B, only B
    // is listed; if both report just A, the result is empty.
    QStringList remaining;
    for (const QString& message : EInvoiceValidator::allIssues(invoice, seller, EInvoiceFormat::peppol))
        if (!shown.contains(message))
            remaining.append(message);
    if (remaining.isEmpty())
        return std::nullopt;
    return bulletText(text("peppol.precheck.title"), remaining);
}

RefusalPlaces placesNamedIn(const QString& refusal, Invoice& invoice, const CompanyProfile* company)
{
    RefusalPlaces places;
    if (!company) {
        places.company = true;
        return places;
    }
    const EInvoiceSellerValues seller = sellerOf(invoice, *company);
    // The three formats can report the same issue. The flags only ever turn on, so repeats do no
    // harm, and clientField keeps the first match in this format order.
    for (const EInvoiceFormat format : { EInvoiceFormat::cii, EInvoiceFormat::xrechnung, EInvoiceFormat::peppol }) {
        for (const EInvoiceValidationIssue& issue : EInvoiceValidator::readinessIssues(invoice, seller, format)) {
            // Matching is by substring, because the refusal is finished text without field names.
            // An empty message has to be skipped, since contains() is true for an empty string and
            // would mark a place the refusal never named.
            if (issue.message.isEmpty() || !refusal.contains(issue.message))
                continue;
            const bool ofClient = issue.field.startsWith(QLatin1String("client."));
            const bool ofCompany = issue.field.startsWith(QLatin1String("company."));
            if (ofClient && places.clientField.isEmpty())
                places.clientField = issue.field;
            places.client = places.client || ofClient;
            places.company = places.company || ofCompany;
            // An issue without a field name sets no place at all, as it gives no hint where to go.
            places.document = places.document || (!ofClient && !ofCompany && !issue.field.isEmpty());
        }
    }
    return places;
}

} // namespace InvoiceExportChecks
