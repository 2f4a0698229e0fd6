// The pass before every save that keeps date-only attributes at 12:00 of their calendar day.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class ManagedObject;
class ObjectContext;

namespace CalendarDays {

// Context user-info key: true switches the pass off for that context (restoring a backup).
inline constexpr char preservesStoredValues[] = "CalendarDays.preservesStoredValues";

// Entity name → its date-only attributes, in order.
const QHash<QString, QStringList> &attributesByEntity();

// Runs the pass over the context's pending inserted and updated objects, in the local time zone.
void normalize(ObjectContext &context);
void normalize(ManagedObject *object, bool isInserted);

} // namespace CalendarDays
