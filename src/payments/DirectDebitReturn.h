// A direct debit the bank returned: reporting the return takes the booked collection back so that
// the invoice is open and can be dunned again, and withdrawing the report puts that same collection
// back. The rows the report removed are kept on the invoice until the report is withdrawn.
#pragma once

#include "store/Date.h"

#include <QString>

#include <optional>

class Invoice;

namespace DirectDebitReturn {

// Whether the invoice detail offers the direct-debit section: a direct-debit invoice that is sent
// or overdue, or paid with a payment entry and not a deposit settled by its final invoice.
bool offersSection(const Invoice& invoice);

// Takes the last payment back together with the settlements booked with it (a final-invoice
// settlement stays), marks the return with its date and keeps the removed rows for a withdrawal.
// Returns why the return cannot be reported when the invoice takes no payment changes; changes
// nothing then. Does not save.
std::optional<QString> report(Invoice& invoice, const Date& now);

// Treats the invoice as collected again: clears the return and books the rows the report removed
// once more, unless a payment was booked after the report (the client paid another way), in which
// case the kept rows are dropped. Does not save.
void withdraw(Invoice& invoice, const Date& now);

} // namespace DirectDebitReturn
