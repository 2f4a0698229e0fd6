// The store file, its schema, its history and the notice of other processes' commits.
#include "store/PersistentStore.h"

#include "store/BackgroundReading.h"
#include "store/LocalizedStrings.h"
#include "store/LogCategories.h"
#include "store/WriteAheadLog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>


namespace {

// How long the watch of the log stays off after a change: the delay of a notice of another
// writer, and the least time between two looks while a writer goes on.
constexpr int logSettleMs = 50;

const QString metadataTable = QStringLiteral("Z_METADATA");
const QString primaryKeyTable = QStringLiteral("Z_PRIMARYKEY");

// The file's name as the messages show it.
QString quotedPath(const QString &path)
{
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

int posixNumber(const Error &error)
{
    for (const Error *cause = &error; cause; cause = cause->underlying()) {
        if (cause->domain() == QLatin1String(ErrorDomain::POSIX))
            return int(cause->code());
    }
    return 0;
}

int sqliteNumber(const Error &error)
{
    for (const Error *cause = &error; cause; cause = cause->underlying()) {
        if (cause->sqliteCode())
            return *cause->sqliteCode();
    }
    return 0;
}

// Whether the folder that holds (or would hold) the file lies on a volume mounted read-only.
bool onReadOnlyVolume(const QString &path)
{
    QFileInfo place(path);
    while (!place.exists() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    struct statvfs volume;
    return ::statvfs(QFile::encodeName(place.absoluteFilePath()).constData(), &volume) == 0
        && (volume.f_flag & ST_RDONLY) != 0;
}

// The key of the sentence that says what else kept the store from opening; empty where the engine
// gives no cause a user could act on.
QString otherLoadCause(int sqlite)
{
    switch (sqlite) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("store.load.busy %@");
    case SQLITE_PROTOCOL: return QStringLiteral("store.load.locking %@");
    case SQLITE_IOERR: return QStringLiteral("store.load.ioError %@");
    case SQLITE_CANTOPEN: return QStringLiteral("store.load.cantOpen %@");
    case SQLITE_NOMEM: return QStringLiteral("store.load.noMemory %@");
    default: return {};
    }
}

// A failure of opening the store as the user reads it: what is wrong, in German, naming the file;
// the engine's own text stays in the underlying error (the details).
Error loadFailure(const Error &cause, const QString &path)
{
    const int sqlite = sqliteNumber(cause);
    const int posix = posixNumber(cause);
    const QVariantList file = {quotedPath(path)};
    Error error;
    if (sqlite == SQLITE_FULL || posix == ENOSPC || posix == EDQUOT) {
        error = Error::store(StoreErrorCode::FileWriteOutOfSpace, LocalizedStrings::format(QStringLiteral("store.load.outOfSpace %@"), file));
    } else if (sqlite == SQLITE_READONLY || sqlite == SQLITE_PERM || posix == EACCES || posix == EPERM
               || posix == EROFS || (sqlite == SQLITE_CANTOPEN && onReadOnlyVolume(path))) {
        error = onReadOnlyVolume(path)
            ? Error::store(StoreErrorCode::FileWriteNoPermission,
                           LocalizedStrings::format(QStringLiteral("store.load.readOnlyVolume %@"), file))
            : Error::store(StoreErrorCode::FileWriteNoPermission,
                           LocalizedStrings::format(QStringLiteral("store.load.noPermission %@"), file));
    } else if (sqlite == SQLITE_CORRUPT) {
        error = Error::store(StoreErrorCode::FileReadCorrupt, LocalizedStrings::format(QStringLiteral("store.load.corrupt %@"), file));
    } else if (sqlite == SQLITE_NOTADB) {
        error = Error::store(StoreErrorCode::NotAStore, LocalizedStrings::format(QStringLiteral("store.load.notAStore %@"), file));
    } else if (const QString cause = otherLoadCause(sqlite); !cause.isEmpty()) {
        error = Error::store(StoreErrorCode::StoreOpen, LocalizedStrings::format(cause, file));
    } else {
        error = Error::store(StoreErrorCode::StoreOpen, LocalizedStrings::format(QStringLiteral("store.load.failed %@"), file));
    }
    error.setUnderlying(cause);
    return error;
}

// A failed attempt to load takes away what it made itself (an empty new file, the side files of a
// file it may not write), and nothing that was there before.
class LoadLeftovers
{
public:
    explicit LoadLeftovers(const QString &path)
        : m_path(path), m_log(path + QStringLiteral("-wal")), m_index(path + QStringLiteral("-shm")),
          m_fileExisted(QFileInfo::exists(path)), m_logExisted(QFileInfo::exists(m_log)),
          m_indexExisted(QFileInfo::exists(m_index))
    {
    }
    LoadLeftovers(const LoadLeftovers &) = delete;
    LoadLeftovers &operator=(const LoadLeftovers &) = delete;
    // The store loaded: everything stays.
    void keep() { m_kept = true; }
    ~LoadLeftovers()
    {
        if (m_kept)
            return;
        if (!m_fileExisted) {
            for (const QString &made : {m_log, m_index, m_path})
                QFile::remove(made);
            return;
        }
        if (!m_logExisted && QFileInfo::exists(m_log) && QFileInfo(m_log).size() == 0)
            QFile::remove(m_log);
        if (!m_indexExisted && !QFileInfo::exists(m_log))
            QFile::remove(m_index);
    }

private:
    QString m_path;
    QString m_log;
    QString m_index;
    bool m_fileExisted;
    bool m_logExisted;
    bool m_indexExisted;
    bool m_kept = false;
};

// The application identifier in the header of every store file: "TWK1".
constexpr int storeApplicationID = 0x54574b31;

// What an existing file holds, read without writing anything to it or to its side files.
struct FileInspection
{
    int userVersion = 0;
    bool hasMetadata = false;
    int tableCount = 0;
    // The header names the file a store: its tables need not be read to know it.
    bool markedAsStore = false;
};

Result<FileInspection> inspectExistingFile(const QString &path)
{
    // Data may still sit in the write-ahead log: it is read through the log's index without
    // changing it; without a frame in the log the main file alone holds everything. A log whose
    // writer died before its first frame (a bare header) is not read through the index: a
    // connection that may not write the index cannot rebuild it for such a log and gives up
    // after ten seconds of retries, on a store that every writing connection opens at once.
    const bool logHoldsData = WriteAheadLog::holdsFrames(path + QStringLiteral("-wal"));
    SqliteConnection::Options options;
    options.readOnly = true;
    options.create = false;
    options.busyTimeoutMs = 2000;
    if (!logHoldsData)
        options.uriParameters = QStringLiteral("mode=ro&immutable=1");
    else if (QFileInfo::exists(path + QStringLiteral("-shm")))
        options.uriParameters = QStringLiteral("mode=ro&readonly_shm=1");
    else
        options.uriParameters = QStringLiteral("mode=ro");
    auto opened = SqliteConnection::open(path, options);
    if (!opened)
        return opened.error();
    SqliteConnection &connection = *opened.value();
    FileInspection inspection;
    auto version = connection.queryValue(QStringLiteral("PRAGMA user_version"));
    if (!version)
        return version.error();
    inspection.userVersion = version.value().toInt();
    auto application = connection.queryValue(QStringLiteral("PRAGMA application_id"));
    if (!application)
        return application.error();
    if (application.value().toInt() == storeApplicationID) {
        inspection.markedAsStore = true;
        inspection.hasMetadata = true;
        return inspection;
    }
    auto hasMetadata = connection.queryValue(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {metadataTable});
    if (!hasMetadata)
        return hasMetadata.error();
    inspection.hasMetadata = hasMetadata.value().toInt() > 0;
    auto tableCount = connection.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!tableCount)
        return tableCount.error();
    inspection.tableCount = tableCount.value().toInt();
    return inspection;
}

// An index declared as "column IS NOT NULL" covers only the rows where the column holds a value:
// for a column mostly absent (a date set on a few rows) a fetch of those rows reads only them.
const QString setRowsOnly = QStringLiteral(" IS NOT NULL");

// The indexes of an entity's table: `id`, the declared ones and one per to-one column.
QList<QStringList> indexesOf(const EntityDescription &entity)
{
    QList<QStringList> indexes = entity.indexes();
    indexes.prepend({QStringLiteral("id")});
    for (const PropertyDescription *slot : entity.slots()) {
        if (slot->isToOne())
            indexes.append({slot->name});
    }
    return indexes;
}

// A digest of everything the schema step creates: a change to any of it runs the step again.
QString schemaFingerprint(const ObjectModel &model)
{
    // The description is written out whole and hashed once.
    QString text;
    text.reserve(64 * 1024);
    text += QLatin1String("store schema 1");
    for (const EntityDescription *entity : model.entities()) {
        text += QLatin1String("\nentity ");
        text += entity->name();
        // Each part is written with one append: the text has a few thousand parts, written at every opening.
        for (const PropertyDescription *slot : entity->slots()) {
            if (!slot->hasColumn())
                continue;
            text += QLatin1Char(' ') % slot->name % QLatin1Char(':')
                % (slot->isToOne() ? QStringLiteral("INTEGER") : PersistentStore::sqlType(slot->type));
        }
        if (!entity->lazyAttributes().isEmpty())
            text += QLatin1String(" large-data");
        for (const QStringList &index : indexesOf(*entity))
            text += QLatin1String(" index:") % index.join(QLatin1Char(','));
    }
    // The digest of the description last seen in the process: the same model opens its stores
    // without hashing it again.
    static QMutex lock;
    static QString lastText;
    static QString lastDigest;
    QMutexLocker locker(&lock);
    if (text != lastText) {
        lastDigest = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
        lastText = std::move(text);
    }
    return lastDigest;
}

} // namespace

