// The export host on the invoice detail screen: every request goes to the screen's own alerts,
// issue confirmation, preview and delivery-note sheet.
#pragma once

#include "invoices/views/InvoiceExportHost.h"

class InvoiceDetailView;

class InvoiceDetailExportHost : public InvoiceExportHost
{
public:
    explicit InvoiceDetailExportHost(InvoiceDetailView& screen)
        : m_screen(screen)
    { }

    Invoice& invoice() override;
    ObjectContext& context() override;
    CompanyProfile* currentProfile() override;
    QWidget* hostWidget() override;
    DeliveryNoteRules deliveryNoteRules() override;
    void showCorrectionError(const QString& message) override;
    void showEInvoiceWarning(const QString& message) override;
    void confirmIssue(std::function<void()> afterIssue) override;
    void presentPreview(PDFPreviewItem item) override;
    void showDeliveryNoteSheet() override;
    void redraw() override;

private:
    InvoiceDetailView& m_screen;
};
