// The export handlers of the invoice detail.
#include "invoices/views/InvoiceExportActions.h"

#include "company/CompanyDirectory.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "einvoice/parties/EInvoiceFormat.h"
#include "einvoice/settings/EInvoiceSettings.h"
#include "export/views/ExportService.h"
#include "invoices/InvoiceDeliveryNoteMail.h"
#include "invoices/InvoiceDocumentBody.h"
#include "invoices/InvoiceExportChecks.h"
#include "invoices/IssuedDocumentGuard.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/DocumentPlaceholders.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QTimer>

namespace {

using LocalizedStrings::text;

QString missingProfileText()
{
    return text("company.profileNotSetUp");
}

QString hybridFailureText()
{
    return text("Hybrid-PDF-Erstellung fehlgeschlagen. Bitte stattdessen PDF und XML separat exportieren.");
}

} // namespace

// The host is kept by reference and must outlive this object. The invoice is asked from it anew in
// each step and never stored here, so a step deferred to a later turn works on the invoice the
// host shows then.
InvoiceExportActions::InvoiceExportActions(InvoiceExportHost& host)
    : m_host(host)
{ }

// ---- Reading ------------------------------------------------------------------------------------

CompanyProfile* InvoiceExportActions::company() const
{
    // Looked up on each call, so a check made before issuing and one made after it can see
    // different profile data. May be null: a step that cannot work without a company goes through
    // requireCompany() instead.
    return CompanyDirectory::profile(m_host.invoice(), m_host.currentProfile(), m_host.context());
}

CompanyProfile* InvoiceExportActions::requireCompany()
{
    // Every document is drawn for its company: without one, the user learns where to set it up.
    CompanyProfile* profile = company();
    if (!profile)
        m_host.showCorrectionError(missingProfileText());
    return profile;
}

bool InvoiceExportActions::hybridDefault() const
{
    // Read at several points of one export: mailInvoice() asks it to choose the pre-check, and
    // sendInvoiceMail() asks again when the PDF is made. The answers may differ if the preference
    // changes in between, which is why the hybrid path repeats its own check.
    return EInvoiceSettings::exportsHybrid(UserDefaults::standard()) && !InvoiceDocumentBody::companyIsSwiss(company());
}

std::optional<QString> InvoiceExportActions::eInvoiceExportWarning() const
{
    return InvoiceExportChecks::eInvoiceExportWarning(m_host.invoice(), company());
}

std::optional<QString> InvoiceExportActions::xRechnungExportWarning() const
{
    return InvoiceExportChecks::xRechnungExportWarning(m_host.invoice(), company());
}

std::optional<QString> InvoiceExportActions::peppolExportWarning() const
{
    return InvoiceExportChecks::peppolExportWarning(m_host.invoice(), company());
}

QString InvoiceExportActions::pdfFileName(const QString& invoiceNumber)
{
    return invoiceNumber + QStringLiteral(".pdf");
}

QString InvoiceExportActions::xmlFileName(const QString& invoiceNumber, const QString& fileKey)
{
    // Number "2024-001" with key "xrechnung" gives "2024-001-xrechnung.xml"; the key keeps the XML
    // files of one invoice apart.
    return invoiceNumber + QLatin1Char('-') + fileKey + QStringLiteral(".xml");
}

// ---- Scheduling ---------------------------------------------------------------------------------

std::function<void()> InvoiceExportActions::whileAlive(std::function<void()> work)
{
    // For callbacks handed to the host or a preview, which may be called after the actions are
    // gone. The work usually captures `this`, so the pointer to m_lifetime is tested first; once
    // that member is destroyed it reads null and the call does nothing.
    return [alive = QPointer<QObject>(&m_lifetime), work = std::move(work)] {
        if (alive)
            work();
    };
}

void InvoiceExportActions::later(std::function<void()> work)
{
    // With a delay of zero the work starts when control is back in the event loop, after the
    // calling handler has returned. m_lifetime is the context object, so Qt drops a pending call
    // when the actions are destroyed.
    QTimer::singleShot(0, &m_lifetime, std::move(work));
}

