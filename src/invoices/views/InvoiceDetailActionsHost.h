// The actions column's host on an invoice detail screen: every step of the column runs through the
// screen (its payment sheet, issue confirmation, error alert, follow-up sheets, related invoices,
// previews and reminder sheet), so that the step outlives a rebuilt column and ends with the screen.
#pragma once

#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceDetailView.h"

#include <QPointer>

class InvoiceDetailActionsHost final : public InvoiceActionsHost
{
public:
    explicit InvoiceDetailActionsHost(InvoiceDetailView& screen);

    // Adds the actions column working through this host, and the reminder sheet the screen opens
    // itself (the lists' "Mahnung") with its export, to the screen's services.
    static void addTo(InvoiceDetailView::Services& services);

    void recordPayment(const PaymentEntryState& state) override;
    void showError(const QString& message) override;
    void confirmIssue(std::function<void()> afterIssuing) override;
    void presentEditor(InvoiceEditorView::Inputs inputs) override;
    void confirmCancellation() override;
    void presentFinalInvoiceSheet() override;
    void openInvoice(const QUuid& id) override;
    void refresh() override;
    void previewPDF(PDFPreviewItem item) override;
    // The screen's sheet: it survives the column being rebuilt while it is open.
    void presentReminderSheet() override;
    void runLater(int milliseconds, std::function<void()> step) override;
    QWidget* makeDocumentsContent() override;
    QWidget* makeDeliveryNotesCard() override;

private:
    QPointer<InvoiceDetailView> m_screen;
};
