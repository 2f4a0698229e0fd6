// The export handlers of the invoice detail: PDF preview, plain and hybrid PDF, print, mail and the
// four e-invoice XML files, each behind the guard that asks to issue a draft and the pre-checks
// that name missing e-invoice data. Files reach the user through the export service.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/ExportFile.h"
#include "invoices/views/InvoiceExportHost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CompanyProfile;
enum class EInvoiceFormat : quint8;

class InvoiceExportActions
{
public:
    // A pre-check: a text stops the export and goes to the e-invoice alert.
    using Check = std::function<std::optional<QString>()>;

    explicit InvoiceExportActions(InvoiceExportHost& host);

    // ---- Menu handlers ----------------------------------------------------------------------------
    void showPDFPreview();
    void savePDF();
    void printInvoice();
    void mailInvoice();
    void exportPlainPDFChecked();
    void exportHybridPDFChecked();
    // "zugferd", "factur-x" (both CII) and "xrechnung".
    void exportXMLChecked(EInvoiceFormat format, const QString& fileKey);
    void exportPeppolXML();
    // "Als versendet markieren": the guard without an action.
    void markAsSent();

    // The delivery-note sheet; without a company profile the alert says where to set one up.
    void showDeliveryNoteSheet();
    // An archived delivery note in the preview, offering its mail.
    void previewDeliveryNote(const DocumentArchiveList::Entry& entry);
    PDFPreviewItem deliveryNotePreviewItem(const DocumentArchiveList::Entry& entry);
    void mailDeliveryNote(const DocumentArchiveList::Entry& entry);

    // ---- Reading ----------------------------------------------------------------------------------
    Invoice& invoice() const { return m_host.invoice(); }
    InvoiceExportHost& host() const { return m_host; }
    // The invoice's company profile, reusing the window's; none when there is none.
    CompanyProfile* company() const;
    // The installation's preference, and only for a company that is not Swiss.
    bool hybridDefault() const;
    std::optional<QString> eInvoiceExportWarning() const;
    std::optional<QString> xRechnungExportWarning() const;
    std::optional<QString> peppolExportWarning() const;
    // "<number>.pdf" and "<number>-<key>.xml".
    static QString pdfFileName(const QString& invoiceNumber);
    static QString xmlFileName(const QString& invoiceNumber, const QString& fileKey);

    // ---- Steps (each after the guard) ---------------------------------------------------------------
    // Runs the check; a text goes to the e-invoice alert, otherwise the task starts on the next turn.
    void runCheckedExport(const Check& check, std::function<void()> task);
    // The guard: runs the step now for an issued invoice, asks to issue a draft, refuses otherwise.
    void performIssuedAction(std::function<void()> step);
    void exportPlainPDF();
    void exportHybridPDF();
    void sendInvoiceMail();
    void printInvoicePDF();
    void exportXML(EInvoiceFormat format, const QString& fileKey);
    void performPeppolExport();
    // The preview's open action: the hybrid PDF of an issued invoice when everything allows it.
    std::optional<QByteArray> previewOpenData();
    // The invoice's attachments (those recorded at issue for an archived invoice).
    QList<ExportFile> attachmentExtraFiles();

private:
    // Produces under a change snapshot and saves; a failed save rolls back, reports and gives none.
    template <typename Produce> auto produceAndSave(Produce produce) -> decltype(produce());
    // The document `make` gives of the invoice under its company, produced and saved; a failure to
    // make it goes to the correction alert. None without a company or after any failure.
    template <typename Make> std::optional<QByteArray> producedDocument(Make make);
    std::optional<QByteArray> documentPDF();
    std::optional<QByteArray> hybridPDF();
    // The hybrid PDF after the e-invoice pre-check; a text goes to the e-invoice alert.
    std::optional<QByteArray> checkedHybridPDF();
    // Offers the invoice's PDF with its attachments for saving, then redraws; none does nothing.
    void savePDFFile(const std::optional<QByteArray>& pdf);

    // The invoice's company profile; without one the alert says where to set it up.
    CompanyProfile* requireCompany();
    // Runs `work` later on the main thread, only while these actions still exist.
    void later(std::function<void()> work);
    std::function<void()> whileAlive(std::function<void()> work);

    InvoiceExportHost& m_host;
    // Lives exactly as long as the actions: the context of every deferred step.
    QObject m_lifetime;
};