void InvoiceExportActions::runCheckedExport(const Check& check, std::function<void()> task)
{
    // An empty check counts as passed, as for a mail with the plain PDF. What stops the export is
    // that a text is present, not what it says.
    if (const std::optional<QString> warning = check ? check() : std::nullopt) {
        m_host.showEInvoiceWarning(*warning);
        return;
    }
    later(std::move(task));
}

void InvoiceExportActions::performIssuedAction(std::function<void()> step)
{
    // The decision is taken when the step is due, not when the menu was clicked, so a change of
    // the invoice during the deferred turn is taken into account.
    const IssuedDocumentGuard::Decision decision = IssuedDocumentGuard::decide(m_host.invoice(), company());
    switch (decision.outcome) {
    case IssuedDocumentGuard::Outcome::runNow:
        if (step)
            step();
        return;
    case IssuedDocumentGuard::Outcome::refused: m_host.showCorrectionError(decision.message); return;
    // The step is dropped without an alert and is not queued for later.
    case IssuedDocumentGuard::Outcome::busy: return;
    case IssuedDocumentGuard::Outcome::confirmIssue:
        // The host holds the step while the question is open, hence the lifetime wrapper. An empty
        // step is passed on as an empty function: wrapped, it would look callable and throw
        // std::bad_function_call when run.
        m_host.confirmIssue(step ? whileAlive(std::move(step)) : std::function<void()>());
        return;
    }
}

// ---- Menu handlers ------------------------------------------------------------------------------

void InvoiceExportActions::showPDFPreview()
{
    // No issue guard here, so a draft can be previewed without being issued. On failure
    // documentPDF() has already told the user, and no preview opens.
    const std::optional<QByteArray> pdf = documentPDF();
    if (!pdf)
        return;
    const Invoice& invoice = m_host.invoice();
    PDFPreviewItem item;
    item.data = *pdf;
    // A draft leaves the print job title unset.
    if (invoice.isIssued())
        item.printJobTitle = invoice.invoiceNumber();
    item.openFileName = (invoice.isIssued() ? invoice.invoiceNumber() : text("Entwurf")) + QStringLiteral(".pdf");
    // Without a hybrid PDF the plain one opens: a preview whose open action gave nothing would do
    // nothing at all.
    item.openData = [alive = QPointer<QObject>(&m_lifetime), this, plain = *pdf]() -> std::optional<QByteArray> {
        // `alive` must be tested before previewOpenData(), which uses `this`. The plain PDF is
        // captured as a copy, so the open action still has a document when the actions no longer
        // exist.
        return alive ? previewOpenData().value_or(plain) : plain;
    };
    m_host.presentPreview(std::move(item));
}

void InvoiceExportActions::savePDF()
{
    // Plain or hybrid is settled at the click. The hybrid path then runs pre-check, next
    // event-loop turn, issue guard and production in that order, so missing e-invoice data is
    // named before the user is asked to issue a draft. The plain path has no pre-check.
    if (hybridDefault())
        runCheckedExport([this] { return eInvoiceExportWarning(); }, [this] { performIssuedAction([this] { exportHybridPDF(); }); });
    else
        later([this] { performIssuedAction([this] { exportPlainPDF(); }); });
}

void InvoiceExportActions::printInvoice()
{
    later([this] { performIssuedAction([this] { printInvoicePDF(); }); });
}

void InvoiceExportActions::mailInvoice()
{
    // For the plain PDF the check stays empty and runCheckedExport() goes straight on to the
    // deferred step.
    const Check check = hybridDefault() ? Check([this] { return eInvoiceExportWarning(); }) : Check();
    runCheckedExport(check, [this] { performIssuedAction([this] { sendInvoiceMail(); }); });
}

void InvoiceExportActions::exportPlainPDFChecked()
{
    later([this] { performIssuedAction([this] { exportPlainPDF(); }); });
}

