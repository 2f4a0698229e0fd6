// The invoice detail's parts and the steps its actions column hands to the screen.
#include "app/InvoiceDetailParts.h"

#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceDetailDocuments.h"
#include "invoices/views/InvoiceDetailView.h"

#include <QPointer>

namespace {

// The column's steps, each run by the detail screen that shows it.
class DetailActionsHost final : public InvoiceActionsHost
{
public:
    explicit DetailActionsHost(InvoiceDetailView& screen)
        : InvoiceActionsHost(screen.invoice(), screen.context(), screen.invoiceProfile(), &screen)
        , m_screen(&screen)
    {
    }

    void recordPayment(const PaymentEntryState& state) override
    {
        if (m_screen)
            m_screen->presentPaymentSheet(state);
    }
    void showError(const QString& message) override
    {
        if (m_screen)
            m_screen->showCorrectionError(message);
    }
    void confirmIssue(std::function<void()> afterIssuing) override
    {
        if (m_screen)
            m_screen->requestIssue(std::move(afterIssuing));
    }
    void presentEditor(InvoiceEditorView::Inputs inputs) override
    {
        if (!m_screen)
            return;
        if (inputs.creditNoteSource)
            m_screen->openFollowUp(inputs.creditsRemainder ? InvoiceDetailView::FollowUp::remainderCreditNote
                                                           : InvoiceDetailView::FollowUp::creditNote);
        else if (inputs.correctionSource)
            m_screen->openFollowUp(InvoiceDetailView::FollowUp::correction);
        else if (inputs.duplicateSource)
            m_screen->openFollowUp(InvoiceDetailView::FollowUp::duplicate);
        else
            InvoiceActionsHost::presentEditor(std::move(inputs));
    }
    void confirmCancellation() override
    {
        if (m_screen)
            m_screen->requestCancellation();
    }
    void presentFinalInvoiceSheet() override
    {
        if (m_screen)
            m_screen->openFollowUp(InvoiceDetailView::FollowUp::finalInvoice);
    }
    void openInvoice(const QUuid& id) override
    {
        if (m_screen)
            m_screen->openRelatedInvoice(id);
    }
    void refresh() override
    {
        if (m_screen)
            m_screen->redraw();
    }
    void previewPDF(PDFPreviewItem item) override
    {
        if (m_screen)
            m_screen->previewPDF(item);
    }
    void runLater(int milliseconds, std::function<void()> step) override
    {
        if (m_screen)
            m_screen->after(milliseconds, std::move(step));
    }
    QWidget* makeDocumentsContent() override
    {
        return m_screen ? InvoiceDetailDocuments::makeExportMenu(*m_screen) : nullptr;
    }

private:
    QPointer<InvoiceDetailView> m_screen;
};

} // namespace

namespace InvoiceDetailParts {

void install()
{
    InvoiceDetailDocuments::install();
    InvoiceDetailView::setActionsColumnFactory([](InvoiceDetailView& screen) -> QWidget* {
        auto* host = new DetailActionsHost(screen);
        auto* column = new InvoiceActionsColumn(*host);
        // The host serves the column for its whole life and goes with it.
        QObject::connect(column, &QObject::destroyed, [host] { delete host; });
        return column;
    });
    // Marked place: the reminder sheet of the list's initial action (setReminderSheetFactory); the
    // column's own "Mahnung" card opens the sheet already.
}

void uninstall()
{
    InvoiceDetailView::setDocumentBodyFactory({});
    InvoiceDetailView::setActionsColumnFactory({});
    InvoiceDetailView::setDocumentActionHandler({});
}

} // namespace InvoiceDetailParts
