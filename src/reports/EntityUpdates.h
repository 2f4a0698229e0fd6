// Whether a change of the view context updated objects a screen shows although its fetch keeps the
// same objects: a payment booked, an amount or date edited, a record refreshed from another window.
#pragma once

class EntityDescription;
struct ObjectChanges;

namespace EntityUpdates {

// Updated or refreshed objects of the entity or of one of its sub-entities; inserted and deleted
// objects are not looked at.
bool updatesEntity(const EntityDescription& entity, const ObjectChanges& changes);

} // namespace EntityUpdates
