// The pass before every save that keeps date-only attributes at 12:00 of their calendar day.
#pragma once

#include <QString>

class ManagedObject;
class ObjectContext;

namespace CalendarDays {

// Context user-info key: true switches the pass off for that context (restoring a backup).
inline constexpr char preservesStoredValues[] = "CalendarDays.preservesStoredValues";

// Runs the pass over the context's pending inserted and updated objects, in the local time zone,
// on the attributes their entities name as date-only.
void normalize(ObjectContext &context);
void normalize(ManagedObject *object, bool isInserted);

} // namespace CalendarDays
