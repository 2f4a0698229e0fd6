// The counter store on a PostgreSQL server: one row per record, written with compare-and-set on a
// change tag, so that of two machines that loaded the same state only one save lands.
#pragma once

#include "numbering/authority/CounterDatabase.h"
#include "numbering/authority/CounterStore.h"

#include <QSqlError>

class QSqlDatabase;

class PostgresCounterStore : public CounterStore
{
public:
    PostgresCounterStore(CounterDatabase database, QString password);
    ~PostgresCounterStore() override;
    PostgresCounterStore(const PostgresCounterStore&) = delete;
    PostgresCounterStore& operator=(const PostgresCounterStore&) = delete;

    LoadResult load(const QString& recordName) override;
    std::optional<CounterStoreError> save(const LoadedCounter& loaded, qint64 value) override;

    // Connects and creates the table when missing. A German description on failure, without the
    // password.
    std::optional<QString> open();
    // Whether the driver is installed at all.
    static bool driverAvailable();
    // "Keine Verbindung zur Zählerdatenbank: " and what the failure to connect means, in German:
    // told by the server's SQLSTATE code when the server answered, else by libpq's untranslated
    // text of the client's own failure (no route, refused, certificate, timeout), whose first line
    // an unknown failure keeps in parentheses.
    static QString connectionFailure(
        const QString& state, const QString& clientText, const CounterDatabase& database = {});
    // Why the counter table cannot be used, in German, by the SQLSTATE code: locked by another
    // machine, server full, no right; any other code is named, never the server's own words.
    static QString tableFailure(const QSqlError& error);
    // The server's answer: SQLSTATE class 53 "insufficient resources" with disk_full is a full storage.
    static CounterStoreError classify(const QSqlError& error);

private:
    bool ensureOpen();
    QSqlDatabase connection() const;
    void dropConnection();

    CounterDatabase m_database;
    QString m_password;
    QString m_connectionName;
    bool m_schemaReady = false;
};
