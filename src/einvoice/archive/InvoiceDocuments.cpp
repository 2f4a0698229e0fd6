// The producers of an invoice's documents and the archive build at issue.
#include "einvoice/archive/InvoiceDocuments.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/ubl/PeppolBISGenerator.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceAttachmentList.h"
#include "payments/DocumentPaymentState.h"
#include "pdf/render/PDFGenerator.h"
#include "store/LocalizedStrings.h"

#include <QLoggingCategory>

namespace {

// Produces an invoice's documents around one archive record. For an issued invoice,
// archiveOrBackfill loads the stored archive, or makes one through newArchive and stores it; for a
// draft it yields none and the producers work from the live records. invoicePDF and eInvoiceXML
// both start there, and hybridPDF joins their two results. buildArchive is the separate path taken
// at issue and overwrites what was stored. The state they share is the invoice's archive data, so
// what one call stores is there for the next to load.
Q_LOGGING_CATEGORY(lcInvoiceDocuments, "com.vorlix.Tallwick.EInvoice")

QList<InvoiceAttachment> eInvoiceAttachments(const QList<InvoiceAttachment>& attachments)
{
    QList<InvoiceAttachment> kept;
    // An attachment whose MIME code maps to no known kind is dropped silently; the rest keep their
    // order.
    for (const InvoiceAttachment& attachment : attachments)
        if (InvoiceAttachment::Kind::fromMimeCode(attachment.mimeCode))
            kept.append(attachment);
    return kept;
}

// The live company's seller values as a snapshot taken now would give them, so that a file made
// at issue and one made later from the snapshot state the seller alike (the legal details in
// particular come from the same source).
EInvoiceSellerValues liveSeller(const CompanyProfile& company)
{
    return ArchivedSeller::fromCompany(company).values(company);
}

bool isSwissCompany(const CompanyProfile& company)
{
    // Upper-casing makes "ch" count as Swiss too; a longer form such as "CHE" does not match.
    return company.country().toUpper() == QLatin1String("CH");
}

} // namespace

QString InvoiceDocumentsFailure::description() const
{
    switch (kind) {
    case Kind::pdfUnavailable:
        return LocalizedStrings::text(QStringLiteral("Das PDF der Rechnung konnte nicht erstellt werden."));
    case Kind::unreadableArchive:
        return LocalizedStrings::text(QStringLiteral(
            "Das Archiv dieser Rechnung ist nicht lesbar. Es wird nicht durch ein neu erstelltes Dokument ersetzt."));
    case Kind::embedding:
        // The embedder's own text is more precise; the general one covers a failure that carries
        // no embedError.
        return embedError ? embedError->errorDescription()
                          : LocalizedStrings::text(QStringLiteral("einvoice.embedError.injection"));
    }
    return QString();
}

// Both drawing routes end in the same empty check, so a renderer that returns nothing and a
// generator that fails look alike to the caller. The generator's error detail goes to the log and
// is not part of the returned failure.
Result<QByteArray, InvoiceDocuments::Failure> InvoiceDocuments::makeInvoicePDF() const
{
    // The invoice PDF is drawn here and nowhere else.
    QByteArray pdf;
    if (renderPDF) {
        pdf = renderPDF(invoice, company);
    } else {
        const Result<QByteArray> drawn = PDFGenerator::forCompany(company).makeInvoicePDF(invoice);
        if (drawn.ok())
            pdf = drawn.value();
        else
            qCWarning(lcInvoiceDocuments).noquote() << "Rechnungs-PDF nicht erstellt:" << drawn.error().fullDescription();
    }
    if (pdf.isEmpty())
        return Failure { Failure::Kind::pdfUnavailable, std::nullopt };
    return pdf;
}

QList<InvoiceAttachment> InvoiceDocuments::currentAttachments() const
{
    const std::optional<InvoiceAttachmentList> list = invoice.attachmentList();
    return list ? list->items : QList<InvoiceAttachment>();
}

