// A planned recurring invoice and its order.
#include "reports/PlannedRecurringInvoice.h"

RecurringInvoice* PlannedRecurringInvoice::recurringTemplate() const
{
    const auto* recurring = std::get_if<RecurringInvoice*>(&source);
    return recurring ? *recurring : nullptr;
}

Invoice* PlannedRecurringInvoice::draft() const
{
    const auto* invoice = std::get_if<Invoice*>(&source);
    return invoice ? *invoice : nullptr;
}

bool PlannedRecurringInvoice::chronologicalOrder(const PlannedRecurringInvoice& a, const PlannedRecurringInvoice& b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return a.id < b.id;
}
