// Puts the parts of the invoice detail together: the services every detail screen is built with
// (document body, export menu, actions column, reminder and delivery-note sheets, the receipt
// service and the delivery-note rules).
#pragma once

#include "invoices/views/InvoiceDetailView.h"

namespace InvoiceDetailParts {

// What every invoice detail screen of the application is built with.
InvoiceDetailView::Services services();

} // namespace InvoiceDetailParts
