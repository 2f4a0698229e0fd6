// Opens the invoice editor of the window's company as a sheet, with the
// unsaved-changes guard that asks on cancel and at quit while input is unsaved.
#pragma once

#include "invoices/views/InvoiceEditorView.h"

class CompanyProfile;
class ObjectContext;
class QWidget;
class UserDefaults;

namespace InvoiceEditorSheet {

// Shows the editor for the inputs (a new document, one for a client, a duplicate, a credit note or
// a correction) as a sheet on the window of `anchor` and returns at once, in the company of `scope`
// (a document for a client starts in the client's own company, whichever company the window shows).
// `profile` is that company's profile and may be null; `openProfile` shows the profile the editor
// asks for, over the widget given.
void present(QWidget* anchor, ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, InvoiceEditorView::Inputs inputs,
    std::function<void(QWidget* anchor, const CompanyScope& scope)> openProfile);

} // namespace InvoiceEditorSheet
