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

Result<SqliteConnection *> RowInsertion::connection()
{
    ObjectContext::Private &d = *m_context.d;
    SqliteConnection *connection = d.db();
    if (!connection)
        return ObjectContextDetail::noStoreError();
    // Both must hold: the context's flag and an open transaction on the connection itself.
    // reserveKeys(), insert(), flush() and finish() get their connection here, so a row is refused
    // before a statement runs outside a transaction.
    if (!d.inEnclosingTransaction || !connection->inTransaction())
        return insertionError(QStringLiteral("Zeilen ohne Objekte brauchen eine umschließende Transaktion."));
    return connection;
}

Result<qint64> RowInsertion::reserveKeys(const EntityDescription &entity, qint64 count)
{
    Result<SqliteConnection *> connection = this->connection();
    if (!connection)
        return connection.error();
    return m_context.d->reserveKeys(**connection, entity, count);
}

Status RowInsertion::insert(const EntityDescription &entity, qint64 key, const std::vector<QVariant> &values)
{
    Result<SqliteConnection *> opened = this->connection();
    if (!opened)
        return opened.error();
    SqliteConnection *connection = *opened;
    // Checked before binding, because the loops below index `values` by slot.
    if (values.size() != size_t(entity.slotCount()))
        return insertionError(QStringLiteral("Werte passen nicht zu %1").arg(entity.name()));
    Result<Statements *> found = statementsOf(*connection, entity);
    if (!found)
        return found.error();
    // Refers into m_statements, which stays unchanged until this method returns.
    Statements &statements = **found;
    SqliteStatement &row = *statements.insert;
    row.bindInt64(1, key);
    // Parameter 1 is the key, so the columns begin at 2.
    int index = 2;
    for (const PropertyDescription *column : std::as_const(statements.columns)) {
        const QVariant &value = values[size_t(column->slot)];
        if (value.isValid())
            row.bind(index, value);
        // Counts on for an absent value too, or later columns would move to the wrong parameter.
        // With three columns and no value for the second, parameters 2 and 4 are bound and 3 is
        // passed over.
        ++index;
    }
    if (Status written = ObjectContext::Private::run(*connection, row); !written)
        return written;
    for (const PropertyDescription *slot : std::as_const(statements.lazy)) {
        if (!values[size_t(slot->slot)].isValid())
            continue;
        // Prepared at the first large value of the entity and then kept, so an entity whose rows
        // carry none never asks for it.
        if (!statements.large) {
            Result<SqliteStatement *> prepared = ObjectContext::Private::largeValueStatement(*connection, entity);
            if (!prepared)
                return prepared.error();
            statements.large = *prepared;
        }
        statements.large->bindInt64(1, key);
        statements.large->bindText(2, slot->name);
        statements.large->bindBlob(3, values[size_t(slot->slot)].toByteArray());
        if (Status written = ObjectContext::Private::run(*connection, *statements.large); !written)
            return written;
    }
    // Reached only after the row and its large values were written. Keys 10, 11 and 12 of one
    // entity grow into the run {10, 3}; key 20 next, or a row of another entity in between, starts
    // a new run. Entities are compared by address.
    if (!m_runs.isEmpty() && m_runs.back().entity == &entity && m_runs.back().firstKey + m_runs.back().count == key)
        ++m_runs.back().count;
    else
        m_runs.append({ &entity, key, 1 });
    ++m_pendingRows;
    return {};
}

Status RowInsertion::writeInsertRun(SqliteConnection &connection, qint64 transaction, const InsertRun &run)
{
    // The recursive query counts the keys up, so one statement writes a history row per key. Its
    // WHERE tests the key before the step: from 10 to 12 it yields 10, 11 and 12, and a run of one
    // row yields just its first key.
    auto rows = connection.prepare(QStringLiteral(
        "WITH RECURSIVE runKeys(objectKey) AS (SELECT ?3 UNION ALL SELECT objectKey + 1 FROM runKeys WHERE objectKey < ?4) "
        "INSERT INTO Z_HISTORY_CHANGE (tx, entity, objectKey, changeType, updatedProperties, tombstone) "
        "SELECT ?1, ?2, objectKey, ?5, NULL, NULL FROM runKeys"));
    if (!rows)
        return rows.error();
    SqliteStatement &statement = **rows;
    statement.bindInt64(1, transaction);
    statement.bindText(2, run.entity->name());
    statement.bindInt64(3, run.firstKey);
    // The last key is inclusive: first key 10 and count 3 give 12.
    statement.bindInt64(4, run.firstKey + run.count - 1);
    statement.bindInt64(5, int(HistoryChange::Type::Insert));
    return ObjectContext::Private::run(connection, statement);
}