void InvoiceExportActions::exportHybridPDFChecked()
{
    // The user asked for the hybrid PDF explicitly, so hybridDefault() is not consulted.
    runCheckedExport([this] { return eInvoiceExportWarning(); }, [this] { performIssuedAction([this] { exportHybridPDF(); }); });
}

void InvoiceExportActions::exportXMLChecked(EInvoiceFormat format, const QString& fileKey)
{
    // The check is kept in a variable because it runs twice, before and after the guard. The
    // lambdas below copy it, as they run after this method has returned.
    const Check check = format == EInvoiceFormat::xrechnung ? Check([this] { return xRechnungExportWarning(); })
                                                            : Check([this] { return eInvoiceExportWarning(); });
    runCheckedExport(check, [this, check, format, fileKey] {
        performIssuedAction([this, check, format, fileKey] {
            // The data may have changed while the draft was issued: the check runs again.
            if (const std::optional<QString> warning = check()) {
                m_host.showEInvoiceWarning(*warning);
                return;
            }
            exportXML(format, fileKey);
        });
    });
}

void InvoiceExportActions::exportPeppolXML()
{
    const Check check = [this]() -> std::optional<QString> {
        // An archived Peppol file makes both checks unnecessary, so later gaps in the client or
        // company data do not block exporting it again.
        if (InvoiceArchive::hasArchivedEInvoice(m_host.invoice(), EInvoiceFormat::peppol))
            return std::nullopt;
        // The general check comes first; the Peppol text appears only when the general one has
        // nothing to report.
        if (std::optional<QString> warning = eInvoiceExportWarning())
            return warning;
        return peppolExportWarning();
    };
    runCheckedExport(check, [this] { performIssuedAction([this] { performPeppolExport(); }); });
}

void InvoiceExportActions::markAsSent()
{
    // With an empty step an already issued invoice is left as it is, while a draft still brings up
    // the question whether to issue it.
    performIssuedAction({});
}

// ---- Steps --------------------------------------------------------------------------------------

template <typename Produce> auto InvoiceExportActions::produceAndSave(Produce produce) -> decltype(produce())
{
    // `produce` must return a std::optional. An empty result has two possible causes, a failed
    // save or a producer that gave nothing, so callers that need to tell them apart note the cause
    // in a variable outside their lambda.
    decltype(produce()) result;
    if (!InvoiceActionsHost::saveChange(m_host.context(), [&] { result = produce(); }))
        return std::nullopt;
    return result;
}

template <typename Make> std::optional<QByteArray> InvoiceExportActions::producedDocument(Make make)
{
    CompanyProfile* profile = requireCompany();
    if (!profile)
        return std::nullopt;
    // Filled inside the change but shown only after produceAndSave() has returned, so the alert
    // does not open in the middle of a save.
    std::optional<QString> failure;
    std::optional<QByteArray> document = produceAndSave([&]() -> std::optional<QByteArray> {
        InvoiceDocuments documents { m_host.invoice(), *profile, Date::now() };
        const Result<QByteArray, InvoiceDocumentsFailure> produced = make(documents);
        if (!produced) {
            failure = produced.error().description();
            return std::nullopt;
        }
        return *produced;
    });
    if (failure)
        m_host.showCorrectionError(*failure);
    return document;
}

std::optional<QByteArray> InvoiceExportActions::documentPDF()
{
    return producedDocument([](InvoiceDocuments& documents) { return documents.invoicePDF(); });
}

std::optional<QByteArray> InvoiceExportActions::hybridPDF()
{
    CompanyProfile* profile = requireCompany();
    if (!profile)
        return std::nullopt;
    bool produced = false;
    std::optional<QByteArray> pdf = produceAndSave([&]() -> std::optional<QByteArray> {
        const Result<QByteArray, InvoiceDocumentsFailure> hybrid
            = InvoiceDocuments { m_host.invoice(), *profile, Date::now() }.hybridPDF();
        // Set before the result is tested: it records that the producer ran, not that it
        // succeeded.
        produced = true;
        if (!hybrid)
            return std::nullopt;
        return *hybrid;
    });
    // A failed save has been reported already; only a failed embedding gets the hybrid text.
    if (!pdf && produced && !m_host.context().hasChanges())
        m_host.showEInvoiceWarning(hybridFailureText());
    return pdf;
}