PersistentStore::PersistentStore(const ObjectModel &model, QString path)
    : PersistentStore(model, std::move(path), Options())
{
}

PersistentStore::PersistentStore(const ObjectModel &model, QString path, Options options)
    : m_model(model), m_path(std::move(path)), m_options(options),
      m_processToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (m_options.inMemory) {
        m_temporaryDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallwick-store-XXXXXX"));
        m_path = m_temporaryDir->filePath(QStringLiteral("Tallwick.sqlite"));
    }
}

// A reading whose screen went may still be under way on a thread of its own: it ends, and its
// connection closes, before what it reads goes.
PersistentStore::~PersistentStore()
{
    BackgroundReading::waitForLeftReadings(this);
}

QString PersistentStore::quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString PersistentStore::sqlType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
    case AttributeType::UUID: return QStringLiteral("TEXT");
    case AttributeType::Date:
    case AttributeType::Double: return QStringLiteral("REAL");
    case AttributeType::Binary: return QStringLiteral("BLOB");
    case AttributeType::Boolean:
    case AttributeType::Integer32:
    case AttributeType::Integer64: return QStringLiteral("INTEGER");
    }
    return QStringLiteral("BLOB");
}

Result<std::unique_ptr<SqliteConnection>> PersistentStore::openConnection() const
{
    if (QThread::currentThread() == thread()) {
        QMutexLocker locker(&m_spareLock);
        if (m_spare)
            return std::move(m_spare);
    }
    SqliteConnection::Options options;
    options.create = false;
    options.synchronousFull = !m_options.inMemory;
    options.maxPageCount = m_options.maxPageCount;
    return SqliteConnection::open(m_path, options);
}

