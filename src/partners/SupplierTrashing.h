// Moving a supplier to the trash from the supplier list and the supplier detail, refused while any
// expense, one in the trash included, still refers to it; and the refusal's texts.
#pragma once

#include <QString>

class ObjectContext;
class Supplier;

namespace SupplierTrashing {

enum class Outcome {
    trashed,
    // An expense refers to the supplier: nothing changed, the refusal alert is due.
    refused,
    // The supplier was deleted or is no longer in a context: nothing happened.
    gone,
    // The save failed: rolled back to before the action, logged and reported as "Speichern fehlgeschlagen".
    failed,
};

// Refuses, or sets the trash date and then the change date and saves. The trash keeps the supplier
// until it is restored there or purged.
Outcome moveToTrash(Supplier& supplier);

// The supplier is still in a context and not deleted.
bool isLive(const Supplier& supplier);

// The refusal alert: its title and its message naming the supplier (trimmed; empty without a name).
QString blockedTitle();
QString blockedMessage(const Supplier& supplier);

// Days the trash keeps a supplier before the purge deletes it for good.
constexpr int trashRetentionDays = 30;

} // namespace SupplierTrashing
