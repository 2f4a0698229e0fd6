// The export host on the invoice detail screen.
#include "invoices/views/InvoiceDetailExportHost.h"

#include "invoices/views/InvoiceDetailView.h"

// Forwards each export request straight to the detail screen and keeps no state but the reference
// to it, so the screen must outlive this host.
Invoice& InvoiceDetailExportHost::invoice() { return m_screen.invoice(); }
ObjectContext& InvoiceDetailExportHost::context() { return m_screen.context(); }
CompanyProfile* InvoiceDetailExportHost::currentProfile() { return m_screen.currentProfile(); }
QWidget* InvoiceDetailExportHost::hostWidget() { return &m_screen; }
InvoiceExportHost::DeliveryNoteRules InvoiceDetailExportHost::deliveryNoteRules() { return m_screen.services().deliveryNoteRules; }
void InvoiceDetailExportHost::showCorrectionError(const QString& message) { m_screen.showCorrectionError(message); }
void InvoiceDetailExportHost::showEInvoiceWarning(const QString& message) { m_screen.showEInvoiceWarning(message); }
// The callback is moved on to the screen, so what follows issuing is in its hands and this host
// keeps no copy to run.
void InvoiceDetailExportHost::confirmIssue(std::function<void()> afterIssue) { m_screen.requestIssue(std::move(afterIssue)); }
void InvoiceDetailExportHost::presentPreview(PDFPreviewItem item) { m_screen.previewPDF(item); }
void InvoiceDetailExportHost::showDeliveryNoteSheet() { m_screen.openDeliveryNoteSheet(); }
void InvoiceDetailExportHost::redraw() { m_screen.redraw(); }
