// The invoice detail's document parts on the screen's host: the document body, the export menu
// with its handlers, and the screen's mail, PDF and print actions (also the lists' initial action).
#pragma once

#include "lists/DocumentMenuAction.h"

class InvoiceDetailView;
class QWidget;

namespace InvoiceDetailDocuments {

// The cards "Details", "Positionen", "Beträge" and "Notizen" of the screen's invoice.
QWidget* makeBody(InvoiceDetailView& screen);
// The "Dokumente" group of the actions column; it owns its handlers.
QWidget* makeExportMenu(InvoiceDetailView& screen, QWidget* parent = nullptr);
// Mail, "PDF speichern" and print as the menu rows run them.
void perform(InvoiceDetailView& screen, DocumentMenuAction action);
// Installs the body factory and the document actions on the detail screen.
void install();

} // namespace InvoiceDetailDocuments
