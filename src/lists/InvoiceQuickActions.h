// Mark paid and mark unpaid from a list row, each on the save path with its rollback and alert.
#pragma once

class Invoice;

namespace InvoiceQuickActions {

enum class Outcome { done, notAllowed, notSaved };

// Stored as paid, and the payment ledger holds at least one entry.
bool canMarkUnpaid(const Invoice &invoice);
// Books the whole open amount today, without method.
Outcome markPaid(Invoice &invoice);
// Removes every payment of the invoice; the status follows the emptied ledger. True when saved.
// The list asks the user first: the payments cannot be restored.
bool markUnpaid(Invoice &invoice);

} // namespace InvoiceQuickActions
