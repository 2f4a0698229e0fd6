// SQLite alone writing what a save of one changed invoice with its dashboard share writes: the
// invoice's two changed columns, its share rows replaced by new ones of the same values under new
// keys (the key counter moved on), and the history of the changes with the tombstones of the rows
// deleted, in one transaction on a connection of its own that keeps its statements prepared.
#pragma once

#include "store/Date.h"
#include "store/SqliteConnection.h"

#include <QElapsedTimer>
#include <QUuid>

#include <sqlite3.h>

#include <memory>

// Replays a save as plain SQL on one connection, opened in the constructor and kept for every
// later call. save() first reads the invoice's id and its share rows into memory, then updates,
// deletes, moves the key counter, inserts and writes the history, all inside one transaction. The
// helpers bound(), run() and text() note a failure in m_ok instead of stopping, and save() looks
// at it once before the commit. Check isOpen() before the first save(), which uses the connection
// without testing it.
class RawShareSave
{
public:
    explicit RawShareSave(const QString &path)
    {
        auto connection = SqliteConnection::open(path, SqliteConnection::Options());
        if (connection)
            m_connection = std::move(connection.value());
    }
    bool isOpen() const { return m_connection != nullptr; }

    // The milliseconds of one save of the invoice; negative when a statement failed.
    double save(qint64 invoiceKey, const QString &note)
    {
        QElapsedTimer timer;
        // Started before begin(), so the figure covers opening the transaction and the commit as
        // well as the statements.
        timer.start();
        SqliteConnection &db = *m_connection;
        if (!db.begin(true))
            return -1;
        // Cleared for each save, or one failed statement would make all later saves roll back.
        m_ok = true;
        const double now = Date::now().secondsSinceReference();
        // The share rows point to the invoice by its id, not by its key, so the id is looked up
        // first.
        const QString owner = text(QStringLiteral("SELECT id FROM \"Invoice\" WHERE Z_PK = ?"), {invoiceKey});
        struct Share
        {
            qint64 key;
            QString id;
            QVariantList values;
        };
        QList<Share> shares;
        if (SqliteStatement *rows = bound(QStringLiteral("SELECT Z_PK, id, companyID, kindRaw, date, paidDate, gross, net, "
                                                         "unconverted, countryRaw FROM \"DashboardShare\" WHERE ownerID = ?"),
                {owner})) {
            // All rows are copied out before the first write, because the deletes need their keys,
            // the tombstones their ids and the inserts their values.
            while (rows->step() == SQLITE_ROW) {
                Share share { rows->columnInt64(0), rows->columnText(1), {} };
                // Columns 2 to 9 are the eight values after key and id. A NULL stays an empty
                // QVariant, so it isn't turned into an empty text.
                for (int column = 2; column < 10; ++column)
                    share.values.append(rows->isNull(column) ? QVariant() : QVariant(rows->columnText(column)));
                shares.append(share);
            }
            rows->reset();
        }
        run(QStringLiteral("UPDATE \"Invoice\" SET \"headerNote\" = ?, \"updatedAt\" = ? WHERE Z_PK = ?"), {note, now, invoiceKey});
        for (const Share &share : std::as_const(shares))
            run(QStringLiteral("DELETE FROM \"DashboardShare\" WHERE Z_PK = ?"), {share.key});
        // With maxKey 40 and three shares the counter moves to 43 and the new rows get 41, 42 and
        // 43. Without a counter row the text is empty, next is 0 and the keys start at 1.
        qint64 next = text(QStringLiteral("SELECT maxKey FROM Z_PRIMARYKEY WHERE entity = 'DashboardShare'"), {}).toLongLong();
        run(QStringLiteral("INSERT INTO Z_PRIMARYKEY (entity, maxKey) VALUES ('DashboardShare', ?) "
                           "ON CONFLICT(entity) DO UPDATE SET maxKey = excluded.maxKey"),
            {next + shares.size()});
        QList<qint64> inserted;
        for (const Share &share : std::as_const(shares)) {
            inserted.append(++next);
            run(QStringLiteral("INSERT INTO \"DashboardShare\" (Z_PK, id, ownerID, companyID, kindRaw, date, paidDate, "
                               "gross, net, unconverted, countryRaw) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList { next, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), owner } + share.values);
        }
        run(QStringLiteral("INSERT INTO Z_HISTORY_TX (timestamp, author, contextName, processToken, contextToken) "
                           "VALUES (?, NULL, NULL, 'raw', 'raw')"),
            {now});
        // Read right after the insert into Z_HISTORY_TX, since the next insert changes it.
        const qint64 transaction = db.lastInsertRowId();
        const QString change = QStringLiteral("INSERT INTO Z_HISTORY_CHANGE (tx, entity, objectKey, changeType, "
                                              "updatedProperties, tombstone) VALUES (?, ?, ?, ?, ?, ?)");
        // The change type is 2 for the updated invoice, 3 for deleted shares and 1 for inserted
        // ones.
        run(change, {transaction, QStringLiteral("Invoice"), invoiceKey, 2, QStringLiteral("headerNote,updatedAt"), QVariant()});
        for (const Share &share : std::as_const(shares))
            run(change, {transaction, QStringLiteral("DashboardShare"), share.key, 3, QVariant(),
                            QStringLiteral("{\"id\":\"%1\"}").arg(share.id)});
        for (const qint64 key : std::as_const(inserted))
            run(change, {transaction, QStringLiteral("DashboardShare"), key, 1, QVariant(), QVariant()});
        // A failed statement skips the commit altogether.
        if (!m_ok || !db.commit()) {
            db.rollback();
            return -1;
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

private:
    SqliteStatement *bound(const QString &sql, const QVariantList &values)
    {
        auto statement = m_connection->prepare(sql);
        if (!statement) {
            m_ok = false;
            return nullptr;
        }
        // SQLite counts parameters from 1, the list from 0.
        for (int i = 0; i < values.size(); ++i)
            statement.value()->bind(i + 1, values.at(i));
        return statement.value();
    }
    void run(const QString &sql, const QVariantList &values)
    {
        SqliteStatement *statement = bound(sql, values);
        if (!statement || statement->step() != SQLITE_DONE)
            m_ok = false;
        // Reset after a failure too, as SQLite refuses to bind to a statement that was stepped and
        // not reset.
        if (statement)
            statement->reset();
    }
    // The first column of the first row, empty without one.
    QString text(const QString &sql, const QVariantList &values)
    {
        SqliteStatement *statement = bound(sql, values);
        if (!statement)
            return {};
        const QString value = statement->step() == SQLITE_ROW ? statement->columnText(0) : QString();
        statement->reset();
        return value;
    }

    std::unique_ptr<SqliteConnection> m_connection;
    bool m_ok = true;
};
