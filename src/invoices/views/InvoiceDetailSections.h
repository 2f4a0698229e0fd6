// The pieces of the invoice detail screen's content: toolbar, related-document rows, status card,
// warnings, client card and trashed notice.
#pragma once

#include "invoices/InvoiceDetailRules.h"

#include <QColor>
#include <QString>

#include <optional>

class Invoice;
class InvoiceDetailView;
class QWidget;
struct PDFPreviewItem;

namespace InvoiceDetailSections {

QColor color(InvoiceDetailRules::Tint tint);

// The bar with the title, "Löschen" and "Bearbeiten".
QWidget* toolbar(InvoiceDetailView& screen);
// Sets the bar's title from the invoice.
void updateToolbar(InvoiceDetailView& screen, QWidget* face);
// A row with a target is a button that opens it by the screen's tap rule.
QWidget* relatedRow(InvoiceDetailView& screen, const InvoiceDetailRules::RelatedRow& row, const QString& name);
QWidget* statusCard(const Invoice& invoice);
QWidget* duplicateNumberBanner();
QWidget* clientCard(const Invoice& invoice);
QWidget* trashedNotice(InvoiceDetailView& screen);

// The preview of the newest archived delivery note; none without one.
std::optional<PDFPreviewItem> latestDeliveryNotePreview(const Invoice& invoice);

} // namespace InvoiceDetailSections