Status PersistentStore::load()
{
    if (m_loaded)
        return {};
    if (m_options.inMemory && !m_temporaryDir->isValid())
        return Error::store(StoreErrorCode::StoreOpen, QStringLiteral("Temporärer Ordner für den Datenbestand fehlt"));
    if (QFileInfo(m_path).isDir())
        return Error::store(StoreErrorCode::StoreOpen,
                            LocalizedStrings::format(QStringLiteral("store.load.isFolder %@"), {quotedPath(m_path)}));
    // Declared before every connection of the attempt, so that it acts once they are closed.
    LoadLeftovers leftovers(m_path);

    // The file is read only through SQLite: the latest saves may sit in its write-ahead log.
    const QFileInfo file(m_path);
    int storedVersion = 0;
    bool markedAsStore = false;
    if (file.exists() && file.size() > 0) {
        // Checked before anything writes: a file of another program or of a newer version stays
        // exactly as it is, its write-ahead log and index included.
        auto inspection = inspectExistingFile(m_path);
        if (!inspection)
            return loadFailure(inspection.error(), m_path);
        const FileInspection &found = inspection.value();
        if (!found.hasMetadata && (found.userVersion != 0 || found.tableCount != 0))
            return Error::store(StoreErrorCode::NotAStore,
                                QStringLiteral("Die Datei %1 ist kein Datenbestand von Quorvel.").arg(quotedPath(m_path)));
        if (found.userVersion > m_model.version())
            return Error::store(StoreErrorCode::IncompatibleVersion,
                                QStringLiteral("Der Datenbestand %1 wurde von einer neueren Version von Quorvel "
                                               "geschrieben (Schema %2, diese Version kennt %3). Er bleibt unverändert.")
                                    .arg(quotedPath(m_path))
                                    .arg(found.userVersion)
                                    .arg(m_model.version()));
        storedVersion = found.userVersion;
        markedAsStore = found.markedAsStore;
    } else if (!QDir().mkpath(file.absolutePath())) {
        return loadFailure(Error(QString::fromLatin1(ErrorDomain::POSIX), EACCES,
                                 QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(file.absolutePath())),
                           m_path);
    }

    SqliteConnection::Options options;
    options.synchronousFull = !m_options.inMemory;
    options.maxPageCount = m_options.maxPageCount;
    auto opened = SqliteConnection::open(m_path, options);
    if (!opened)
        return loadFailure(opened.error(), m_path);
    SqliteConnection &connection = *opened.value();
    // SQLite falls back to reading when the file may not be written.
    if (sqlite3_db_readonly(connection.handle(), "main") == 1)
        return loadFailure(Error::sqlite(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database")), m_path);

    // Read once more on the writing connection: another process may have written meanwhile.
    auto version = connection.queryValue(QStringLiteral("PRAGMA user_version"));
    if (!version)
        return loadFailure(version.error(), m_path);
    if (version.value().toInt() != storedVersion && version.value().toInt() > m_model.version())
        return Error::store(StoreErrorCode::IncompatibleVersion,
                            QStringLiteral("Der Datenbestand %1 wurde von einer neueren Version von Quorvel geschrieben.")
                                .arg(quotedPath(m_path)));
    storedVersion = version.value().toInt();

    // The setting answers with the mode in effect afterwards.
    auto journal = connection.queryValue(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!journal || journal.value().toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return loadFailure(journal ? Error::sqlite(SQLITE_READONLY, QStringLiteral("journal_mode %1").arg(journal.value().toString()))
                                   : journal.error(),
                           m_path);
    // A store whose tables and indexes already are the model's opens without a write transaction.
    bool schemaCurrent = false;
    if (storedVersion == m_model.version()) {
        auto stored = connection.queryValue(QStringLiteral("SELECT value FROM Z_METADATA WHERE key='schemaFingerprint'"));
        schemaCurrent = stored && stored.value().toString() == schemaFingerprint(m_model);
    }
    if (!schemaCurrent) {
        Status schema = createOrUpgradeSchema(connection, storedVersion);
        if (!schema)
            return loadFailure(schema.error(), m_path);
    } else if (!markedAsStore) {
        // A store written before files were marked: marked once, so that the next open need not
        // read its tables before it writes.
        Status marked = connection.exec(QStringLiteral("PRAGMA application_id=%1").arg(storeApplicationID));
        if (!marked)
            qCWarning(lcStore) << "Datenbestand nicht gekennzeichnet:" << marked.error().fullDescription();
    }

    auto identifier = connection.queryValue(QStringLiteral("SELECT value FROM Z_METADATA WHERE key='storeIdentifier'"));
    if (!identifier)
        return loadFailure(identifier.error(), m_path);
    m_identifier = QUuid::fromString(identifier.value().toString());

    auto external = connection.queryValue(QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM Z_HISTORY_TX"));
    m_lastExternalTransaction = external ? external.value().toLongLong() : 0;
    {
        // Its schema is read: the first context on this thread takes it over.
        QMutexLocker locker(&m_spareLock);
        m_spare = std::move(opened.value());
    }
    m_loaded = true;
    leftovers.keep();
    startWatchingForExternalChanges();
    return {};
}

void PersistentStore::close()
{
    m_loaded = false;
    delete m_pollTimer;
    m_pollTimer = nullptr;
    delete m_settleTimer;
    m_settleTimer = nullptr;
    delete m_watcher;
    m_watcher = nullptr;
    m_monitor.reset();
    QMutexLocker locker(&m_spareLock);
    m_spare.reset();
}


Status PersistentStore::createOrUpgradeSchema(SqliteConnection &connection, int storedVersion)
{
    Status begun = connection.begin(true);
    if (!begun)
        return begun.error();
    auto fail = [&connection](const Error &error) -> Status {
        connection.rollback();
        return error;
    };
    auto run = [&connection](const QString &sql) { return connection.exec(sql); };

    const QStringList fixedTables = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS Z_METADATA (key TEXT PRIMARY KEY, value)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Z_PRIMARYKEY (entity TEXT PRIMARY KEY, maxKey INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Z_HISTORY_TX (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "timestamp REAL, author TEXT, contextName TEXT, processToken TEXT, contextToken TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Z_HISTORY_CHANGE (Z_PK INTEGER PRIMARY KEY, tx INTEGER NOT NULL, "
                       "entity TEXT NOT NULL, objectKey INTEGER NOT NULL, changeType INTEGER NOT NULL, "
                       "updatedProperties TEXT, tombstone TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Z_HISTORY_CHANGE_tx ON Z_HISTORY_CHANGE(tx)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Z_HISTORY_READER (reader TEXT PRIMARY KEY, lastTransaction INTEGER "
                       "NOT NULL, seenAt REAL NOT NULL, persistent INTEGER NOT NULL)"),
    };
    for (const QString &sql : fixedTables) {
        Status status = run(sql);
        if (!status)
            return fail(status.error());
    }

    for (const EntityDescription *entity : m_model.entities()) {
        const QString table = tableName(*entity);
        QSet<QString> existingColumns;
        {
            auto info = connection.prepareUncached(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            if (!info)
                return fail(info.error());
            while (info.value()->step() == SQLITE_ROW)
                existingColumns.insert(info.value()->columnText(1));
        }
        if (existingColumns.isEmpty()) {
            QStringList columns = {QStringLiteral("Z_PK INTEGER PRIMARY KEY")};
            for (const PropertyDescription *slot : entity->slots()) {
                if (!slot->hasColumn())
                    continue;
                columns.append(quoted(slot->name) + QLatin1Char(' ')
                               + (slot->isToOne() ? QStringLiteral("INTEGER") : sqlType(slot->type)));
            }
            Status status = run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
            if (!status)
                return fail(status.error());
        } else {
            // Attributes that a newer schema added become new columns; existing rows read them as absent.
            for (const PropertyDescription *slot : entity->slots()) {
                if (!slot->hasColumn() || existingColumns.contains(slot->name))
                    continue;
                Status status = run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                        .arg(table, quoted(slot->name),
                                             slot->isToOne() ? QStringLiteral("INTEGER") : sqlType(slot->type)));
                if (!status)
                    return fail(status.error());
            }
        }
        if (!entity->lazyAttributes().isEmpty()) {
            Status status = run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (owner INTEGER NOT NULL, attribute TEXT NOT "
                                               "NULL, value BLOB, PRIMARY KEY (owner, attribute))")
                                    .arg(largeDataTableName(*entity)));
            if (!status)
                return fail(status.error());
        }
        for (const QStringList &index : indexesOf(*entity)) {
            QStringList quotedColumns;
            QStringList nameParts;
            QString condition;
            for (const QString &column : index) {
                if (column.endsWith(setRowsOnly)) {
                    const QString name = column.chopped(setRowsOnly.size());
                    quotedColumns.append(quoted(name));
                    nameParts.append(name + QStringLiteral("_set"));
                    condition = QStringLiteral(" WHERE ") + quoted(name) + setRowsOnly;
                } else {
                    quotedColumns.append(quoted(column));
                    nameParts.append(column);
                }
            }
            const QString name = quoted(entity->name() + QLatin1Char('_') + nameParts.join(QLatin1Char('_')));
            Status status = run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                                    .arg(name, table, quotedColumns.join(QStringLiteral(", ")), condition));
            if (!status)
                return fail(status.error());
        }
    }

    Status identifier = run(QStringLiteral("INSERT OR IGNORE INTO Z_METADATA (key, value) VALUES ('storeIdentifier', '%1')")
                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    if (!identifier)
        return fail(identifier.error());
    auto fingerprint = connection.queryValue(
        QStringLiteral("INSERT OR REPLACE INTO Z_METADATA (key, value) VALUES ('schemaFingerprint', ?)"),
        {schemaFingerprint(m_model)});
    if (!fingerprint)
        return fail(fingerprint.error());
    if (storedVersion != m_model.version()) {
        Status version = run(QStringLiteral("PRAGMA user_version=%1").arg(m_model.version()));
        if (!version)
            return fail(version.error());
    }
    Status marked = run(QStringLiteral("PRAGMA application_id=%1").arg(storeApplicationID));
    if (!marked)
        return fail(marked.error());
    Status committed = connection.commit();
    if (!committed)
        return fail(committed.error());
    return {};
}

QString PersistentStore::uriRepresentation(const ObjectID &id) const
{
    if (id.isNull() || id.isTemporary())
        return {};
    return QStringLiteral("tallwick://%1/%2/p%3")
        .arg(m_identifier.toString(QUuid::WithoutBraces).toUpper(), id.entity()->name())
        .arg(id.primaryKey());
}

ObjectID PersistentStore::objectID(const QString &uri) const
{
    static const QString scheme = QStringLiteral("tallwick://");
    if (!uri.startsWith(scheme))
        return {};
    const QStringList parts = uri.mid(scheme.size()).split(QLatin1Char('/'));
    if (parts.size() != 3 || QUuid::fromString(parts.at(0)) != m_identifier || !parts.at(2).startsWith(QLatin1Char('p')))
        return {};
    bool ok = false;
    const qint64 key = parts.at(2).mid(1).toLongLong(&ok);
    if (!ok || key <= 0)
        return {};
    return objectID(parts.at(1), key);
}

ObjectID PersistentStore::objectID(const QString &entityName, qint64 primaryKey) const
{
    const EntityDescription *entity = m_model.entity(entityName);
    return entity ? ObjectID::permanent(*entity, primaryKey) : ObjectID();
}

Result<QList<HistoryTransaction>> PersistentStore::fetchHistory(SqliteConnection &connection, std::optional<qint64> after,
                                                                std::optional<qsizetype> most) const
{
    QList<HistoryTransaction> transactions;
    QHash<qint64, int> positions;
    if (after) {
        auto pruned = connection.queryValue(QStringLiteral("SELECT value FROM Z_METADATA WHERE key='historyPrunedThrough'"));
        if (!pruned)
            return pruned.error();
        if (*after < pruned.value().toLongLong())
            return Error::store(StoreErrorCode::HistoryTokenExpired,
                                QStringLiteral("Der Verlauf nach Transaktion %1 ist nicht mehr vorhanden.").arg(*after));
    }
    auto header = connection.prepare(QStringLiteral(
        "SELECT Z_PK, timestamp, author, contextName, processToken, contextToken FROM Z_HISTORY_TX WHERE Z_PK > ? "
        "ORDER BY Z_PK LIMIT ?"));
    if (!header)
        return header.error();
    header.value()->bindInt64(1, after.value_or(0));
    header.value()->bindInt64(2, most ? qint64(std::max<qsizetype>(*most, 1)) : -1);
    int rc;
    while ((rc = header.value()->step()) == SQLITE_ROW) {
        HistoryTransaction transaction;
        transaction.number = header.value()->columnInt64(0);
        transaction.timestamp = Date(header.value()->columnDouble(1));
        transaction.author = header.value()->columnText(2);
        transaction.contextName = header.value()->columnText(3);
        transaction.processToken = header.value()->columnText(4);
        transaction.contextToken = header.value()->columnText(5);
        transaction.objectIDNotification.fromOtherProcess = transaction.processToken != m_processToken;
        transaction.objectIDNotification.author = transaction.author;
        positions.insert(transaction.number, int(transactions.size()));
        transactions.append(std::move(transaction));
    }
    if (rc != SQLITE_DONE)
        return connection.error(rc);
    if (transactions.isEmpty())
        return transactions;

    auto changes = connection.prepare(QStringLiteral(
        "SELECT tx, entity, objectKey, changeType, updatedProperties, tombstone FROM Z_HISTORY_CHANGE WHERE tx > ? "
        "AND tx <= ? ORDER BY tx, Z_PK"));
    if (!changes)
        return changes.error();
    changes.value()->bindInt64(1, after.value_or(0));
    // Only the changes of the transactions read.
    changes.value()->bindInt64(2, transactions.last().number);
    while ((rc = changes.value()->step()) == SQLITE_ROW) {
        const int position = positions.value(changes.value()->columnInt64(0), -1);
        if (position < 0)
            continue;
        HistoryTransaction &transaction = transactions[position];
        HistoryChange change;
        change.entityName = changes.value()->columnText(1);
        change.primaryKey = changes.value()->columnInt64(2);
        change.type = HistoryChange::Type(changes.value()->columnInt64(3));
        const QString properties = changes.value()->columnText(4);
        if (!properties.isEmpty())
            change.updatedProperties = properties.split(QLatin1Char(','));
        const QString tombstone = changes.value()->columnText(5);
        if (!tombstone.isEmpty())
            change.tombstone = QJsonDocument::fromJson(tombstone.toUtf8()).object().toVariantMap();
        const ObjectID id = objectID(change.entityName, change.primaryKey);
        if (!id.isNull()) {
            switch (change.type) {
            case HistoryChange::Type::Insert: transaction.objectIDNotification.inserted.append(id); break;
            case HistoryChange::Type::Update:
                transaction.objectIDNotification.updated.append(id);
                transaction.objectIDNotification.updatedProperties.insert(id, change.updatedProperties);
                break;
            case HistoryChange::Type::Delete: transaction.objectIDNotification.deleted.append(id); break;
            }
        }
        transaction.changes.append(std::move(change));
    }
    if (rc != SQLITE_DONE)
        return connection.error(rc);
    return transactions;
}

SqliteConnection *PersistentStore::monitor()
{
    if (m_monitor)
        return m_monitor.get();
    if (!m_loaded)
        return nullptr;
    {
        // Until a context takes the connection that loaded the store, the bookkeeping borrows it:
        // both happen on this thread only.
        QMutexLocker locker(&m_spareLock);
        if (m_spare)
            return m_spare.get();
    }
    auto opened = openConnection();
    if (!opened) {
        qCWarning(lcStore) << "Verbindung zum Datenbestand fehlgeschlagen:" << opened.error().fullDescription();
        return nullptr;
    }
    m_monitor = std::move(opened.value());
    // The commit counter of a new connection starts anew: the next look compares transactions.
    m_dataVersion = -1;
    return m_monitor.get();
}

Result<qint64> PersistentStore::newestTransaction()
{
    SqliteConnection *connection = monitor();
    if (!connection)
        return Error::store(StoreErrorCode::NoStore, QStringLiteral("Kein Datenbestand geladen"));
    auto newest = connection->queryValue(QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM Z_HISTORY_TX"));
    if (!newest)
        return newest.error();
    // Pruning keeps no row of the newest transactions only when they are all gone: the counter
    // of the table still knows the last number given.
    auto sequence = connection->queryValue(QStringLiteral("SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name='Z_HISTORY_TX'"));
    return std::max(newest.value().toLongLong(), sequence ? sequence.value().toLongLong() : 0);
}

namespace {

// Bookkeeping of the history on the main thread waits only briefly for another writer; it is
// done again later when the store is busy now.
class ShortBusyWait
{
public:
    explicit ShortBusyWait(SqliteConnection &connection) : m_connection(connection)
    {
        sqlite3_busy_timeout(m_connection.handle(), 250);
    }
    ~ShortBusyWait() { sqlite3_busy_timeout(m_connection.handle(), SqliteConnection::Options().busyTimeoutMs); }

private:
    SqliteConnection &m_connection;
};

} // namespace

void PersistentStore::noteLongWrite(bool open, QThread *writer)
{
    QMutexLocker locker(&m_longWriteLock);
    if (open) {
        m_longWriters.append(writer);
        return;
    }
    m_longWriters.removeOne(writer);
    if (m_longWriters.isEmpty())
        m_longWriteEnded.wakeAll();
}

bool PersistentStore::waitForLongWrites(std::optional<int> mostMs, bool beforeLongWrite)
{
    QMutexLocker locker(&m_longWriteLock);
    // The thread of a long write would wait for itself.
    if (m_longWriters.contains(QThread::currentThread()))
        return false;
    const QDeadlineTimer deadline = mostMs ? QDeadlineTimer(*mostMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    const auto blocked = [&] { return !m_longWriters.isEmpty() || (beforeLongWrite && m_savesGoingFirst > 0); };
    m_waitingSaves += beforeLongWrite ? 0 : 1;
    while (blocked() && m_longWriteEnded.wait(&m_longWriteLock, deadline)) {
    }
    m_waitingSaves -= beforeLongWrite ? 0 : 1;
    return !blocked();
}

void PersistentStore::noteSaveGoingFirst(bool first)
{
    QMutexLocker locker(&m_longWriteLock);
    m_savesGoingFirst += first ? 1 : -1;
    if (m_savesGoingFirst == 0)
        m_longWriteEnded.wakeAll();
}

int PersistentStore::savesWaitingForLongWrites() const
{
    QMutexLocker locker(&m_longWriteLock);
    return m_waitingSaves;
}

Status PersistentStore::noteHistoryReader(const QString &reader, qint64 transaction, bool persistent)
{
    SqliteConnection *connection = monitor();
    if (!connection)
        return Error::store(StoreErrorCode::NoStore, QStringLiteral("Kein Datenbestand geladen"));
    ShortBusyWait shortWait(*connection);
    auto statement = connection->prepare(QStringLiteral(
        "INSERT INTO Z_HISTORY_READER (reader, lastTransaction, seenAt, persistent) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(reader) DO UPDATE SET lastTransaction = max(lastTransaction, excluded.lastTransaction), "
        "seenAt = excluded.seenAt, persistent = excluded.persistent"));
    if (!statement)
        return statement.error();
    statement.value()->bindText(1, reader);
    statement.value()->bindInt64(2, transaction);
    statement.value()->bindDouble(3, Date::now().secondsSinceReference());
    statement.value()->bindInt64(4, persistent ? 1 : 0);
    const int rc = statement.value()->step();
    statement.value()->reset();
    return rc == SQLITE_DONE ? Status() : Status(connection->error(rc));
}

Status PersistentStore::removeHistoryReader(const QString &reader)
{
    SqliteConnection *connection = monitor();
    if (!connection)
        return {};
    // A close does not wait out another writer's import: a reader left behind goes with the next
    // pruning of stale readers.
    ShortBusyWait shortWait(*connection);
    auto removed = connection->queryValue(QStringLiteral("DELETE FROM Z_HISTORY_READER WHERE reader = ?"), {reader});
    return removed ? Status() : Status(removed.error());
}

Result<int> PersistentStore::pruneHistory(Date now)
{
    if (!monitor())
        return Error::store(StoreErrorCode::NoStore, QStringLiteral("Kein Datenbestand geladen"));
    SqliteConnection &connection = *monitor();
    ShortBusyWait shortWait(connection);
    Status begun = connection.begin(true);
    if (!begun)
        return begun.error();
    auto fail = [&connection](const Error &error) -> Result<int> {
        connection.rollback();
        return error;
    };
    const double oldest = now.secondsSinceReference() - historyMinimumAgeSeconds;
    auto stale = connection.queryValue(QStringLiteral("DELETE FROM Z_HISTORY_READER WHERE persistent = 0 AND seenAt < ?"),
                                       {oldest});
    if (!stale)
        return fail(stale.error());
    // Without any reader every transaction counts as merged.
    auto merged = connection.queryValue(QStringLiteral(
        "SELECT coalesce((SELECT min(lastTransaction) FROM Z_HISTORY_READER), (SELECT max(Z_PK) FROM Z_HISTORY_TX), 0)"));
    if (!merged)
        return fail(merged.error());
    auto last = connection.queryValue(QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM Z_HISTORY_TX WHERE Z_PK <= ? AND timestamp < ?"),
                                      {merged.value().toLongLong(), oldest});
    if (!last)
        return fail(last.error());
    const qint64 through = last.value().toLongLong();
    if (through == 0) {
        connection.rollback();
        return 0;
    }
    auto count = connection.queryValue(QStringLiteral("SELECT count(*) FROM Z_HISTORY_TX WHERE Z_PK <= ?"), {through});
    if (!count)
        return fail(count.error());
    for (const QString &sql : {QStringLiteral("DELETE FROM Z_HISTORY_CHANGE WHERE tx <= ?"),
                               QStringLiteral("DELETE FROM Z_HISTORY_TX WHERE Z_PK <= ?"),
                               QStringLiteral("INSERT INTO Z_METADATA (key, value) VALUES ('historyPrunedThrough', ?) "
                                              "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)")}) {
        auto done = connection.queryValue(sql, {through});
        if (!done)
            return fail(done.error());
    }
    Status committed = connection.commit();
    if (!committed)
        return fail(committed.error());
    qCDebug(lcStore) << "Verlauf bis Transaktion" << through << "entfernt";
    return count.value().toInt();
}

void PersistentStore::noteCommitted(const HistoryTransaction &transaction)
{
    Q_EMIT didCommit(transaction);
}

void PersistentStore::startWatchingForExternalChanges()
{
    if (m_pollTimer || !monitor())
        return;
    auto version = monitor()->queryValue(QStringLiteral("PRAGMA data_version"));
    m_dataVersion = version ? version.value().toLongLong() : -1;
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(m_options.externalChangePollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &PersistentStore::checkForExternalChanges);
    m_pollTimer->start();
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(logSettleMs);
    connect(m_settleTimer, &QTimer::timeout, this, &PersistentStore::checkForExternalChanges);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_path + QStringLiteral("-wal"));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &PersistentStore::logChanged);
}

void PersistentStore::logChanged(const QString &path)
{
    // A writer changes the log with every page it writes, a restore tens of thousands of times, and
    // each change would wake this thread. The watch is off until the writing has had a moment; then
    // one look sees all that was committed meanwhile, by whichever writer. The look puts the watch
    // back before it reads, so that a commit after it is noticed again.
    m_watcher->removePath(path);
    if (!m_settleTimer->isActive())
        m_settleTimer->start();
}

void PersistentStore::checkForExternalChanges()
{
    SqliteConnection *connection = monitor();
    if (!connection)
        return;
    const QString wal = m_path + QStringLiteral("-wal");
    if (!m_watcher->files().contains(wal) && QFile::exists(wal))
        m_watcher->addPath(wal);
    auto version = connection->queryValue(QStringLiteral("PRAGMA data_version"));
    if (!version || version.value().toLongLong() == m_dataVersion)
        return;
    m_dataVersion = version.value().toLongLong();
    auto newest = connection->queryValue(
        QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM Z_HISTORY_TX WHERE processToken IS NOT ?"), {m_processToken});
    if (!newest)
        return;
    const qint64 transaction = newest.value().toLongLong();
    if (transaction > m_lastExternalTransaction) {
        m_lastExternalTransaction = transaction;
        qCDebug(lcStore) << "Änderungen eines anderen Prozesses bis Transaktion" << transaction;
        Q_EMIT externalChange();
    }
}

void PersistentStore::addWillSaveHook(const QString &name, std::function<void(ObjectContext &)> hook)
{
    QMutexLocker locker(&m_hookLock);
    if (std::none_of(m_willSaveHooks.cbegin(), m_willSaveHooks.cend(), [&name](const auto &installed) { return installed.first == name; }))
        m_willSaveHooks.emplace_back(name, std::move(hook));
}

void PersistentStore::runWillSaveHooks(ObjectContext &context) const
{
    // A copy, so that a hook may run while another is installed.
    const auto hooks = [this] { QMutexLocker locker(&m_hookLock); return m_willSaveHooks; }();
    for (const auto &hook : hooks)
        hook.second(context);
}
