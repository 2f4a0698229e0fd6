// A scratch pad of stored objects on one thread: its fetches, counts, dictionaries and read
// transactions.
#include "store/ObjectContext.h"

#include "store/FetchCompiler.h"
#include "store/ObjectContextPrivate.h"

#include <QSemaphore>

#include <algorithm>
#include <limits>
#include <optional>

using ObjectContextDetail::entitySql;
using ObjectContextDetail::noStoreError;

// ---- Fetching -----------------------------------------------------------------------------------

namespace {

struct FetchPlan
{
    QString sql;
    QVariantList bindings;
};

// The relationships that the request's condition and order read through: to-one relationships
// of key paths ("client.city") and to-many relationships of ANY conditions.
void collectRelationships(const Predicate &predicate, const EntityDescription &entity,
                          QList<const PropertyDescription *> &relationships)
{
    switch (predicate.op()) {
    case Predicate::Operator::True:
    case Predicate::Operator::False: return;
    case Predicate::Operator::And:
    case Predicate::Operator::Or:
    case Predicate::Operator::Not:
        for (const Predicate &operand : predicate.operands())
            collectRelationships(operand, entity, relationships);
        return;
    case Predicate::Operator::Any:
        if (const PropertyDescription *property = entity.property(predicate.keyPath());
            property && property->isToMany() && !relationships.contains(property))
            relationships.append(property);
        return;
    default: break;
    }
    auto path = FetchCompiler::resolve(entity, predicate.keyPath());
    if (path && path.value().second && !relationships.contains(path.value().first))
        relationships.append(path.value().first);
}

QList<const PropertyDescription *> relationshipsRead(const FetchRequest &request)
{
    QList<const PropertyDescription *> relationships;
    collectRelationships(request.predicate, request.entity(), relationships);
    for (const SortDescriptor &sort : request.sortDescriptors) {
        auto path = FetchCompiler::resolve(request.entity(), sort.keyPath);
        if (path && path.value().second && !relationships.contains(path.value().first))
            relationships.append(path.value().first);
    }
    return relationships;
}

// Without `ordered` the rows come in the order SQLite finds them: a count never needs more, and
// sorting first would make a limited count read every matching row. The rows of the view's
// left-out keys are not among them.
Result<FetchPlan> planFetch(const FetchRequest &request, const QString &selectList, bool applyLimits, bool ordered = true,
                            const QString &leftOutKeys = QString())
{
    const EntityDescription &entity = request.entity();
    FetchPlan plan;
    int aliasCounter = 1;
    auto where = FetchCompiler::condition(request.predicate, entity, QStringLiteral("t0"), plan.bindings, aliasCounter);
    if (!where)
        return where.error();
    auto order = FetchCompiler::orderBy(request.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
    if (!order)
        return order.error();
    QStringList conditions;
    if (!request.predicate.isTrue())
        conditions.append(QStringLiteral("(%1)").arg(where.value()));
    if (!leftOutKeys.isEmpty()) {
        // One bound value whatever the number of keys: a list of places would be prepared anew for
        // every number of changed objects.
        conditions.append(QStringLiteral("t0.Z_PK NOT IN (SELECT value FROM json_each(?))"));
        plan.bindings.append(leftOutKeys);
    }
    plan.sql = QStringLiteral("SELECT %1 FROM %2 AS t0").arg(selectList, PersistentStore::tableName(entity));
    if (!conditions.isEmpty())
        plan.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (ordered)
        plan.sql += QStringLiteral(" ORDER BY ") + order.value();
    if (applyLimits && (request.fetchLimit > 0 || request.fetchOffset > 0)) {
        plan.sql += QStringLiteral(" LIMIT %1 OFFSET %2")
                        .arg(request.fetchLimit > 0 ? request.fetchLimit : -1)
                        .arg(std::max(0, request.fetchOffset));
    }
    return plan;
}

// The plan's statement from the connection's cache, with the plan's values bound.
Result<SqliteStatement *> prepared(SqliteConnection &connection, const FetchPlan &plan)
{
    auto statement = connection.prepare(plan.sql);
    if (!statement)
        return statement.error();
    for (int i = 0; i < plan.bindings.size(); ++i)
        statement.value()->bind(i + 1, plan.bindings.at(i));
    return statement.value();
}

} // namespace

QString ObjectContext::Private::PendingView::leftOutKeys() const
{
    if (leftOut.isEmpty())
        return {};
    QString keys = QStringLiteral("[");
    for (const qint64 key : leftOut) {
        keys += QString::number(key);
        keys += QLatin1Char(',');
    }
    keys.back() = QLatin1Char(']');
    return keys;
}

ObjectContext::Private::PendingView ObjectContext::Private::pendingView(const FetchRequest &request)
{
    PendingView view;
    if (!request.includesPendingChanges)
        return view;
    const EntityDescription &entity = request.entity();
    QList<const PropertyDescription *> related;
    for (const PropertyDescription *relationship : relationshipsRead(request)) {
        if (hasPendingObjectsOf(*relationship->destination))
            related.append(relationship);
    }
    if (related.isEmpty() && !hasPendingObjectsOf(entity))
        return view;
    // The stored objects judged here, in the order of their keys: changed here, or related to
    // objects changed here.
    std::vector<std::pair<qint64, ManagedObject *>> judged;
    for (ManagedObject *object : std::as_const(updated)) {
        if (&object->entity() == &entity)
            judged.emplace_back(object->m_primaryKey, object);
    }
    for (ManagedObject *object : relatedCandidates(related)) {
        if (&object->entity() == &entity && !object->isInserted() && !object->isDeleted() && !updated.contains(object))
            judged.emplace_back(object->m_primaryKey, object);
    }
    std::sort(judged.begin(), judged.end());
    for (const auto &[key, object] : judged) {
        view.leftOut.append(key);
        if (object->isValid() && FetchCompiler::evaluate(request.predicate, object))
            view.matching.append(object);
    }
    for (ManagedObject *object : std::as_const(deleted)) {
        if (&object->entity() == &entity && !object->objectID().isTemporary())
            view.leftOut.append(object->m_primaryKey);
    }
    for (ManagedObject *object : insertedInOrder()) {
        if (&object->entity() == &entity && FetchCompiler::evaluate(request.predicate, object))
            view.matching.append(object);
    }
    return view;
}

int ObjectContext::Private::readRows(SqliteStatement &statement, const EntityDescription &entity, bool prefetch,
                                     QList<ManagedObject *> &result)
{
    // Gathered in a plain array and handed over as a list once: appending to a list row by row
    // costs more than the rest of making a fault.
    std::vector<ManagedObject *> rows;
    const ObjectContextDetail::EntitySql &columns = entitySql(entity);
    // Faults join one batch as they are made, while each object is still in the processor's
    // cache: a second pass over tens of thousands of objects would fetch each one again.
    const std::shared_ptr<FaultBatch> batch = prefetch ? nullptr : std::make_shared<FaultBatch>();
    int rc;
    if (prefetch) {
        while ((rc = statement.step()) == SQLITE_ROW) {
            ManagedObject *object = objectForKey(entity, statement.columnInt64(0));
            if (!(object->m_flags & ManagedObject::Loaded))
                fillRow(object, statement, 1, columns);
            rows.push_back(object);
        }
    } else {
        // The keys first: the identity map then takes at least the new ones without growing on
        // the way, which would move every entry again and again.
        std::vector<qint64> keys;
        while ((rc = statement.step()) == SQLITE_ROW)
            keys.push_back(statement.columnInt64(0));
        registry.reserve(qsizetype(keys.size()) - registry.size());
        rows.reserve(keys.size());
        for (const qint64 key : keys) {
            ManagedObject *object = objectForKey(entity, key);
            if (!(object->m_flags & ManagedObject::Loaded)) {
                object->m_faultBatch = batch;
                object->m_faultBatchIndex = int(rows.size());
            }
            rows.push_back(object);
        }
    }
    statement.reset();
    result = QList<ManagedObject *>(rows.cbegin(), rows.cend());
    if (!batch)
        return rc;
    if (rc == SQLITE_DONE && result.size() > 1) {
        batch->objects = result;
        return rc;
    }
    // A lone fault is read alone; after a failed step no batch is left behind.
    for (ManagedObject *object : std::as_const(result)) {
        if (object->m_faultBatch == batch) {
            object->m_faultBatch.reset();
            object->m_faultBatchIndex = -1;
        }
    }
    return rc;
}

QSet<ManagedObject *> ObjectContext::Private::relatedCandidates(const QList<const PropertyDescription *> &relationships)
{
    QSet<ManagedObject *> candidates;
    if (relationships.isEmpty())
        return candidates;
    const QList<ManagedObject *> changedRelated = updated.values() + deleted.values() + inserted.keys();
    for (const PropertyDescription *relationship : relationships) {
        if (!relationship->inverse)
            continue;
        const PropertyDescription &inverse = *relationship->inverse;
        for (ManagedObject *related : changedRelated) {
            if (!related->entity().isKindOf(*relationship->destination))
                continue;
            if (inverse.isToMany()) {
                if (!related->isDeleted() && related->isValid())
                    for (ManagedObject *member : q->toManyMembers(related, inverse))
                        candidates.insert(member);
                continue;
            }
            if (ManagedObject *owner = related->isValid() ? toOneTarget(related, inverse) : nullptr)
                candidates.insert(owner);
            if (!related->isInserted() && related->isValid())
                if (ManagedObject *owner = related->committedValue(inverse).value<ManagedObject *>())
                    candidates.insert(owner);
        }
    }
    return candidates;
}

void ObjectContext::Private::mergePending(const FetchRequest &request, const PendingView &view,
                                          QList<ManagedObject *> &result)
{
    // Found gone meanwhile: deleted by another context or process.
    result.removeIf([](const ManagedObject *object) { return object->isDeleted() || !object->isValid(); });
    // Where the request's order ties, the objects come as the store will give them once saved: by
    // their keys, and the inserted ones, given theirs in the order of insertion, after every stored one.
    QHash<const ManagedObject *, qint64> insertedRank;
    for (const ManagedObject *object : view.matching) {
        if (object->isInserted())
            insertedRank.insert(object, insertedRank.size());
    }
    const auto savedKey = [&insertedRank](const ManagedObject *object) {
        const auto rank = insertedRank.constFind(object);
        return rank == insertedRank.cend() ? std::pair<int, qint64>(0, object->m_primaryKey) : std::pair<int, qint64>(1, *rank);
    };
    const bool descending = !request.sortDescriptors.isEmpty() && !request.sortDescriptors.last().ascending;
    result += view.matching;
    std::stable_sort(result.begin(), result.end(), [&](ManagedObject *a, ManagedObject *b) {
        if (const int order = FetchCompiler::compare(a, b, request.sortDescriptors); order != 0)
            return order < 0;
        return descending ? savedKey(b) < savedKey(a) : savedKey(a) < savedKey(b);
    });
    const qsizetype offset = std::min<qsizetype>(std::max(0, request.fetchOffset), result.size());
    if (offset > 0)
        result.remove(0, offset);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
}

Result<QList<ManagedObject *>> ObjectContext::fetch(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    processPendingChanges();
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const EntityDescription &entity = request.entity();
    const Private::PendingView pending = d->pendingView(request);
    const bool prefetch = !request.returnsObjectsAsFaults;
    QString selectList = QStringLiteral("t0.Z_PK");
    if (prefetch && !entitySql(entity).columnList.isEmpty())
        selectList += QStringLiteral(", ") + entitySql(entity).columnList;
    // With objects judged here, the store leaves their rows out: of the rest, the first of the
    // merge are among the store's first, as many as the offset and the limit take together.
    FetchRequest stored = request;
    if (!pending.isEmpty() && request.fetchLimit > 0) {
        stored.fetchOffset = 0;
        stored.fetchLimit = int(std::min<qint64>(std::numeric_limits<int>::max(),
                                                 qint64(std::max(0, request.fetchOffset)) + request.fetchLimit));
    }
    auto plan = planFetch(stored, selectList, pending.isEmpty() || request.fetchLimit > 0, true, pending.leftOutKeys());
    if (!plan)
        return plan.error();
    auto statement = prepared(*connection, plan.value());
    if (!statement)
        return statement.error();
    QList<ManagedObject *> result;
    if (const int rc = d->readRows(*statement.value(), entity, prefetch, result); rc != SQLITE_DONE)
        return connection->error(rc);
    if (!pending.isEmpty())
        Private::mergePending(request, pending, result);
    return result;
}

Result<int> ObjectContext::count(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    processPendingChanges();
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    // The store counts the rows it holds less those judged here, which count as they match now: a
    // count in the store rather than an object for every row.
    const Private::PendingView pending = d->pendingView(request);
    FetchRequest unordered = request;
    unordered.sortDescriptors.clear();
    // With objects judged here the limits apply to the whole count.
    auto plan = planFetch(unordered, QStringLiteral("t0.Z_PK"), pending.isEmpty(), false, pending.leftOutKeys());
    if (!plan)
        return plan.error();
    // From the connection's cache of statements: a count repeated for every number of a long
    // numbering run would otherwise be prepared anew each time.
    plan.value().sql = QStringLiteral("SELECT count(*) FROM (%1)").arg(plan.value().sql);
    auto statement = prepared(*connection, plan.value());
    if (!statement)
        return statement.error();
    const int rc = statement.value()->step();
    const qint64 stored = rc == SQLITE_ROW ? statement.value()->columnInt64(0) : 0;
    statement.value()->reset();
    if (rc != SQLITE_ROW)
        return connection->error(rc);
    if (pending.isEmpty())
        return int(stored);
    qint64 total = stored + pending.matching.size();
    total = std::max<qint64>(0, total - std::max(0, request.fetchOffset));
    if (request.fetchLimit > 0)
        total = std::min<qint64>(total, request.fetchLimit);
    return int(total);
}

Result<QList<ObjectID>> ObjectContext::fetchObjectIDs(const FetchRequest &request)
{
    auto objects = fetch(request);
    if (!objects)
        return objects.error();
    QList<ObjectID> ids;
    ids.reserve(objects.value().size());
    for (ManagedObject *object : objects.value())
        ids.append(object->objectID());
    return ids;
}

Result<QList<QVariantMap>> ObjectContext::fetchDictionaries(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const EntityDescription &entity = request.entity();
    int aliasCounter = 1;
    QVariantList bindings;
    struct Column
    {
        FetchExpression expression;
        const PropertyDescription *property = nullptr;
    };
    QList<Column> columns;
    QStringList selectParts;
    QList<FetchExpression> expressions = request.propertiesToFetch;
    if (expressions.isEmpty()) {
        for (const PropertyDescription *slot : entity.slots())
            expressions.append(FetchExpression::property(slot->name));
    }
    for (const FetchExpression &expression : std::as_const(expressions)) {
        Column column{expression, nullptr};
        QString sql = QStringLiteral("count(*)");
        if (!expression.keyPath.isEmpty()) {
            auto resolved = FetchCompiler::resolve(entity, expression.keyPath);
            if (!resolved || resolved.value().last()->isToMany())
                return Error::store(StoreErrorCode::FetchFailed,
                                    QStringLiteral("Unbekannter Schlüsselpfad %1").arg(expression.keyPath));
            column.property = resolved.value().last();
            FetchRequest probe(entity);
            probe.sortDescriptors = {SortDescriptor{expression.keyPath, true, SortDescriptor::Comparison::Binary}};
            auto order = FetchCompiler::orderBy(probe.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
            if (!order)
                return order.error();
            const QString path = order.value().section(QStringLiteral(" ASC"), 0, 0);
            switch (expression.function) {
            case FetchExpression::Function::Value: sql = path; break;
            case FetchExpression::Function::Sum: sql = QStringLiteral("total(%1)").arg(path); break;
            case FetchExpression::Function::Count: sql = QStringLiteral("count(%1)").arg(path); break;
            case FetchExpression::Function::Min: sql = QStringLiteral("min(%1)").arg(path); break;
            case FetchExpression::Function::Max: sql = QStringLiteral("max(%1)").arg(path); break;
            case FetchExpression::Function::Average: sql = QStringLiteral("avg(%1)").arg(path); break;
            }
        }
        selectParts.append(sql);
        columns.append(column);
    }
    auto where = FetchCompiler::condition(request.predicate, entity, QStringLiteral("t0"), bindings, aliasCounter);
    if (!where)
        return where.error();
    QString sql = QStringLiteral("SELECT %1 FROM %2 AS t0").arg(selectParts.join(QStringLiteral(", ")),
                                                                PersistentStore::tableName(entity));
    if (!request.predicate.isTrue())
        sql += QStringLiteral(" WHERE ") + where.value();
    if (!request.propertiesToGroupBy.isEmpty()) {
        QStringList groups;
        for (const QString &key : request.propertiesToGroupBy) {
            if (!entity.property(key) || entity.property(key)->isToMany())
                return Error::store(StoreErrorCode::FetchFailed, QStringLiteral("Unbekannter Schlüsselpfad %1").arg(key));
            groups.append(QStringLiteral("t0.") + PersistentStore::quoted(key));
        }
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    }
    if (!request.sortDescriptors.isEmpty()) {
        auto order = FetchCompiler::orderBy(request.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
        if (!order)
            return order.error();
        // Rows of plain values keep the row key as the last key, in the direction it has in object
        // fetches, so that both give ties in one order; the row key is no column of a grouped or
        // aggregated result.
        QString orderText = order.value();
        const bool plainValues = request.propertiesToGroupBy.isEmpty()
            && std::all_of(columns.cbegin(), columns.cend(), [](const Column &column) {
                   return column.expression.function == FetchExpression::Function::Value;
               });
        if (!plainValues)
            orderText.truncate(orderText.lastIndexOf(QStringLiteral(", t0.Z_PK ")));
        sql += QStringLiteral(" ORDER BY ") + orderText;
    }
    if (request.fetchLimit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(request.fetchLimit);

    auto statement = connection->prepareUncached(sql);
    if (!statement)
        return statement.error();
    for (int i = 0; i < bindings.size(); ++i)
        statement.value()->bind(i + 1, bindings.at(i));
    QList<QVariantMap> rows;
    int rc;
    while ((rc = statement.value()->step()) == SQLITE_ROW) {
        QVariantMap row;
        for (int i = 0; i < columns.size(); ++i) {
            const Column &column = columns.at(i);
            QVariant value;
            if (statement.value()->isNull(i)) {
                value = QVariant();
            } else if (column.expression.function == FetchExpression::Function::Count) {
                value = int(statement.value()->columnInt64(i));
            } else if (column.expression.function == FetchExpression::Function::Sum
                       || column.expression.function == FetchExpression::Function::Average) {
                value = statement.value()->columnDouble(i);
            } else if (column.property && column.property->isToOne()) {
                value = QVariant::fromValue(ObjectID::permanent(*column.property->destination, statement.value()->columnInt64(i)));
            } else if (column.property) {
                value = statement.value()->columnValue(i, column.property->type);
            }
            row.insert(column.expression.name, value);
        }
        rows.append(row);
    }
    if (rc != SQLITE_DONE)
        return connection->error(rc);
    return rows;
}

Status ObjectContext::fetchValues(const FetchRequest &request, const std::function<void(const QVariantList &)> &row)
{
    return fetchValueRows(request, false, [&row](qint64, const QVariantList &values) { row(values); });
}

Status ObjectContext::fetchStoredValues(const FetchRequest &request,
                                        const std::function<void(const ObjectID &, const QVariantList &)> &row)
{
    const EntityDescription &entity = request.entity();
    return fetchValueRows(request, true, [&row, &entity](qint64 key, const QVariantList &values) {
        row(ObjectID::permanent(entity, key), values);
    });
}

Status ObjectContext::fetchValueRows(const FetchRequest &request, bool withKeys,
                                     const std::function<void(qint64, const QVariantList &)> &row)
{
    Q_ASSERT(isOnOwnThread());
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const EntityDescription &entity = request.entity();
    QList<const PropertyDescription *> properties;
    QStringList columns;
    // The plan's aliases start after those the columns take.
    int aliasCounter = 1000;
    for (const FetchExpression &expression : request.propertiesToFetch) {
        auto resolved = FetchCompiler::resolve(entity, expression.keyPath);
        if (expression.function != FetchExpression::Function::Value || !resolved || resolved.value().last()->isToMany())
            return Error::store(StoreErrorCode::FetchFailed,
                                QStringLiteral("Unbekannter Schlüsselpfad %1").arg(expression.keyPath));
        auto column = FetchCompiler::orderBy({SortDescriptor{expression.keyPath}}, entity, QStringLiteral("t0"), aliasCounter);
        if (!column)
            return column.error();
        properties.append(resolved.value().last());
        columns.append(column.value().section(QStringLiteral(" ASC"), 0, 0));
    }
    if (columns.isEmpty())
        return Error::store(StoreErrorCode::FetchFailed, QStringLiteral("Keine Spalten"));
    // The key leads the columns, so that the properties keep their positions.
    if (withKeys)
        columns.prepend(QStringLiteral("t0.Z_PK"));
    // Rows without an order asked for come as the store finds them: an order of keys would have it
    // go through every row rather than use the index of the condition.
    auto plan = planFetch(request, columns.join(QStringLiteral(", ")), true, !request.sortDescriptors.isEmpty());
    if (!plan)
        return plan.error();
    // A statement of its own: `row` may read from the store meanwhile.
    auto statement = connection->prepareUncached(plan.value().sql);
    if (!statement)
        return statement.error();
    SqliteStatement &rows = *statement.value();
    for (int i = 0; i < plan.value().bindings.size(); ++i)
        rows.bind(i + 1, plan.value().bindings.at(i));
    QVariantList values(properties.size());
    const int first = withKeys ? 1 : 0;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        for (int i = 0; i < properties.size(); ++i) {
            const PropertyDescription &property = *properties.at(i);
            const int column = first + i;
            if (rows.isNull(column))
                values[i] = QVariant();
            else if (property.isToOne())
                values[i] = QVariant::fromValue(ObjectID::permanent(*property.destination, rows.columnInt64(column)));
            else
                values[i] = rows.columnValue(column, property.type);
        }
        row(withKeys ? rows.columnInt64(0) : 0, values);
    }
    if (rc != SQLITE_DONE)
        return connection->error(rc);
    return {};
}

Status ObjectContext::beginReadTransaction()
{
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    if (d->inReadTransaction)
        return {};
    Status begun = connection->begin(false);
    if (!begun)
        return begun;
    // The snapshot starts with the first read.
    auto probe = connection->queryValue(QStringLiteral("SELECT count(*) FROM Z_METADATA"));
    if (!probe) {
        connection->rollback();
        return probe.error();
    }
    d->inReadTransaction = true;
    return {};
}

void ObjectContext::endReadTransaction()
{
    if (!d->inReadTransaction)
        return;
    d->inReadTransaction = false;
    d->connection->rollback();
}

Result<QList<HistoryTransaction>> ObjectContext::fetchHistory(const std::optional<HistoryToken> &after,
                                                              std::optional<qsizetype> most)
{
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    // A token of another store (the file was replaced) counts as no token.
    std::optional<qint64> position;
    if (after && after->store() == m_store->identifier())
        position = after->transaction();
    return m_store->fetchHistory(*connection, position, most);
}

Result<HistoryToken> ObjectContext::newestHistoryToken()
{
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const Result<qint64> newest = PersistentStore::newestTransaction(*connection);
    if (!newest)
        return newest.error();
    return HistoryToken(m_store->identifier(), newest.value());
}
