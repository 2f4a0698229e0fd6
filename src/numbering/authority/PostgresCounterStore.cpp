// The counter store on PostgreSQL through QtSql.
#include "numbering/authority/PostgresCounterStore.h"

#include "numbering/authority/PostgresConnectionProbe.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {

// Keeps the counters in one PostgreSQL table and makes each save depend on the change tag seen at
// load, so machines can share a record without holding a lock between load and save. Both
// operations go through open, which connects and prepares the table when needed. After a failed
// open or a lost connection the connection is dropped, and the next call starts afresh. Qt ties a
// connection to the thread that created it, so open, load, save and the destructor belong on one
// thread.
Q_LOGGING_CATEGORY(counterStoreLog, "quorvel.numbering.counterstore")

constexpr char driverName[] = "QPSQL";

// One table for every record; the name keeps the record type the counters share.
constexpr char createTable[] = "CREATE TABLE IF NOT EXISTS document_number_counter ("
                               " record_name text PRIMARY KEY,"
                               " last_number bigint NOT NULL,"
                               " change_tag bigint NOT NULL,"
                               " written_at timestamptz NOT NULL DEFAULT now())";

}

// Nothing connects here. Qt registers connections by name for the whole process, so a fresh UUID
// keeps two stores from replacing or closing each other's connection.
PostgresCounterStore::PostgresCounterStore(CounterDatabase database, QString password)
    : m_database(std::move(database))
    , m_password(std::move(password))
    , m_connectionName(QStringLiteral("counters-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

PostgresCounterStore::~PostgresCounterStore()
{
    // There is nothing to close when open never got as far as registering a connection or has
    // dropped it again.
    if (QSqlDatabase::contains(m_connectionName)) {
        connection().close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool PostgresCounterStore::driverAvailable()
{
    return QSqlDatabase::isDriverAvailable(QLatin1String(driverName));
}

QSqlDatabase PostgresCounterStore::connection() const
{
    // The false keeps Qt from opening the connection on its own, so open decides when to connect
    // and sees the error.
    return QSqlDatabase::database(m_connectionName, false);
}

void PostgresCounterStore::dropConnection()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The inner block ends this handle before removeDatabase, which must not run while a
            // handle or query still uses the connection.
            QSqlDatabase db = connection();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // The timeout set in open belongs to the server session, so a new connection has to go through
    // the table step again.
    m_schemaReady = false;
}

// Works in two stages: a state from the server settles the meaning by itself, and only without one
// is the client text searched. State "3D000" gives the sentence about the missing database,
// whatever the client text says.
QString PostgresCounterStore::connectionFailure(
    const QString& state, const QString& clientText, const CounterDatabase& database)
{
    const QString certificate = database.rootCertificateFile();
    QString meaning;
    // The server answered: its SQLSTATE code says why, whatever language it writes in.
    if (state == QLatin1String("28P01"))
        meaning = QStringLiteral("Benutzer oder Passwort sind falsch.");
    else if (state == QLatin1String("53300"))
        meaning = QStringLiteral("Der Server ist voll: Er nimmt gerade keine weitere Verbindung an. Bitte später noch "
                                 "einmal versuchen oder den Betreiber fragen.");
    else if (state == QLatin1String("28000"))
        meaning = QStringLiteral("Der Server lässt diesen Rechner oder Benutzer nicht zu.");
    else if (state == QLatin1String("3D000"))
        meaning = QStringLiteral("Diese Datenbank gibt es auf dem Server nicht.");
    else if (state == QLatin1String("57P03"))
        meaning = QStringLiteral("Der Server startet gerade oder fährt herunter. Bitte gleich noch einmal versuchen.");
    else if (!state.isEmpty())
        meaning = QStringLiteral("Der Server hat die Verbindung abgelehnt (Fehlercode %1).").arg(state);
    // Any state that is not empty has filled the meaning by now, at least through the general
    // branch, so the code below runs only without a state.
    if (!meaning.isEmpty())
        return QStringLiteral("Keine Verbindung zur Zählerdatenbank: ") + meaning;

    // The client failed before the server answered: libpq's own texts, read untranslated.
    const auto says = [&clientText](std::initializer_list<const char*> signs) {
        // One matching sign is enough and case is ignored. Where two lists are joined with &&,
        // each must supply a match.
        return std::any_of(signs.begin(), signs.end(),
            [&](const char* sign) { return clientText.contains(QLatin1String(sign), Qt::CaseInsensitive); });
    };
    // The order matters: the later branch with the bare signs "SSL" and "certificate" also matches
    // most of the texts meant for the narrower certificate branches, so it must stay behind them.
    if (says({ "root certificate file" }) && says({ "does not exist", "no such file" }))
        meaning = QStringLiteral("Das Zertifikat der Zertifizierungsstelle fehlt: Die Datei „%1“ gibt es nicht. "
                                 "Bitte die Datei wählen, die der Betreiber des Servers mitgibt.")
                      .arg(certificate);
    else if (says({ "does not match host name" }))
        meaning = QStringLiteral("Das Zertifikat des Servers gilt nicht für den Namen „%1“.").arg(database.host.trimmed());
    else if (says({ "certificate verify failed", "self-signed certificate", "self signed certificate",
                 "unable to get local issuer", "certificate has expired" }))
        meaning = QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig: Die Zertifizierungsstelle in "
                                 "„%1“ hat es nicht unterschrieben.")
                      .arg(certificate);
    else if (says({ "could not read root certificate", "could not load root certificate", "no certificate" }))
        meaning = QStringLiteral("Die Datei „%1“ enthält kein lesbares Zertifikat.").arg(certificate);
    else if (says({ "server does not support SSL", "SSL", "certificate" }))
        meaning = QStringLiteral("Die Verbindung lässt sich nicht sicher prüfen: Der Server bietet keine "
                                 "verschlüsselte Verbindung mit einem Zertifikat an, das sich mit „%1“ prüfen lässt.")
                      .arg(certificate);
    else if (says({ "could not translate host name", "Name or service not known", "name resolution" }))
        meaning = QStringLiteral("Einen Server dieses Namens gibt es nicht.");
    else if (says({ "Connection refused" }))
        meaning = QStringLiteral("Der Server nimmt keine Verbindungen an. Läuft er, und stimmen Server und Port?");
    else if (says({ "timeout expired", "timed out" }))
        meaning = QStringLiteral("Der Server antwortet nicht.");
    else if (says({ "Network is unreachable", "No route to host" }))
        meaning = QStringLiteral("Das Netzwerk zum Server ist nicht erreichbar.");
    if (meaning.isEmpty()) {
        // Only the first line goes into the sentence, with runs of blanks collapsed, since libpq
        // texts can span several lines.
        const QString technical = clientText.section(QLatin1Char('\n'), 0, 0).simplified();
        meaning = technical.isEmpty()
            ? QStringLiteral("Der Server hat keinen Grund genannt.")
            : QStringLiteral("Die Verbindung ist fehlgeschlagen (%1).").arg(technical);
    }
    return QStringLiteral("Keine Verbindung zur Zählerdatenbank: ") + meaning;
}

QString PostgresCounterStore::tableFailure(const QSqlError& error)
{
    // For this driver the native error code is the SQLSTATE, the same kind of code the probe
    // extracts for connection failures.
    const QString state = error.nativeErrorCode();
    // Another machine holds a lock on the table (it is being created or changed): the statement
    // timeout or the lock wait ends first.
    if (state == QLatin1String("55P03") || state == QLatin1String("57014") || state == QLatin1String("40P01"))
        return QStringLiteral("Die Zählertabelle ist gerade von einem anderen Rechner gesperrt. Bitte gleich noch "
                              "einmal versuchen.");
    if (state == QLatin1String("53100") || state == QLatin1String("53200"))
        return QStringLiteral("Der Server ist voll: Auf ihm ist kein Platz für die Zählertabelle frei.");
    if (state == QLatin1String("42501"))
        return QStringLiteral("Der Benutzer darf in dieser Datenbank keine Tabelle anlegen.");
    // The server's own words may be in any language: the code alone goes into the German sentence.
    if (state.isEmpty())
        return QStringLiteral("Die Zählertabelle ist nicht verfügbar.");
    return QStringLiteral("Die Zählertabelle ist nicht verfügbar (Fehlercode %1).").arg(state);
}

// Made to be called before each operation: with an open connection and a prepared table it sends
// nothing to the server. Otherwise it does the missing steps and returns a German reason if one of
// them fails.
std::optional<QString> PostgresCounterStore::open()
{
    if (!driverAvailable())
        return QStringLiteral("Der PostgreSQL-Treiber ist nicht installiert.");
    if (!m_database.isComplete())
        return QStringLiteral("Server, Datenbank und Benutzer müssen angegeben sein.");
    // connectOptions leaves out a path with a semicolon, and libpq would then fall back to its
    // default certificate instead of the chosen one, so the path is refused before connecting.
    if (!m_database.hasUsableCertificatePath())
        return QStringLiteral("Der Pfad des CA-Zertifikats darf kein Semikolon enthalten.");
    // The options are set once per registration and must be in place before the connection opens.
    // dropConnection removes the registration, so the next call sets them anew.
    if (!QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driverName), m_connectionName);
        db.setHostName(m_database.host.trimmed());
        db.setPort(m_database.port);
        db.setDatabaseName(m_database.database.trimmed());
        db.setUserName(m_database.user.trimmed());
        db.setPassword(m_password);
        db.setConnectOptions(m_database.connectOptions());
    }
    std::optional<QString> failure;
    {
        QSqlDatabase db = connection();
        // open is tried only on a closed connection. One that opens here goes on to the table
        // step, and one whose table is already confirmed skips both.
        if (!db.isOpen() && !db.open()) {
            // The driver keeps only the message, in the server's language: a second attempt of our
            // own learns the SQLSTATE code. The texts name host and user, never the password.
            const QString reason = db.lastError().databaseText().trimmed();
            // The second attempt has a time limit of its own, so with 5 seconds each a silent
            // server can take about 10. It may also succeed, for instance when the server has just
            // come up; then the driver's text is judged without a state.
            const std::optional<PostgresConnectionProbe::Failure> probed
                = PostgresConnectionProbe::probe(m_database, m_password);
            qCWarning(counterStoreLog) << "Verbindung zur Zählerdatenbank fehlgeschlagen:" << reason
                                       << (probed ? probed->state : QString());
            failure = probed ? connectionFailure(probed->state, probed->clientText, m_database)
                             : connectionFailure({}, reason, m_database);
        } else if (!m_schemaReady) {
            // The steps below stop at the first failure: timeout, notice level, table, empty read.
            // The timeout comes first so that it already bounds the creation. The read returns no
            // row, yet it needs the table's lock and the right to read, so a problem with either
            // shows up here and not at the first load.
            QSqlQuery query(db);
            // PostgreSQL takes 0 as no timeout at all, so the value is raised to at least 1
            // millisecond. It holds for the session and so bounds later loads and saves too.
            const QString timeout
                = QStringLiteral("SET statement_timeout = %1").arg(qMax(1, m_database.statementTimeoutMilliseconds));
            // Two machines creating the table at the same moment: one of them fails, and finds the
            // table there afterwards.
            auto tableReady = [&query] {
                // Any failed creation is accepted if the table exists, which also admits a user
                // who may not create tables. to_regclass gives NULL for a missing table instead of
                // an error.
                return query.exec(QLatin1String(createTable))
                    || (query.exec(QStringLiteral("SELECT to_regclass('document_number_counter') IS NOT NULL"))
                        && query.next() && query.value(0).toBool());
            };
            // The probe waits for a lock another machine holds on the table, bounded by the timeout.
            if (!query.exec(timeout) || !query.exec(QStringLiteral("SET client_min_messages = warning"))
                || !tableReady() || !query.exec(QStringLiteral("SELECT 1 FROM document_number_counter LIMIT 0"))) {
                const QSqlError error = query.lastError();
                qCWarning(counterStoreLog) << "Zählertabelle nicht bereit:" << error.databaseText().trimmed();
                failure = tableFailure(error);
            } else {
                m_schemaReady = true;
            }
        }
    }
    // Dropping waits until the block above has released its handle and query, which is why the
    // failure is carried in a variable and not returned from inside.
    if (failure)
        dropConnection();
    return failure;
}

