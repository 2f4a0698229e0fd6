// The texts that stop an e-invoice export before anything is produced: what the company profile and
// the document lack for the hybrid PDF and the CII files, for XRechnung and for Peppol.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CompanyProfile;
class Invoice;

namespace InvoiceExportChecks {

// Nothing when the archive already holds the CII XML; "Unternehmensprofil" without a profile;
// otherwise the profile's missing seller fields, then the document's issues.
QStringList missingEInvoiceFields(Invoice& invoice, const CompanyProfile* company);
// The profile part (entries the document issues do not repeat) and the document part, each titled.
std::optional<QString> eInvoiceExportWarning(Invoice& invoice, const CompanyProfile* company);
// The XRechnung rules; the invoice number is not asked of a draft, which gets it at issue.
std::optional<QString> xRechnungExportWarning(Invoice& invoice, const CompanyProfile* company);
// The Peppol rules; nothing without a profile (the export check before it names that).
std::optional<QString> peppolExportWarning(Invoice& invoice, const CompanyProfile* company);

// Where the fields a refusal names are entered: the client's master data, the company profile.
struct RefusalPlaces
{
    bool client = false;
    bool company = false;
    // A field of the document itself (its service date, its positions).
    bool document = false;
    // The first client field named ("client.leitwegID"), where the client's editor opens.
    QString clientField;
};
// The places of the e-invoice rules whose messages the refusal text carries; the company profile
// where there is none.
RefusalPlaces placesNamedIn(const QString& refusal, Invoice& invoice, const CompanyProfile* company);

// A title line and its bullet items: "title\n\n• a\n• b".
QString bulletText(const QString& title, const QStringList& items);

} // namespace InvoiceExportChecks
