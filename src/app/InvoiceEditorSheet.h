// Opens the invoice editor for a new document of the window's company as a sheet, with the
// unsaved-changes guard that asks on cancel and at quit while input is unsaved.
#pragma once

#include "numbering/vocabulary/DocumentType.h"

class ActiveCompany;
class CompanyProfile;
class ObjectContext;
class QWidget;
class UserDefaults;

namespace InvoiceEditorSheet {

// Shows the sheet on the window of `anchor` and returns at once. `profile` may be null.
void presentNewInvoice(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, DocumentType type = DocumentType::standard);

} // namespace InvoiceEditorSheet