bool PostgresCounterStore::ensureOpen()
{
    // The reason is discarded here, because load and save can report only an error kind.
    return !open().has_value();
}

CounterStoreError PostgresCounterStore::classify(const QSqlError& error)
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("53100"))
        return CounterStoreError::quotaExceeded;
    // A unique violation can only mean that another machine created the record first.
    if (state == QLatin1String("23505") || state == QLatin1String("40001"))
        return CounterStoreError::conflict;
    // A statement timeout, a lost connection and an unknown code all end here, since none of them
    // confirms what happened to the write.
    return CounterStoreError::unavailable;
}

CounterStore::LoadResult PostgresCounterStore::load(const QString& recordName)
{
    if (!ensureOpen())
        return CounterStoreError::unavailable;
    QSqlQuery query(connection());
    // This must be set before the query runs. The single row is read once, so the driver need not
    // support moving back.
    query.setForwardOnly(true);
    // Both times come from the server's clock: a record written at 12:00:00 and read at 12:01:30
    // has an age of 90 seconds on any machine.
    query.prepare(QStringLiteral("SELECT last_number, change_tag, EXTRACT(EPOCH FROM now() - written_at)"
                                 " FROM document_number_counter WHERE record_name = ?"));
    query.addBindValue(recordName);
    if (!query.exec()) {
        qCWarning(counterStoreLog) << "Zähler nicht lesbar:" << query.lastError().databaseText();
        // Worked out before the query is reset, because the reset also clears its last error.
        const bool broken = !connection().isOpen() || query.lastError().type() == QSqlError::ConnectionError;
        // An empty query releases the result, so that dropConnection can remove the connection.
        query = QSqlQuery();
        // A failed statement on a working connection keeps that connection. A broken one is
        // dropped and this load still fails; the next call reconnects.
        if (broken)
            dropConnection();
        return CounterStoreError::unavailable;
    }
    LoadedCounter loaded;
    loaded.key = recordName;
    // The record name is the primary key, so there is at most one row. Without a row the value
    // stays 0 and the version none, which sends a later save to the INSERT.
    if (query.next()) {
        bool valueOk = false;
        bool tagOk = false;
        const qint64 value = query.value(0).toLongLong(&valueOk);
        const qint64 tag = query.value(1).toLongLong(&tagOk);
        // Without a readable tag the record would look like a missing one to save, so the load
        // fails instead.
        if (!tagOk)
            return CounterStoreError::unavailable;
        loaded.value = valueOk ? value : 0;
        loaded.version = tag;
        loaded.ageSeconds = query.value(2).toDouble();
    }
    return loaded;
}

