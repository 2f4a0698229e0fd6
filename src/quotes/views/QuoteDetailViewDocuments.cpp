// The quote detail screen: the quote's PDF and its output, and the follow-up document sheets.
#include "quotes/views/QuoteDetailView.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/ExportFile.h"
#include "export/MailDraft.h"
#include "export/views/ExportService.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "numbering/DocumentPlaceholders.h"
#include "pdf/render/PDFGenerator.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/OrderConfirmationSheet.h"
#include "settings/PDFPreviewItem.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QTimer>

QString QuoteDetailView::pdfFileName() const
{
    if (QuoteDetailActions::storedStatus(*m_quote) == QuoteStatus::draft || m_quote->quoteNumber().trimmed().isEmpty())
        return QStringLiteral("Entwurf.pdf");
    return DeliveryNoteService::fileName(m_quote->quoteNumber());
}

std::optional<QByteArray> QuoteDetailView::renderPDF()
{
    CompanyProfile* company = profile();
    if (!company) {
        showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        return std::nullopt;
    }
    Result<QByteArray> pdf = PDFGenerator::forCompany(*company).makeQuotePDF(*m_quote);
    if (!pdf) {
        showError(SaveFailure::fromError(pdf.error()).errorDescription());
        return std::nullopt;
    }
    // The stored PDF follows what was drawn last; a failed save keeps the former one.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    m_quote->setPdfData(pdf.value());
    if (auto saved = m_context.saveIfChanged(); !saved) {
        m_context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Angebots-PDF"));
    }
    return pdf.value();
}

void QuoteDetailView::previewPDF()
{
    // A draft is previewed as it stands; export, print and mail go through the rows, which issue first.
    if (std::optional<QByteArray> pdf = renderPDF()) {
        PDFPreviewItem item;
        item.data = *pdf;
        item.openFileName = pdfFileName();
        PDFPreviewSheet::present(std::move(item), this);
    }
}

void QuoteDetailView::withIssuedPDF(std::function<void(const QByteArray& pdf)> then)
{
    // Output leaves only issued, so the file carries the quote number in its name.
    QPointer<QuoteDetailView> self(this);
    issueIfNeeded([self, then = std::move(then)] {
        if (!self)
            return;
        if (std::optional<QByteArray> pdf = self->renderPDF())
            then(*pdf);
    });
}

void QuoteDetailView::exportPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) { ExportService::save(ExportFile::pdf(pdf, pdfFileName()), {}, this); });
}

void QuoteDetailView::printPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) { ExportService::print(pdf, m_quote->quoteNumber(), this); });
}

void QuoteDetailView::mailPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) {
        const DocumentPlaceholders::EmailDraft texts = DocumentPlaceholders::quoteEmail(*m_quote, profile());
        MailDraft draft;
        // The client's own address and those of its contacts that receive documents.
        if (const Client* client = m_quote->client())
            draft.recipients = client->emailRecipients();
        draft.subject = texts.subject;
        draft.body = texts.body;
        draft.attachments = { ExportFile::pdf(pdf, pdfFileName()) };
        ExportService::mail(draft, this);
    });
}

void QuoteDetailView::openOrderConfirmationSheet()
{
    if (CompanyProfile* company = profile())
        OrderConfirmationSheet::present(this, m_context, *m_quote, *company, [this] { afterCreated(true); });
}

void QuoteDetailView::openDeliveryNoteSheet()
{
    if (CompanyProfile* company = profile())
        DeliveryNoteSheet::present(
            this, m_context, DeliveryNoteService::Source(*m_quote), *company, [this] { afterCreated(false); });
}

void QuoteDetailView::afterCreated(bool orderConfirmation)
{
    redraw();
    // The sheet has closed itself; the new document shows in the preview, never a replaced one.
    QTimer::singleShot(0, this, [this, orderConfirmation] {
        const std::optional<DocumentArchiveList> list = orderConfirmation
            ? DocumentArchiveList::orderConfirmations(*m_quote)
            : DocumentArchiveList::deliveryNotes(*m_quote);
        if (!list)
            return;
        if (const std::optional<DocumentArchiveList::Entry> current = list->latestActiveEntry())
            presentArchived(*current, orderConfirmation);
    });
}