QByteArray InvoiceDocuments::makeEInvoiceXML(
    EInvoiceFormat format, const CompanyProfile& seller, const QList<InvoiceAttachment>& attachments) const
{
    return makeEInvoiceXML(format, liveSeller(seller), attachments);
}

QByteArray InvoiceDocuments::makeEInvoiceXML(
    EInvoiceFormat format, const EInvoiceSellerValues& seller, const QList<InvoiceAttachment>& attachments) const
{
    // Filtering here covers all three formats and both overloads, so callers may pass the
    // unfiltered list.
    const QList<InvoiceAttachment> kept = eInvoiceAttachments(attachments);
    switch (format) {
    case EInvoiceFormat::cii: return ZUGFeRDGenerator(ZUGFeRDProfile::comfort).generate(invoice, seller, kept);
    case EInvoiceFormat::xrechnung: return ZUGFeRDGenerator(ZUGFeRDProfile::xrechnung).generate(invoice, seller, kept);
    case EInvoiceFormat::peppol: return PeppolBISGenerator().generate(invoice, seller, kept);
    }
    return QByteArray();
}

Result<void, InvoiceDocumentsFailure> InvoiceArchive::build(const InvoiceDocuments& documents)
{
    return documents.buildArchive();
}

// Gathers the snapshots but leaves storing to the caller, so a failed drawing ends before any
// archive data is replaced. An invoice without a client gives an archive whose client stays
// absent.
Result<InvoiceArchive, InvoiceDocuments::Failure> InvoiceDocuments::newArchive(bool backfilled) const
{
    const DocumentPaymentState payments = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    Result<QByteArray, Failure> pdf = makeInvoicePDF();
    if (!pdf)
        return pdf.error();
    InvoiceArchive archive;
    archive.createdAt = now;
    archive.isBackfilled = backfilled;
    archive.pdf = *pdf;
    archive.seller = ArchivedSeller::fromCompany(company);
    if (const Client* client = invoice.client())
        archive.client = ArchivedClient::fromClient(*client);
    archive.payments = payments;
    return archive;
}

Result<void, InvoiceDocuments::Failure> InvoiceDocuments::buildArchive() const
{
    const QList<InvoiceAttachment> attachments = currentAttachments();
    Result<InvoiceArchive, Failure> made = newArchive(false);
    if (!made)
        return made.error();
    InvoiceArchive& archive = *made;
    QStringList digests;
    for (const InvoiceAttachment& attachment : attachments)
        digests.append(attachment.sha256);
    // Set even for an invoice without attachments: an empty list says there were none at issue,
    // while an absent one marks a back-filled archive. The digests cover attachments of every
    // kind, including those the XML leaves out.
    archive.attachmentDigests = digests;

    // The settings switches play no part here: every invoice of a non-Swiss company that passes
    // the checks is archived with its CII XML.
    if (!isSwissCompany(company)) {
        const EInvoiceSellerValues seller = liveSeller(company);
        // Findings do not fail the issue; the archive is then stored without CII XML, and a later
        // eInvoiceXML call for that format generates and adds it.
        if (EInvoiceValidator::readinessIssues(invoice, seller, EInvoiceFormat::cii).isEmpty())
            archive.eInvoices.insert(archiveKey(EInvoiceFormat::cii),
                makeEInvoiceXML(EInvoiceFormat::cii, company, attachments));
    }
    // Stored last, once every part is in place, because this replaces the earlier bytes as a
    // whole.
    InvoiceArchive::store(archive, invoice);
    return {};
}

Result<std::optional<InvoiceArchive>, InvoiceDocuments::Failure> InvoiceDocuments::archiveOrBackfill() const
{
    if (!invoice.isIssued())
        return std::optional<InvoiceArchive>();
    // The presence of bytes is tested apart from decoding them. Going by load alone would make
    // undecodable bytes look like no archive, and the back-fill below would overwrite them.
    if (invoice.documentArchiveData()) {
        std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice);
        if (!archive)
            return Failure { Failure::Kind::unreadableArchive, std::nullopt };
        return archive;
    }
    Result<InvoiceArchive, Failure> archive = newArchive(true);
    if (!archive)
        return archive.error();
    // Storing before returning lets the next call load this archive instead of drawing the PDF
    // again.
    InvoiceArchive::store(*archive, invoice);
    return std::optional<InvoiceArchive>(*archive);
}

