// The attributes compared on save.
#include "store/ComparedOnSave.h"

#include <QHash>
#include <QMutex>

namespace {

QMutex s_mutex;

// Hands out the table itself, so a caller holds s_mutex for as long as it uses the reference.
QHash<QString, QStringList> &declared()
{
    static QHash<QString, QStringList> attributes;
    return attributes;
}

} // namespace

namespace ComparedOnSave {

void declare(const QString &entityName, const QStringList &attributes)
{
    const QMutexLocker locker(&s_mutex);
    // Creates the entry on the first declaration; later ones for the same entity add to it, with
    // duplicates skipped. An empty list leaves an entity with nothing compared.
    QStringList &list = declared()[entityName];
    for (const QString &attribute : attributes) {
        if (!list.contains(attribute))
            list.append(attribute);
    }
}

bool isCompared(const QString &entityName, const QString &attribute)
{
    const QMutexLocker locker(&s_mutex);
    const auto it = declared().constFind(entityName);
    return it != declared().cend() && it->contains(attribute);
}

} // namespace ComparedOnSave
