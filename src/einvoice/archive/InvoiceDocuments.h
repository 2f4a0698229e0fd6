// Every document the system produces for an invoice: the archive built at issue, the invoice PDF,
// the e-invoice XML of a format, the hybrid PDF and the seller values of the checks. Each prefers
// the frozen archive and falls back to the live records only where the invoice has none.
#pragma once

#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocumentsFailure.h"
#include "einvoice/parties/EInvoiceFormat.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/pdf/FacturXPDFEmbedder.h"
#include "model/InvoiceAttachment.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CompanyProfile;
class Invoice;

// One value serves one action; it holds references and owns nothing. None of its operations saves:
// those that write `documentArchiveData` leave the change in the context for the caller to save
// (the issuer after issuing, the invoice detail after each export, rolling back when that fails).
struct InvoiceDocuments
{
    // Draws the invoice PDF from the current records in place of the company's PDF generator (the
    // tests count and vary drawings with it); empty bytes count as a failure.
    using PDFRenderer = std::function<QByteArray(const Invoice& invoice, const CompanyProfile& company)>;

    using Failure = InvoiceDocumentsFailure;

    Invoice& invoice;
    // The profile of the invoice's company.
    const CompanyProfile& company;
    // The moment of the request: `createdAt` of an archive built through this value and the
    // timestamp of the hybrid PDF of an invoice without archive.
    Date now;
    // None: the PDF generator draws with the company's design and letterhead.
    PDFRenderer renderPDF = {};

    // The archive of an issued invoice, back-filled (and stored) when it has no archive data; none
    // for a draft.
    Result<std::optional<InvoiceArchive>, Failure> archiveOrBackfill() const;
    // The PDF to show, print, mail or export: the archived one of an issued invoice, else drawn anew.
    Result<QByteArray, Failure> invoicePDF() const;
    // The XML of the format for export; an issued invoice's first export of a format is kept in its
    // archive and every later one returns the same bytes.
    Result<QByteArray, Failure> eInvoiceXML(EInvoiceFormat format) const;
    // The invoice PDF with the CII XML embedded.
    Result<QByteArray, Failure> hybridPDF() const;
    // The seller as the checks and the exports of this invoice see it; never back-fills.
    EInvoiceSellerValues sellerValues() const;

    // One XML document of the format, from the live company or from seller values; attachments of
    // other kinds than the six an e-invoice may carry are left out. No check runs.
    QByteArray makeEInvoiceXML(
        EInvoiceFormat format, const CompanyProfile& seller, const QList<InvoiceAttachment>& attachments) const;
    QByteArray makeEInvoiceXML(
        EInvoiceFormat format, const EInvoiceSellerValues& seller, const QList<InvoiceAttachment>& attachments) const;

    // The options of the hybrid PDF of an invoice.
    static FacturXPDFEmbedder::Options hybridOptions(const QString& invoiceNumber, const Date& timestamp);

private:
    friend struct InvoiceArchive;
    // The archive of the invoice at issue, stored in the invoice (see `InvoiceArchive::build`).
    // The archive of the invoice as it stands now: its PDF, seller, client and payments; no
    // attachments or e-invoices yet.
    Result<InvoiceArchive, Failure> newArchive(bool backfilled) const;
    Result<void, Failure> buildArchive() const;
    Result<QByteArray, Failure> makeInvoicePDF() const;
    QList<InvoiceAttachment> currentAttachments() const;
};
