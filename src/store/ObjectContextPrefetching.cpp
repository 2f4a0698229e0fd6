// A scratch pad of stored objects on one thread: the members of a to-many relationship, or the
// targets of a to-one relationship, of many owners, read in a few statements.
#include "store/ObjectContext.h"

#include "store/ObjectContextPrivate.h"

#include <algorithm>

using ObjectContextDetail::entitySql;
using ObjectContextDetail::noStoreError;

namespace {

// Owner keys per statement: one statement shape, unused places hold 0 (a key no row has).
constexpr int ownersPerStatement = 500;

} // namespace

Status ObjectContext::prefetchRelationship(const QList<ManagedObject *> &owners, const QString &relationship)
{
    Q_ASSERT(isOnOwnThread());
    // The owners still to read, by the relationship of their entity.
    QHash<const PropertyDescription *, QHash<qint64, ManagedObject *>> wanted;
    // The targets of a to-one relationship that are still faults, by their entity.
    QHash<const EntityDescription *, QList<ManagedObject *>> targets;
    QSet<ManagedObject *> targetsSeen;
    // The relationship looked up once per entity: the owners are nearly always of one.
    const EntityDescription *lastEntity = nullptr;
    const PropertyDescription *property = nullptr;
    for (ManagedObject *owner : owners) {
        if (!owner || owner->m_context != this || !owner->m_primaryKey || !owner->isValid() || owner->isDeleted())
            continue;
        if (&owner->entity() != lastEntity) {
            lastEntity = &owner->entity();
            property = lastEntity->property(relationship);
        }
        if (property && property->isToOne() && property->destination) {
            fireFault(owner);
            ManagedObject *target = d->toOneTarget(owner, *property);
            if (target && !(target->m_flags & ManagedObject::Loaded) && target->m_primaryKey && target->isValid()
                && !targetsSeen.contains(target)) {
                targetsSeen.insert(target);
                targets[&target->entity()].append(target);
            }
            continue;
        }
        if (!property || !property->isToMany() || !property->inverse || !property->inverse->hasColumn()) {
            return Error::store(StoreErrorCode::FetchFailed,
                                QStringLiteral("Keine Zu-viele-Beziehung %1 in %2").arg(relationship, owner->entity().name()));
        }
        if (owner->m_toMany && owner->m_toMany->members[size_t(property->toManyIndex)])
            continue;
        wanted[property].insert(owner->m_primaryKey, owner);
    }
    for (auto group = targets.cbegin(); group != targets.cend(); ++group)
        d->loadRows(*group.key(), group.value());
    if (wanted.isEmpty())
        return {};
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();

    for (auto group = wanted.cbegin(); group != wanted.cend(); ++group) {
        const PropertyDescription &property = *group.key();
        const QHash<qint64, ManagedObject *> &byKey = group.value();
        const EntityDescription &destination = *property.destination;
        const PropertyDescription &inverse = *property.inverse;
        // Unsaved members decide over what the store says: then each owner works out its members
        // itself, from the values read here.
        const bool settleMembers = !d->hasPendingObjectsOf(destination);

        QString marks = QStringLiteral("?");
        for (int i = 1; i < ownersPerStatement; ++i)
            marks += QStringLiteral(",?");
        const QString &columns = entitySql(destination).columnList;
        const QString sql = QStringLiteral("SELECT t0.Z_PK, t0.%1%2 FROM %3 AS t0 WHERE t0.%1 IN (%4)")
                                .arg(PersistentStore::quoted(inverse.name),
                                     columns.isEmpty() ? QString() : QStringLiteral(", ") + columns,
                                     PersistentStore::tableName(destination), marks);
        auto statement = connection->prepare(sql);
        if (!statement)
            return statement.error();

        QHash<ManagedObject *, QList<std::pair<qint64, ManagedObject *>>> members;
        // In ascending order, so that each statement looks its members up along one stretch of the
        // table instead of all over it.
        QList<qint64> keys = byKey.keys();
        std::sort(keys.begin(), keys.end());
        for (qsizetype first = 0; first < keys.size(); first += ownersPerStatement) {
            for (int i = 0; i < ownersPerStatement; ++i) {
                const qsizetype at = first + i;
                statement.value()->bindInt64(i + 1, at < keys.size() ? keys.at(at) : 0);
            }
            int rc;
            while ((rc = statement.value()->step()) == SQLITE_ROW) {
                const qint64 key = statement.value()->columnInt64(0);
                ManagedObject *owner = byKey.value(statement.value()->columnInt64(1));
                ManagedObject *member = d->objectForKey(destination, key);
                if (!(member->m_flags & ManagedObject::Loaded))
                    d->fillRow(member, *statement.value(), 2);
                if (owner && member->isValid() && !member->isDeleted() && d->toOneTarget(member, inverse) == owner)
                    members[owner].append({key, member});
            }
            statement.value()->reset();
            if (rc != SQLITE_DONE)
                return connection->error(rc);
        }
        if (!settleMembers)
            continue;
        for (ManagedObject *owner : byKey) {
            // In the order of the keys, as a read of one owner's members gives them.
            QList<std::pair<qint64, ManagedObject *>> found = members.take(owner);
            std::sort(found.begin(), found.end());
            QList<ManagedObject *> list;
            list.reserve(found.size());
            for (const auto &entry : std::as_const(found))
                list.append(entry.second);
            owner->toManyState().members[size_t(property.toManyIndex)] = std::move(list);
        }
    }
    return {};
}
