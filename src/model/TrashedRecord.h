// Takes a record that the user has just moved to the trash back out of it, as the trash's own restore
// does: its trash date goes, its change date is now, and the save is rolled back, logged and shown
// when it fails. What "Rückgängig" after a deletion runs.
#pragma once

#include "store/ChangeSnapshot.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <optional>

namespace TrashedRecord {

template <typename Record> bool takeBack(Record& record, const Date& now)
{
    ObjectContext* context = record.managedObjectContext();
    // Gone for good meanwhile, or taken back already (from the trash, in another window).
    if (!context || record.isDeleted() || !record.trashedAt())
        return false;
    const ChangeSnapshot snapshot = context->changeSnapshot();
    record.setTrashedAt(std::nullopt);
    record.setUpdatedAt(now);
    return saveOrRollBack(*context, snapshot, QStringLiteral("Aktion"));
}

// The same for the record of that object ID in the context, when it is still there.
template <typename Record> bool takeBack(ObjectContext& context, const ObjectID& id, const Date& now)
{
    const Result<ManagedObject*> found = context.existingObject(id);
    Record* record = found ? ManagedObject::as<Record>(found.value()) : nullptr;
    return record && takeBack(*record, now);
}

} // namespace TrashedRecord
