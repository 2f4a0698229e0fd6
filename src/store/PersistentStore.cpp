// The store file, its schema, its history and the notice of other processes' commits.
#include "store/PersistentStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include "store/LogCategories.h"
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>


namespace {

const QString metadataTable = QStringLiteral("Z_METADATA");
const QString primaryKeyTable = QStringLiteral("Z_PRIMARYKEY");

bool fileLooksLikeSQLite(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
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

PersistentStore::~PersistentStore() = default;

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
    if (!fileLooksLikeSQLite(m_path))
        return Error::store(StoreErrorCode::NotAStore,
                            QStringLiteral("Die Datei %1 ist kein Datenbestand von Quorvel.").arg(m_path));
    QDir().mkpath(QFileInfo(m_path).absolutePath());

    SqliteConnection::Options options;
    options.synchronousFull = !m_options.inMemory;
    options.maxPageCount = m_options.maxPageCount;
    auto opened = SqliteConnection::open(m_path, options);
    if (!opened)
        return opened.error();
    SqliteConnection &connection = *opened.value();

    // Read before writing anything: a file of another program or a newer version stays untouched.
    auto version = connection.queryValue(QStringLiteral("PRAGMA user_version"));
    if (!version) {
        Error error = Error::store(StoreErrorCode::NotAStore,
                                   QStringLiteral("Die Datei %1 ist kein Datenbestand von Quorvel.").arg(m_path));
        error.setUnderlying(version.error());
        return error;
    }
    const int storedVersion = version.value().toInt();
    auto hasMetadata = connection.queryValue(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {metadataTable});
    auto tableCount = connection.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!hasMetadata || !tableCount)
        return hasMetadata ? tableCount.error() : hasMetadata.error();
    if (hasMetadata.value().toInt() == 0 && (storedVersion != 0 || tableCount.value().toInt() != 0))
        return Error::store(StoreErrorCode::NotAStore,
                            QStringLiteral("Die Datei %1 ist kein Datenbestand von Quorvel.").arg(m_path));
    if (storedVersion > m_model.version())
        return Error::store(StoreErrorCode::IncompatibleVersion,
                            QStringLiteral("Der Datenbestand wurde von einer neueren Version von Quorvel geschrieben "
                                           "(Schema %1, diese Version kennt %2).")
                                .arg(storedVersion)
                                .arg(m_model.version()));

    Status wal = connection.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!wal)
        return wal.error();
    Status schema = createOrUpgradeSchema(connection, storedVersion);
    if (!schema)
        return schema.error();

    auto identifier = connection.queryValue(QStringLiteral("SELECT value FROM Z_METADATA WHERE key='storeIdentifier'"));
    if (!identifier)
        return identifier.error();
    m_identifier = QUuid::fromString(identifier.value().toString());

    auto external = connection.queryValue(QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM Z_HISTORY_TX"));
    m_lastExternalTransaction = external ? external.value().toLongLong() : 0;
    m_monitor = std::move(opened.value());
    m_loaded = true;
    startWatchingForExternalChanges();
    return {};
}

void PersistentStore::close()
{
    m_loaded = false;
    delete m_pollTimer;
    m_pollTimer = nullptr;
    delete m_watcher;
    m_watcher = nullptr;
    m_monitor.reset();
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
        QList<QStringList> indexes = entity->indexes();
        indexes.prepend({QStringLiteral("id")});
        for (const PropertyDescription *slot : entity->slots()) {
            if (slot->isToOne())
                indexes.append({slot->name});
        }
        for (const QStringList &index : std::as_const(indexes)) {
            QStringList quotedColumns;
            for (const QString &column : index)
                quotedColumns.append(quoted(column));
            const QString name = quoted(entity->name() + QLatin1Char('_') + index.join(QLatin1Char('_')));
            Status status = run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                    .arg(name, table, quotedColumns.join(QStringLiteral(", "))));
            if (!status)
                return fail(status.error());
        }
    }

    Status identifier = run(QStringLiteral("INSERT OR IGNORE INTO Z_METADATA (key, value) VALUES ('storeIdentifier', '%1')")
                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    if (!identifier)
        return fail(identifier.error());
    if (storedVersion != m_model.version()) {
        Status version = run(QStringLiteral("PRAGMA user_version=%1").arg(m_model.version()));
        if (!version)
            return fail(version.error());
    }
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

Result<QList<HistoryTransaction>> PersistentStore::fetchHistory(SqliteConnection &connection,
                                                                std::optional<qint64> after) const
{
    QList<HistoryTransaction> transactions;
    QHash<qint64, int> positions;
    auto header = connection.prepare(QStringLiteral(
        "SELECT Z_PK, timestamp, author, contextName, processToken, contextToken FROM Z_HISTORY_TX WHERE Z_PK > ? "
        "ORDER BY Z_PK"));
    if (!header)
        return header.error();
    header.value()->bindInt64(1, after.value_or(0));
    int rc;
    while ((rc = header.value()->step()) == SQLITE_ROW) {
        HistoryTransaction transaction;
        transaction.number = header.value()->columnInt64(0);
        transaction.timestamp = Date(header.value()->columnDouble(1));
        transaction.author = header.value()->columnText(2);
        transaction.contextName = header.value()->columnText(3);
        transaction.processToken = header.value()->columnText(4);
        transaction.contextToken = header.value()->columnText(5);
        positions.insert(transaction.number, int(transactions.size()));
        transactions.append(std::move(transaction));
    }
    if (rc != SQLITE_DONE)
        return connection.error(rc);
    if (transactions.isEmpty())
        return transactions;

    auto changes = connection.prepare(QStringLiteral(
        "SELECT tx, entity, objectKey, changeType, updatedProperties, tombstone FROM Z_HISTORY_CHANGE WHERE tx > ? "
        "ORDER BY tx, Z_PK"));
    if (!changes)
        return changes.error();
    changes.value()->bindInt64(1, after.value_or(0));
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

void PersistentStore::noteCommitted(const HistoryTransaction &transaction)
{
    Q_EMIT didCommit(transaction);
}

void PersistentStore::startWatchingForExternalChanges()
{
    if (m_pollTimer)
        return;
    auto version = m_monitor->queryValue(QStringLiteral("PRAGMA data_version"));
    m_dataVersion = version ? version.value().toLongLong() : -1;
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(m_options.externalChangePollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &PersistentStore::checkForExternalChanges);
    m_pollTimer->start();
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_path + QStringLiteral("-wal"));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &PersistentStore::checkForExternalChanges);
}

void PersistentStore::checkForExternalChanges()
{
    if (!m_monitor)
        return;
    const QString wal = m_path + QStringLiteral("-wal");
    if (!m_watcher->files().contains(wal) && QFile::exists(wal))
        m_watcher->addPath(wal);
    auto version = m_monitor->queryValue(QStringLiteral("PRAGMA data_version"));
    if (!version || version.value().toLongLong() == m_dataVersion)
        return;
    m_dataVersion = version.value().toLongLong();
    auto newest = m_monitor->queryValue(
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
