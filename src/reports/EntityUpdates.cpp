// Whether a change updated objects of an entity.
#include "reports/EntityUpdates.h"

#include "store/ObjectContext.h"

#include <algorithm>

namespace EntityUpdates {

// Looks through the updated objects, then the refreshed ones, and stops at the first whose entity
// is the given one or descends from it. Null entries are passed over, and two empty lists give
// false.
bool updatesEntity(const EntityDescription& entity, const ObjectChanges& changes)
{
    auto holds = [&entity](const QList<ManagedObject*>& objects) {
        return std::any_of(objects.cbegin(), objects.cend(),
            [&entity](const ManagedObject* object) { return object && object->entity().isKindOf(entity); });
    };
    return holds(changes.updated) || holds(changes.refreshed);
}

} // namespace EntityUpdates
