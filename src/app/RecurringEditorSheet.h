// Opens the recurring template editor as a sheet, with the unsaved-changes
// guard: a new template through the new-template flow (its detail follows the save in the sheet),
// an existing one on its own (the sheet closes after the save).
#pragma once

#include <functional>

class ActiveCompany;
class Client;
class CompanyScope;
class CompanyProfile;
class Invoice;
class ObjectContext;
class QWidget;
class RecurringInvoice;
class UserDefaults;

namespace RecurringEditorSheet {

struct Request
{
    // None: a new template, optionally for `prefilledClient`.
    RecurringInvoice* existingItem = nullptr;
    Client* prefilledClient = nullptr;
    // The detail after a new template's save hands generated invoices and "Bearbeiten" on.
    std::function<void(Invoice*)> openInvoice;
    std::function<void(RecurringInvoice*)> editTemplate;
    // Names the template's company in the editor while the user keeps several.
    ActiveCompany* activeCompany = nullptr;
    // Shows the profile the editor asks for, over the widget given.
    std::function<void(QWidget* anchor, const CompanyScope& scope)> openProfile;
};

// Shows the sheet on the window of `anchor` and returns at once, in the company of `scope` (the
// template's, or the client's for a new one); `profile` is that company's and may be null.
void present(QWidget* anchor, ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Request request);

} // namespace RecurringEditorSheet
