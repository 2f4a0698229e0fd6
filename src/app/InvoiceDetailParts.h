// Puts the parts of the invoice detail together: the document body and export menu, and the actions
// column working through the screen's own steps.
#pragma once

namespace InvoiceDetailParts {

// Installs the parts on every invoice detail screen; `uninstall` takes them away again.
void install();
void uninstall();

} // namespace InvoiceDetailParts