std::optional<CounterStoreError> PostgresCounterStore::save(const LoadedCounter& loaded, qint64 value)
{
    if (!ensureOpen())
        return CounterStoreError::unavailable;
    QSqlQuery query(connection());
    if (loaded.version) {
        // Comparing and writing are one statement: of two machines that loaded tag 7, the first
        // sets 8 and the second matches no row. The tag rises even when the value stays the same,
        // so a value changed and changed back is still noticed.
        query.prepare(QStringLiteral("UPDATE document_number_counter SET last_number = ?, change_tag = change_tag + 1,"
                                     " written_at = now() WHERE record_name = ? AND change_tag = ?"));
        query.addBindValue(value);
        query.addBindValue(loaded.key);
        query.addBindValue(*loaded.version);
    } else {
        // A new record starts with tag 1. If another machine created it first, the statement
        // writes no row instead of failing, and that is reported as a conflict below.
        query.prepare(QStringLiteral("INSERT INTO document_number_counter (record_name, last_number, change_tag)"
                                     " VALUES (?, ?, 1) ON CONFLICT (record_name) DO NOTHING"));
        query.addBindValue(loaded.key);
        query.addBindValue(value);
    }
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        qCWarning(counterStoreLog) << "Zähler nicht geschrieben:" << error.nativeErrorCode() << error.databaseText();
        CounterStoreError kind = classify(error);
        query = QSqlQuery();
        // Only a lost connection is dropped. After a statement timeout, for example, the
        // connection stays in use.
        if (kind == CounterStoreError::unavailable && error.type() == QSqlError::ConnectionError)
            dropConnection();
        if (kind == CounterStoreError::quotaExceeded) {
            // A record that changed meanwhile is a conflict, whatever else went wrong: the caller
            // reloads instead of telling the user the storage is full.
            const LoadResult now = load(loaded.key);
            // Missing versions count in the comparison: a record loaded as missing that now has
            // tag 1 is a conflict. If the reload fails, the full storage is reported.
            if (const auto* current = std::get_if<LoadedCounter>(&now); current && current->version != loaded.version)
                kind = CounterStoreError::conflict;
        }
        return kind;
    }
    // Autocommit: exactly one row written is a confirmed write; none is a conflict; anything else
    // (the driver could not tell) is never taken for success.
    const int affected = query.numRowsAffected();
    if (affected == 1)
        return std::nullopt;
    if (affected == 0)
        return CounterStoreError::conflict;
    // Qt gives -1 when the number of rows is unknown. The update loop stops on this error, so a
    // write that may have happened is not repeated.
    return CounterStoreError::unavailable;
}
