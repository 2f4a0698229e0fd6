// Keeps date-only attributes at 12:00 of their calendar day.
#include "store/CalendarDays.h"

#include "store/Date.h"
#include "store/ObjectContext.h"

#include <QDateTime>

namespace CalendarDays {

namespace {

// Works on the local calendar day: a value at 23:40 on 5 March becomes 12:00 on 5 March, local
// time. When that moment cannot be formed, the value comes back unchanged.
Date noon(const Date &value)
{
    const QDate day = value.toLocalDateTime().date();
    const QDateTime composed(day, QTime(12, 0), Qt::LocalTime);
    return composed.isValid() ? Date::fromDateTime(composed) : value;
}

bool sameDay(const Date &a, const Date &b)
{
    return a.toLocalDateTime().date() == b.toLocalDateTime().date();
}

bool isDate(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Date>();
}

} // namespace

void normalize(ManagedObject *object, bool isInserted)
{
    const QStringList &attributes = object->entity().dateOnlyAttributes();
    if (attributes.isEmpty())
        return;
    // An inserted object has every date-only attribute checked, an updated one only those with a
    // pending change, so an untouched stored value keeps its time of day.
    const QStringList changed = isInserted ? QStringList() : object->changedKeys();
    for (const QString &key : attributes) {
        if (!isInserted && !changed.contains(key))
            continue;
        const QVariant current = object->value(key);
        if (!isDate(current))
            continue;
        const Date value = current.value<Date>();
        Date target = noon(value);
        if (!isInserted) {
            // A change within the stored day goes back to the stored value, even one not at 12:00:
            // stored 09:00, now 17:00 the same day, gives 09:00.
            const QVariant committed = object->committedValues({key}).value(key);
            if (isDate(committed) && sameDay(committed.value<Date>(), value))
                target = committed.value<Date>();
        }
        if (target != value)
            object->setValue(key, QVariant::fromValue(target));
    }
}

void normalize(ObjectContext &context)
{
    const QVariant optOut = context.userInfo().value(QString::fromLatin1(preservesStoredValues));
    // Only a real bool switches the pass off; a string "true" or a number 1 does not.
    if (optOut.typeId() == QMetaType::Bool && optOut.toBool())
        return;
    for (ManagedObject *object : context.insertedObjects())
        normalize(object, true);
    for (ManagedObject *object : context.updatedObjects())
        normalize(object, false);
}

} // namespace CalendarDays
