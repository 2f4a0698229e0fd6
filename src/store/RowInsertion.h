// New rows written straight into the store, without objects: for a restore of hundreds of
// thousands of records whose values were decoded and checked already, where an object per record,
// its inverse relationships and a save per batch would cost most of the time. Only inside an
// enclosing transaction of the context (EnclosingTransaction), whose commit or rollback takes the
// rows along. The rows reach the history as the inserts of one transaction per flush(), so that
// other contexts learn of them as of any save; rows that were in the store before and that new rows
// link to are there as updated in the to-many relationship the link fills.
#pragma once

#include "store/EntityDescription.h"
#include "store/ObjectID.h"
#include "store/PersistentHistory.h"
#include "store/Result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

class ObjectContext;
class SqliteConnection;
class SqliteStatement;

class RowInsertion
{
public:
    // On the context's own thread, while it holds no changes of its own.
    explicit RowInsertion(ObjectContext &context);

    // Keys for `count` new rows of the entity, counted on from the last key the store gave as a
    // save counts them; the first of them.
    Result<qint64> reserveKeys(const EntityDescription &entity, qint64 count);
    // One new row under a reserved key. `values` holds a value per slot of the entity: attributes
    // as their canonical values (AttributeKinds), to-one relationships as the key of their target
    // (qint64), an invalid value for none. Large attributes go to the entity's large-value table.
    // The secondary indexes of a table that holds no row at its first insert are dropped until
    // finish(): SQLite builds an index of many rows at once far faster than row by row, and the
    // enclosing transaction takes the drop back with the rows if it is rolled back.
    Status insert(const EntityDescription &entity, qint64 key, const std::vector<QVariant> &values);
    // A row of the store before the enclosing transaction began that a new row links to; its
    // to-many relationship `relationship` changed.
    void noteLinkedTo(const ObjectID &target, const QString &relationship);

    // The rows inserted since the last flush.
    qsizetype pendingRows() const { return m_pendingRows; }
    // Writes the history of the rows since the last flush as one transaction.
    Status flush();
    // After the last row: the history of the rows since the last flush, and the indexes of the
    // tables that were empty (see insert()) made again.
    Status finish();

private:
    // The connection's cached statements of an entity, which stay while the enclosing transaction
    // holds the connection, with the columns the insert binds in its order: looked up once, not
    // for every row.
    struct Statements
    {
        SqliteStatement *insert = nullptr;
        SqliteStatement *large = nullptr;
        QList<const PropertyDescription *> columns;
        QList<const PropertyDescription *> lazy;
    };
    Result<Statements *> statementsOf(SqliteConnection &connection, const EntityDescription &entity);
    // The context's connection, inside its enclosing transaction.
    Result<SqliteConnection *> connection();

    // Rows of one entity under consecutive keys, inserted one after the other: their history rows
    // are written by one statement, in the order a row at a time would write them.
    struct InsertRun
    {
        const EntityDescription *entity = nullptr;
        qint64 firstKey = 0;
        qint64 count = 0;
    };
    Status writeInsertRun(SqliteConnection &connection, qint64 transaction, const InsertRun &run);

    ObjectContext &m_context;
    QHash<const EntityDescription *, Statements> m_statements;
    QList<InsertRun> m_runs;
    qsizetype m_pendingRows = 0;
    QHash<ObjectID, QSet<QString>> m_linked;
    // The statements that make the dropped indexes again.
    QStringList m_droppedIndexes;
};
