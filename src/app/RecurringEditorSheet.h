// Opens the recurring template editor of the window's company as a sheet, with the unsaved-changes
// guard: a new template through the new-template flow (its detail follows the save in the sheet),
// an existing one on its own (the sheet closes after the save).
#pragma once

#include <functional>

class ActiveCompany;
class Client;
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
};

// Shows the sheet on the window of `anchor` and returns at once. `profile` may be null.
void present(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, Request request);

} // namespace RecurringEditorSheet
