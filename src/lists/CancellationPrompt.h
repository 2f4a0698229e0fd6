// The texts before an issued invoice is cancelled, by how much of it was paid, and the message of
// the dialog shown when the cancellation's number cannot be confirmed.
#pragma once

#include <QString>

#include <optional>

class Invoice;
class UserDefaults;

namespace CancellationPrompt {

enum class PaymentState { paid, settled, partiallyPaid, unpaid };

PaymentState paymentState(const Invoice &invoice);
QString title(const Invoice &invoice);
// The corrected note, the text by payment state, and the note that the list hides cancelled cases
// unless the list shows them.
QString message(const Invoice &invoice, bool listShowsCancelled);
// Names the issued corrections of the invoice that are not in the trash.
std::optional<QString> correctedNote(const Invoice &invoice);

QString uncertaintyTitle();
// The next number could not be reserved in the shared counter store: no connection, or (with
// `storageFull`, as the storage-full monitor reports it) its storage is full.
QString uncertaintyMessage(bool storageFull);

} // namespace CancellationPrompt
