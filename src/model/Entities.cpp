// The object model of the application's store.
#include "model/Entities.h"

namespace TallwickModel {

// Assembles the object model from the schema version and the descriptions of the entities, and
// hands out the same instance on every call.
const ObjectModel &shared()
{
    // Built on the first call, which C++ keeps to one thread. The list takes addresses, and a new
    // entity has to be entered here besides its include in the header.
    static const ObjectModel model(version, {
        &Invoice::entityDescription(),
        &InvoiceLineItem::entityDescription(),
        &InvoicePayment::entityDescription(),
        &Reminder::entityDescription(),
        &Quote::entityDescription(),
        &QuoteLineItem::entityDescription(),
        &RecurringInvoice::entityDescription(),
        &Client::entityDescription(),
        &Supplier::entityDescription(),
        &Expense::entityDescription(),
        &ExpenseDocument::entityDescription(),
        &ExpenseChange::entityDescription(),
        &CatalogItem::entityDescription(),
        &CompanyProfile::entityDescription(),
        &AdditionalCompany::entityDescription(),
        &DocumentSequence::entityDescription(),
        &DeviceReport::entityDescription(),
        &DashboardShare::entityDescription(),
    });
    return model;
}

} // namespace TallwickModel
