// Attributes whose change a save writes only over the value the saving context read: when another
// context or process stored a different value meanwhile, the save fails as a conflict and writes
// nothing. For values that guard work done once (the next date of a recurring schedule).
#pragma once

#include <QString>
#include <QStringList>

namespace ComparedOnSave {

// Declared by the object model before its first save; safe from any thread.
void declare(const QString &entityName, const QStringList &attributes);
bool isCompared(const QString &entityName, const QString &attribute);

} // namespace ComparedOnSave