std::optional<QByteArray> InvoiceExportActions::checkedHybridPDF()
{
    // Runs after the guard and repeats the check made at the click, because the invoice or the
    // profile may have changed while the draft was being issued.
    if (const std::optional<QString> warning = eInvoiceExportWarning()) {
        m_host.showEInvoiceWarning(*warning);
        return std::nullopt;
    }
    return hybridPDF();
}

void InvoiceExportActions::savePDFFile(const std::optional<QByteArray>& pdf)
{
    if (!pdf)
        return;
    // The attachments are collected after the PDF has been produced, so they come from the state
    // which that production saved.
    ExportService::save(ExportFile::pdf(*pdf, pdfFileName(m_host.invoice().invoiceNumber())), attachmentExtraFiles(),
        m_host.hostWidget());
    // Producing the document went through a save of the context, so the host redraws whatever the
    // user did in the save dialog.
    m_host.redraw();
}

void InvoiceExportActions::exportPlainPDF()
{
    savePDFFile(documentPDF());
}

void InvoiceExportActions::exportHybridPDF()
{
    savePDFFile(checkedHybridPDF());
}

void InvoiceExportActions::sendInvoiceMail()
{
    CompanyProfile* profile = requireCompany();
    if (!profile)
        return;
    // A failed hybrid PDF is not replaced by the plain one: the user has seen the alert and no
    // mail opens.
    const std::optional<QByteArray> pdf = hybridDefault() ? checkedHybridPDF() : documentPDF();
    if (!pdf)
        return;
    Invoice& invoice = m_host.invoice();
    const DocumentPlaceholders::EmailDraft texts = DocumentPlaceholders::invoiceEmail(invoice, profile);
    MailDraft draft;
    draft.subject = texts.subject;
    draft.body = texts.body;
    // Without a client the mail still opens, with no recipients filled in.
    if (const Client* client = invoice.client())
        draft.recipients = client->emailRecipients();
    // The invoice PDF comes first, its attachments after it.
    draft.attachments = { ExportFile::pdf(*pdf, pdfFileName(invoice.invoiceNumber())) };
    draft.attachments += attachmentExtraFiles();
    ExportService::mail(draft, m_host.hostWidget());
    m_host.redraw();
}

void InvoiceExportActions::printInvoicePDF()
{
    const std::optional<QByteArray> pdf = documentPDF();
    if (!pdf)
        return;
    ExportService::print(*pdf, m_host.invoice().invoiceNumber(), m_host.hostWidget());
    m_host.redraw();
}

void InvoiceExportActions::exportXML(EInvoiceFormat format, const QString& fileKey)
{
    const std::optional<QByteArray> xml
        = producedDocument([format](InvoiceDocuments& documents) { return documents.eInvoiceXML(format); });
    if (!xml)
        return;
    // The empty list means that the invoice's attachments are not offered next to the XML.
    ExportService::save(ExportFile::xml(*xml, xmlFileName(m_host.invoice().invoiceNumber(), fileKey)), {}, m_host.hostWidget());
    m_host.redraw();
}

void InvoiceExportActions::performPeppolExport()
{
    // The same rule as in exportPeppolXML(), applied again after the guard: issuing may have
    // changed the data, or the archived file may exist only now.
    if (!InvoiceArchive::hasArchivedEInvoice(m_host.invoice(), EInvoiceFormat::peppol)) {
        std::optional<QString> warning = eInvoiceExportWarning();
        if (!warning)
            warning = peppolExportWarning();
        if (warning) {
            m_host.showEInvoiceWarning(*warning);
            return;
        }
    }
    exportXML(EInvoiceFormat::peppol, QStringLiteral("peppol"));
}

