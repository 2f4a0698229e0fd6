// Puts the parts of the invoice detail together: the services every detail screen is built with
// (document body, export menu, actions column, reminder and delivery-note sheets), and the receipt
// service and delivery-note rules the actions column and export menu read.
#pragma once

#include "invoices/views/InvoiceDetailView.h"

namespace InvoiceDetailParts {

// What every invoice detail screen of the application is built with.
InvoiceDetailView::Services services();
// Installs the receipt service and the delivery-note rules; `uninstall` takes them away again.
void install();
void uninstall();

} // namespace InvoiceDetailParts
