// Moving a supplier to the trash.
#include "partners/SupplierTrashing.h"

#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/TextTrimming.h"

namespace SupplierTrashing {

// Guards the step of dating a supplier as trashed. moveToTrash() sorts out suppliers with expenses
// and those no longer live before it touches anything, then makes its changes through
// changeAndSave() and maps the result to an outcome; the two text functions only word the refusal.
bool isLive(const Supplier& supplier)
{
    return !supplier.isDeleted() && supplier.isValid() && supplier.managedObjectContext();
}

Outcome moveToTrash(Supplier& supplier)
{
    // Only a live supplier is asked for its expenses; one that is not falls through to gone.
    if (isLive(supplier) && supplier.hasLiveExpenses())
        return Outcome::refused;
    if (!isLive(supplier))
        return Outcome::gone;
    ObjectContext& context = *supplier.managedObjectContext();
    const bool saved = changeAndSave(
        context,
        [&supplier] {
            supplier.setTrashedAt(Date::now());
            supplier.setUpdatedAt(Date::now());
        },
        QStringLiteral("Aktion"));
    return saved ? Outcome::trashed : Outcome::failed;
}

QString blockedTitle()
{
    return LocalizedStrings::text(QStringLiteral("Lieferant kann nicht gelöscht werden"));
}

QString blockedMessage(const Supplier& supplier)
{
    return LocalizedStrings::format(
        QStringLiteral("supplier.delete.blocked %@"), {TextTrimming::trimmed(supplier.name())});
}

} // namespace SupplierTrashing