std::optional<QByteArray> InvoiceExportActions::previewOpenData()
{
    const Invoice& invoice = m_host.invoice();
    CompanyProfile* profile = company();
    // Uses company() and not requireCompany(), so a missing profile raises no alert. Each
    // condition that fails just leads to the plain PDF in the preview. The null test must come
    // first, as the profile is dereferenced below.
    if (!profile || !invoice.isIssued() || !hybridDefault()
        || !InvoiceExportChecks::missingEInvoiceFields(m_host.invoice(), profile).isEmpty())
        return std::nullopt;
    return produceAndSave([&]() -> std::optional<QByteArray> {
        const Result<QByteArray, InvoiceDocumentsFailure> hybrid
            = InvoiceDocuments { m_host.invoice(), *profile, Date::now() }.hybridPDF();
        // No alert for a failed embedding either; the caller falls back to the plain PDF.
        if (!hybrid)
            return std::nullopt;
        return *hybrid;
    });
}

QList<ExportFile> InvoiceExportActions::attachmentExtraFiles()
{
    Invoice& invoice = m_host.invoice();
    // Leaves before produceAndSave(), so an invoice without attachments causes no extra save.
    if (!invoice.hasAttachmentData())
        return {};
    CompanyProfile* profile = company();
    const std::optional<QList<InvoiceAttachment>> attachments = produceAndSave([&]() -> std::optional<QList<InvoiceAttachment>> {
        // Three sources in falling order: the archive of an issued invoice, created if needed; an
        // archive that can be loaded without a profile; the invoice's current list. A failure in
        // the first falls through to the next.
        if (profile && invoice.isIssued()) {
            const Result<std::optional<InvoiceArchive>, InvoiceDocumentsFailure> archive
                = InvoiceDocuments { invoice, *profile, Date::now() }.archiveOrBackfill();
            // Two layers to test: the call may fail, or succeed without an archive. Only when both
            // hold is the double dereference below valid.
            if (archive && *archive)
                return InvoiceArchive::attachmentList(invoice, **archive);
        }
        // Reached by drafts, by invoices without a profile and when the step above gave no
        // archive.
        if (const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice))
            return InvoiceArchive::attachmentList(invoice, *archive);
        const std::optional<InvoiceAttachmentList> list = invoice.attachmentList();
        return list ? list->items : QList<InvoiceAttachment>();
    });
    QList<ExportFile> files;
    for (const InvoiceAttachment& attachment : attachments.value_or(QList<InvoiceAttachment>()))
        files.append(ExportFile::attachment(attachment.data, attachment.fileName, attachment.mimeCode));
    return files;
}

// ---- Delivery notes -----------------------------------------------------------------------------

void InvoiceExportActions::showDeliveryNoteSheet()
{
    if (requireCompany())
        m_host.showDeliveryNoteSheet();
}

PDFPreviewItem InvoiceExportActions::deliveryNotePreviewItem(const DocumentArchiveList::Entry& entry)
{
    PDFPreviewItem item;
    item.data = entry.pdf;
    item.title = entry.number;
    item.fileName = entry.number + QStringLiteral(".pdf");
    // The entry is captured by value, since the preview may call this long after the caller's
    // entry is gone.
    item.email = whileAlive([this, entry] { mailDeliveryNote(entry); });
    return item;
}

void InvoiceExportActions::previewDeliveryNote(const DocumentArchiveList::Entry& entry)
{
    m_host.presentPreview(deliveryNotePreviewItem(entry));
}

void InvoiceExportActions::mailDeliveryNote(const DocumentArchiveList::Entry& entry)
{
    // Neither the issue guard nor requireCompany() applies: the note's PDF already exists in the
    // entry, and the profile is passed on even when it is null.
    ExportService::mail(InvoiceDeliveryNoteMail::draft(m_host.invoice(), company(), entry), m_host.hostWidget());
}
