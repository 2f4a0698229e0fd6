// The row an invoice's detail shows while it belongs to a reported recurring duplicate.
#pragma once

#include "invoices/InvoiceDetailRules.h"

#include <optional>

class Invoice;
class UserDefaults;

namespace RecurringDuplicateRow {

// The row of the recurring-duplicate report containing the invoice, unless the report was dismissed
// or holds no other invoice; a tap opens the other invoice when there is exactly one.
std::optional<InvoiceDetailRules::RelatedRow> forInvoice(const Invoice& invoice, UserDefaults& defaults);

} // namespace RecurringDuplicateRow