Result<RowInsertion::Statements *> RowInsertion::statementsOf(SqliteConnection &connection, const EntityDescription &entity)
{
    // The statements are looked up once per entity: their texts would cost more than the row.
    const auto known = m_statements.find(&entity);
    if (known != m_statements.end())
        return &*known;
    const QString table = PersistentStore::tableName(entity);
    // The inner LIMIT 1 lets the count stop at the first row instead of scanning a large table.
    auto occupied = connection.queryValue(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT 1)").arg(table));
    if (!occupied)
        return occupied.error();
    // Decided once per entity, since later calls return the known statements above. A table with
    // rows keeps its indexes.
    if (occupied->toLongLong() == 0) {
        // Rows without SQL text are the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints; those cannot be dropped and have no statement to make them again.
        auto indexes = connection.prepareUncached(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"));
        if (!indexes)
            return indexes.error();
        (*indexes)->bindText(1, entity.name());
        QStringList names;
        while ((*indexes)->step() == SQLITE_ROW) {
            names.append((*indexes)->columnText(0));
            // Kept across entities until finish() runs these texts.
            m_droppedIndexes.append((*indexes)->columnText(1));
        }
        (*indexes)->reset();
        // The names were collected and the query reset first, because SQLite refuses to drop an
        // index while a SELECT on the connection is still running.
        for (const QString &name : std::as_const(names))
            if (Status dropped = connection.exec(QStringLiteral("DROP INDEX %1").arg(PersistentStore::quoted(name))); !dropped)
                return dropped.error();
    }
    Result<SqliteStatement *> prepared = ObjectContext::Private::insertStatement(connection, entity);
    if (!prepared)
        return prepared.error();
    Statements statements;
    statements.insert = *prepared;
    statements.columns = ObjectContextDetail::entitySql(entity).columns;
    for (const PropertyDescription *slot : entity.slots())
        if (slot->isLazy)
            statements.lazy.append(slot);
    // The pointer leads into the hash, and adding another entity can move its entries. Use it
    // within one insert() and look it up again for the next row.
    return &*m_statements.insert(&entity, statements);
}

void RowInsertion::noteLinkedTo(const ObjectID &target, const QString &relationship)
{
    // A set, so a thousand new rows linking to one target through the same relationship leave one
    // change with that name once.
    m_linked[target].insert(relationship);
}

Status RowInsertion::flush()
{
    // With nothing to record, this succeeds before the transaction is even checked.
    if (m_runs.isEmpty() && m_linked.isEmpty())
        return {};
    Result<SqliteConnection *> connection = this->connection();
    if (!connection)
        return connection.error();
    // The inserted rows first, then the rows of the store before that they link to.
    HistoryTransaction transaction;
    for (auto it = m_linked.cbegin(); it != m_linked.cend(); ++it) {
        HistoryChange change;
        change.entityName = it.key().entity()->name();
        change.primaryKey = it.key().primaryKey();
        change.type = HistoryChange::Type::Update;
        change.updatedProperties = QStringList(it->cbegin(), it->cend());
        // The set has no fixed order; sorting makes the recorded list the same for the same names.
        change.updatedProperties.sort();
        transaction.changes.append(std::move(change));
    }
    m_context.d->stampHistory(transaction);
    // The header comes before the changes, which refer to it through transaction.number.
    if (Status written = ObjectContext::Private::writeHistoryHeader(**connection, transaction); !written)
        return written;
    // Inserted rows go into the history table by SQL and not through transaction.changes, so no
    // HistoryChange is built per row.
    for (const InsertRun &run : std::as_const(m_runs))
        if (Status written = writeInsertRun(**connection, transaction.number, run); !written)
            return written;
    if (Status written = ObjectContext::Private::writeHistoryChanges(**connection, transaction); !written)
        return written;
    // Emptied only once all parts are written; after a failure above, the runs and links are still
    // held.
    m_runs.clear();
    m_pendingRows = 0;
    m_linked.clear();
    m_context.d->noteUncommitted(std::move(transaction));
    return {};
}

Status RowInsertion::finish()
{
    if (Status flushed = flush(); !flushed)
        return flushed;
    Result<SqliteConnection *> connection = this->connection();
    if (!connection)
        return connection.error();
    // Runs after the last row, so that each index is built over the full table. The first failure
    // ends the loop with the list kept; clearing it after success keeps a second finish() from
    // making the indexes twice.
    for (const QString &sql : std::as_const(m_droppedIndexes))
        if (Status made = (*connection)->exec(sql); !made)
            return made;
    m_droppedIndexes.clear();
    return {};
}
