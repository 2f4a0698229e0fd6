// The store file: schema creation and in-place upgrade, connections for the contexts,
// object URIs, the persistent history and the notice of commits by other processes.
//
// Rules for everything that touches the store file:
// - SQLite holds its locks on the file and its -shm index through open file descriptions of
//   its own (SqliteFileLocks), so that another handle's close in this process cannot drop them.
//   Still, nothing reads the file or its side files outside SQLite while it is loaded: the
//   latest saves may sit in the write-ahead log.
// - Backups and exports read the store only through SQLite: the online backup API
//   (sqlite3_backup_*) or `VACUUM INTO` on a connection of their own, never by copying the open
//   file, whose latest saves may still sit in the write-ahead log.
#pragma once

#include "store/EntityDescription.h"
#include "store/ObjectID.h"
#include "store/PersistentHistory.h"
#include "store/Result.h"
#include "store/SqliteConnection.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class ObjectContext;
class QTemporaryDir;
class QTimer;

class PersistentStore : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // A store that lives only as long as this object: a file in a private temporary folder.
        bool inMemory = false;
        // Limits the file to this many pages (tests of a full volume); 0: no limit.
        int maxPageCount = 0;
        // How often commits of other processes are looked for, besides file-change events.
        int externalChangePollMs = 1000;
    };

    PersistentStore(const ObjectModel &model, QString path, Options options);
    PersistentStore(const ObjectModel &model, QString path);
    ~PersistentStore() override;

    // Opens the file, creates or upgrades its schema. A newer store, or a file that is not a
    // store of this application, is left exactly as it is and reported as an error.
    Status load();
    bool isLoaded() const { return m_loaded.load(); }
    // Closes the store's own connection and stops looking for other processes' commits. Contexts
    // open no new connection until the store is loaded again.
    void close();

    const ObjectModel &model() const { return m_model; }
    const QString &path() const { return m_path; }
    QUuid identifier() const { return m_identifier; }
    const Options &options() const { return m_options; }
    // Random per store object; history transactions written through it carry it.
    const QString &processToken() const { return m_processToken; }

    Result<std::unique_ptr<SqliteConnection>> openConnection() const;

    // "tallwick://<store>/<Entity>/p<key>"; temporary IDs have no URI.
    QString uriRepresentation(const ObjectID &id) const;
    ObjectID objectID(const QString &uri) const;

    // Transactions after `after` (all when none), oldest first, at most `most` of them when given.
    // Fails with HistoryTokenExpired when transactions after `after` were pruned already.
    Result<QList<HistoryTransaction>> fetchHistory(SqliteConnection &connection, std::optional<qint64> after,
                                                   std::optional<qsizetype> most = std::nullopt) const;

    // ---- History readers and pruning (main thread) --------------------------------------------
    // The newest transaction of the history, 0 when there is none; the second as the connection
    // reads the store now.
    Result<qint64> newestTransaction();
    static Result<qint64> newestTransaction(SqliteConnection &connection);
    // Records how far a reader has merged the history. A reader that keeps its position across
    // restarts (persistent) stays known; the others are forgotten when they close, or after the
    // minimum age without a sign of life (a process that was killed).
    Status noteHistoryReader(const QString &reader, qint64 transaction, bool persistent);
    Status removeHistoryReader(const QString &reader);
    // Removes the history that every known reader has merged and that is older than the minimum
    // age; returns the number of transactions removed.
    Result<int> pruneHistory(Date now = Date::now());
    static constexpr double historyMinimumAgeSeconds = 7 * 86400.0;
    ObjectID objectID(const QString &entityName, qint64 primaryKey) const;

    // Called by a context after it committed a save; emits didCommit.
    void noteCommitted(const HistoryTransaction &transaction);

    // ---- Long writes of this process ----------------------------------------------------------
    // An enclosing transaction (an import, a restore) holds the write lock until it ends, for
    // minutes on a large file. A save of another context meanwhile does not hold its thread on the
    // lock to fail after the busy timeout: off the interface thread it waits until the long write
    // has ended; on it, or on the long writer's own thread, it is refused at once as busy, and the
    // context keeps its changes. Every other write is short and meets the others on the lock alone.
    // `writer` is the thread of the context that holds it.
    void noteLongWrite(bool open, QThread *writer);
    // Whether no long write is open, once the ones open have ended when the caller may wait for
    // them; on the thread of a long write, false at once.
    bool waitForLongWrites(bool mayWait);

    // ---- Hooks of every context's save ---------------------------------------------------------
    // Runs in each save of every context of this store, after the context's own hooks and its
    // willSave, on the saving context's thread and inside the save's transaction: what it reads no
    // other writer changes before what it changes is saved with the rest. Installed once,
    // under a name, before the contexts save; a name installed already keeps its hook.
    void addWillSaveHook(const QString &name, std::function<void(ObjectContext &)> hook);
    bool hasWillSaveHook(const QString &name) const;
    void runWillSaveHooks(ObjectContext &context) const;

    static QString quoted(const QString &identifier);
    static QString tableName(const EntityDescription &entity) { return quoted(entity.name()); }
    static QString largeDataTableName(const EntityDescription &entity) { return quoted(entity.name() + QStringLiteral("_ext")); }
    static QString sqlType(AttributeType type);

Q_SIGNALS:
    // A save of a context of this process was committed; emitted on the committing thread.
    void didCommit(const HistoryTransaction &transaction);
    // Another process committed transactions to the store.
    void externalChange();

private:
    mutable QMutex m_hookLock;
    std::vector<std::pair<QString, std::function<void(ObjectContext &)>>> m_willSaveHooks;
    Status createOrUpgradeSchema(SqliteConnection &connection, int storedVersion);
    void startWatchingForExternalChanges();
    void checkForExternalChanges();
    void logChanged(const QString &path);
    // The store's own connection for its bookkeeping on its thread, opened when first needed.
    SqliteConnection *monitor();

    const ObjectModel &m_model;
    QString m_path;
    Options m_options;
    QString m_processToken;
    QUuid m_identifier;
    std::atomic<bool> m_loaded{false};
    // The threads of the open long writes, one entry for each.
    mutable QMutex m_longWriteLock;
    QWaitCondition m_longWriteEnded;
    QList<QThread *> m_longWriters;
    std::unique_ptr<QTemporaryDir> m_temporaryDir;
    std::unique_ptr<SqliteConnection> m_monitor;
    // The connection that loaded the store, until the first context on the store's thread takes it.
    mutable QMutex m_spareLock;
    mutable std::unique_ptr<SqliteConnection> m_spare;
    QTimer *m_pollTimer = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    // Runs the look for other writers once the log has had a moment after a change.
    QTimer *m_settleTimer = nullptr;
    qint64 m_dataVersion = -1;
    qint64 m_lastExternalTransaction = 0;
};
