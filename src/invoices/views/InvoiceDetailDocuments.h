// The invoice detail's document parts on the screen's host: the document body, the export menu
// with its handlers, and the screen's mail, PDF and print actions (also the lists' initial action).
#pragma once

#include "invoices/views/InvoiceDetailView.h"
#include "lists/DocumentMenuAction.h"
#include "settings/PDFPreviewItem.h"

#include <optional>

class InvoiceExportActions;
class QWidget;

namespace InvoiceDetailDocuments {

// The cards "Details", "Positionen", "Beträge" and "Notizen" of the screen's invoice.
QWidget* makeBody(InvoiceDetailView& screen);
// The "Dokumente" group of the actions column, working through the screen's export actions.
QWidget* makeExportMenu(InvoiceDetailView& screen, QWidget* parent = nullptr);
// The export actions kept as long as the screen: a draft's export waits for its issue
// confirmation, and the delivery-notes card previews and mails through them.
InvoiceExportActions& actions(InvoiceDetailView& screen);
// Mail, "PDF speichern" and print as the menu rows run them.
void perform(InvoiceDetailView& screen, DocumentMenuAction action);
// The preview of the invoice's newest delivery note, offering its mail; none without notes.
std::optional<PDFPreviewItem> latestDeliveryNotePreview(InvoiceDetailView& screen);
// Adds the body, the document actions and the delivery-note preview to the screen's services.
void addTo(InvoiceDetailView::Services& services);

} // namespace InvoiceDetailDocuments
