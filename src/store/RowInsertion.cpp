// Rows written without objects.
#include "store/RowInsertion.h"

#include "store/ObjectContextPrivate.h"

namespace {

Error insertionError(const QString &reason)
{
    return Error::store(StoreErrorCode::StoreSave, reason);
}

} // namespace

RowInsertion::RowInsertion(ObjectContext &context)
    : m_context(context)
{
}

Result<qint64> RowInsertion::reserveKeys(const EntityDescription &entity, qint64 count)
{
    ObjectContext::Private &d = *m_context.d;
    SqliteConnection *connection = d.db();
    if (!connection)
        return ObjectContextDetail::noStoreError();
    if (!d.inEnclosingTransaction || !connection->inTransaction())
        return insertionError(QStringLiteral("Zeilen ohne Objekte brauchen eine umschließende Transaktion."));
    return d.reserveKeys(*connection, entity, count);
}

Status RowInsertion::insert(const EntityDescription &entity, qint64 key, const std::vector<QVariant> &values)
{
    ObjectContext::Private &d = *m_context.d;
    SqliteConnection *connection = d.db();
    if (!connection)
        return ObjectContextDetail::noStoreError();
    if (!d.inEnclosingTransaction || !connection->inTransaction())
        return insertionError(QStringLiteral("Zeilen ohne Objekte brauchen eine umschließende Transaktion."));
    if (values.size() != size_t(entity.slotCount()))
        return insertionError(QStringLiteral("Werte passen nicht zu %1").arg(entity.name()));
    // The statements are looked up once per entity: their texts would cost more than the row.
    Statements &statements = m_statements[&entity];
    if (!statements.insert) {
        Result<SqliteStatement *> prepared = ObjectContext::Private::insertStatement(*connection, entity);
        if (!prepared)
            return prepared.error();
        statements.insert = *prepared;
        for (const PropertyDescription *slot : entity.slots())
            if (slot->isLazy)
                statements.lazy.append(slot);
    }
    SqliteStatement &row = *statements.insert;
    row.bindInt64(1, key);
    int index = 2;
    for (const PropertyDescription *column : ObjectContextDetail::entitySql(entity).columns) {
        const QVariant &value = values[size_t(column->slot)];
        if (value.isValid())
            row.bind(index, value);
        ++index;
    }
    int rc = row.step();
    row.reset();
    if (rc != SQLITE_DONE)
        return connection->error(rc);
    for (const PropertyDescription *slot : std::as_const(statements.lazy)) {
        if (!values[size_t(slot->slot)].isValid())
            continue;
        if (!statements.large) {
            Result<SqliteStatement *> prepared = ObjectContext::Private::largeValueStatement(*connection, entity);
            if (!prepared)
                return prepared.error();
            statements.large = *prepared;
        }
        statements.large->bindInt64(1, key);
        statements.large->bindText(2, slot->name);
        statements.large->bindBlob(3, values[size_t(slot->slot)].toByteArray());
        rc = statements.large->step();
        statements.large->reset();
        if (rc != SQLITE_DONE)
            return connection->error(rc);
    }
    HistoryChange change;
    change.entityName = entity.name();
    change.primaryKey = key;
    change.type = HistoryChange::Type::Insert;
    m_transaction.changes.append(std::move(change));
    return {};
}

void RowInsertion::noteLinkedTo(const ObjectID &target, const QString &relationship)
{
    m_linked[target].insert(relationship);
}

Status RowInsertion::flush()
{
    if (m_transaction.changes.isEmpty() && m_linked.isEmpty())
        return {};
    ObjectContext::Private &d = *m_context.d;
    SqliteConnection *connection = d.db();
    if (!connection)
        return ObjectContextDetail::noStoreError();
    if (!d.inEnclosingTransaction || !connection->inTransaction())
        return insertionError(QStringLiteral("Zeilen ohne Objekte brauchen eine umschließende Transaktion."));
    for (auto it = m_linked.cbegin(); it != m_linked.cend(); ++it) {
        HistoryChange change;
        change.entityName = it.key().entity()->name();
        change.primaryKey = it.key().primaryKey();
        change.type = HistoryChange::Type::Update;
        change.updatedProperties = QStringList(it->cbegin(), it->cend());
        change.updatedProperties.sort();
        m_transaction.changes.append(std::move(change));
    }
    m_linked.clear();
    m_transaction.timestamp = Date::now();
    m_transaction.author = m_context.m_author;
    m_transaction.contextName = m_context.m_name;
    m_transaction.processToken = m_context.m_store->processToken();
    m_transaction.contextToken = m_context.m_contextToken;
    Status written = ObjectContext::Private::writeHistoryRows(*connection, m_transaction);
    if (!written)
        return written;
    d.noteUncommitted(std::exchange(m_transaction, HistoryTransaction()));
    return {};
}
