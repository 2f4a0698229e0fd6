// One SQLite connection with its prepared statements, used by one thread at a time.
#pragma once

#include "store/EntityDescription.h"
#include "store/Result.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds a canonical attribute value (QString, Date, QUuid, QByteArray, bool, integers, double);
    // an invalid QVariant binds NULL. Indexes start at 1.
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &text);
    void bindBlob(int index, const QByteArray &data);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    bool isNull(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    // The column read as the canonical value of an attribute type; NULL gives an invalid QVariant.
    QVariant columnValue(int column, AttributeType type) const;
    // The column as whatever SQLite holds (integer, real, text, blob or invalid).
    QVariant columnAny(int column) const;
    int columnCount() const;

    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
    // The encoded texts bound since the last reset: SQLite reads them in place instead of copying each.
    std::vector<QByteArray> m_boundTexts;
};

class SqliteConnection
{
public:
    struct Options
    {
        bool readOnly = false;
        bool create = true;
        bool synchronousFull = true;
        int maxPageCount = 0; // 0: no limit
        int busyTimeoutMs = 15000;
        // Opened as an SQLite URI with these query parameters ("mode=ro&readonly_shm=1").
        QString uriParameters;
    };

    static Result<std::unique_ptr<SqliteConnection>> open(const QString &path, const Options &options);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    Status exec(const QString &sql);
    // A cached statement, reset and with its bindings cleared. Owned by the connection.
    Result<SqliteStatement *> prepare(const QString &sql);
    // A statement for one use only.
    Result<std::unique_ptr<SqliteStatement>> prepareUncached(const QString &sql);

    Status begin(bool immediate);
    Status commit();
    void rollback();
    bool inTransaction() const;

    Error error(int resultCode) const;
    qint64 lastInsertRowId() const;
    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Single values of a query, for schema work and tests.
    Result<QVariant> queryValue(const QString &sql, const QVariantList &bindings = {});

private:
    SqliteConnection(sqlite3 *db, QString path);
    sqlite3 *m_db;
    QString m_path;
    QHash<QString, SqliteStatement *> m_statements;
};