Result<QByteArray, InvoiceDocuments::Failure> InvoiceDocuments::invoicePDF() const
{
    const Result<std::optional<InvoiceArchive>, Failure> archive = archiveOrBackfill();
    if (!archive)
        return archive.error();
    if (*archive)
        return (*archive)->pdf;
    // Reached for a draft, whose PDF is drawn anew on each call and not stored.
    return makeInvoicePDF();
}

Result<QByteArray, InvoiceDocuments::Failure> InvoiceDocuments::eInvoiceXML(EInvoiceFormat format) const
{
    Result<std::optional<InvoiceArchive>, Failure> loaded = archiveOrBackfill();
    if (!loaded)
        return loaded.error();
    if (!*loaded)
        return makeEInvoiceXML(format, company, currentAttachments());
    InvoiceArchive& archive = **loaded;
    // Stored bytes win over regeneration, so later changes to the company or client do not alter a
    // file already exported.
    if (const std::optional<QByteArray> stored = archive.eInvoice(format))
        return *stored;
    // The archived seller comes first; the live company fills in for an archive that holds no
    // seller snapshot.
    const EInvoiceSellerValues seller = archive.seller ? archive.seller->values(company) : liveSeller(company);
    const QByteArray xml = makeEInvoiceXML(format, seller, InvoiceArchive::attachmentList(invoice, archive));
    // The new XML joins the formats already in the map, and the whole archive is written back. A
    // second export of this format then ends at the lookup above.
    archive.eInvoices.insert(archiveKey(format), xml);
    InvoiceArchive::store(archive, invoice);
    return xml;
}

FacturXPDFEmbedder::Options InvoiceDocuments::hybridOptions(const QString& invoiceNumber, const Date& timestamp)
{
    FacturXPDFEmbedder::Options options;
    options.xmlFileName = QStringLiteral("factur-x.xml");
    options.afRelationship = QStringLiteral("Alternative");
    // Matches the comfort profile that makeEInvoiceXML uses for CII; change the two together, or
    // the PDF metadata would misstate the embedded XML.
    options.conformanceLevel = QStringLiteral("EN 16931");
    options.invoiceTitle = invoiceNumber;
    options.fileDescription = QStringLiteral("Factur-X / ZUGFeRD Invoice Data");
    options.timestamp = timestamp;
    return options;
}

Result<QByteArray, InvoiceDocuments::Failure> InvoiceDocuments::hybridPDF() const
{
    // May back-fill the archive, which the XML step then loads and extends. Each step reads the
    // invoice's archive data afresh, so no copy is carried from one to the next.
    const Result<QByteArray, Failure> pdf = invoicePDF();
    if (!pdf)
        return pdf.error();
    const Result<QByteArray, Failure> xml = eInvoiceXML(EInvoiceFormat::cii);
    if (!xml)
        return xml.error();
    const Result<std::optional<InvoiceArchive>, Failure> archive = archiveOrBackfill();
    if (!archive)
        return archive.error();
    // Taking the archive's creation time gives repeated exports of an issued invoice the same
    // timestamp; a draft gets the moment of the request.
    const Date timestamp = *archive ? (*archive)->createdAt : now;
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> embedded
        = FacturXPDFEmbedder().embed(*pdf, *xml, hybridOptions(invoice.invoiceNumber(), timestamp));
    if (!embedded)
        return Failure { Failure::Kind::embedding, embedded.error() };
    return *embedded;
}

EInvoiceSellerValues InvoiceDocuments::sellerValues() const
{
    if (invoice.isIssued())
        if (const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice))
            return archive->seller ? archive->seller->values(company) : liveSeller(company);
    return liveSeller(company);
}
