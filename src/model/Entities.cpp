// The object model of the application's store.
#include "model/Entities.h"

#include "store/ComparedOnSave.h"

namespace TallwickModel {

const ObjectModel &shared()
{
    // Two processes generating the same recurring due date: only the first save advances the schedule.
    static const bool compared = [] {
        ComparedOnSave::declare(QStringLiteral("RecurringInvoice"), {QStringLiteral("nextGenerationDate")});
        return true;
    }();
    Q_UNUSED(compared);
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
    });
    return model;
}

} // namespace TallwickModel
