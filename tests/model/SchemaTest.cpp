// Opening store files: new, older schema, current schema (opened without the schema step), newer schema,
// foreign files, and a process killed mid-save.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <csignal>

namespace {

// SHA-256 over the whole file, so a single changed byte shows. A file that cannot be opened gives
// an empty array.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs SQL on a connection of its own, past the controller, to put a file into a state the app
// itself would not write. A failed ASSERT leaves only this helper, not the calling test.
void execute(const QString &path, const QString &sql)
{
    auto connection = SqliteConnection::open(path, {});
    ASSERT_TRUE(connection.ok());
    Status status = connection.value()->exec(sql);
    ASSERT_TRUE(status.ok()) << qPrintable(status.error().fullDescription());
}

} // namespace

// Opening a store with a lower schema version adds the missing column, keeps the existing rows and
// raises the version number.
TEST_F(StoreTest, OlderSchemaIsUpgradedInPlace)
{
    view().insert<Client>()->setLastName(QStringLiteral("Bestand"));
    ASSERT_SAVED(view());
    closeController();
    // The store as an older version wrote it: without a later column, schema version 0.
    execute(storePath(), QStringLiteral("ALTER TABLE \"Client\" DROP COLUMN \"siret\"; PRAGMA user_version=0;"));

    openController();
    auto clients = view().fetch<Client>(Client::fetchRequest());
    ASSERT_EQ(clients.value().size(), 1);
    EXPECT_EQ(clients.value().first()->lastName(), QStringLiteral("Bestand"));
    EXPECT_FALSE(clients.value().first()->siret().has_value());
    // Writing to the restored column shows that it exists in the table, and not merely that the
    // model reads it as empty.
    clients.value().first()->setSiret(QStringLiteral("73282932000074"));
    ASSERT_SAVED(view());
    closeController();
    auto connection = SqliteConnection::open(storePath(), {});
    // Checked with plain SQL on a new connection, so the result does not rest on the model's own
    // reading.
    EXPECT_EQ(connection.value()->queryValue(QStringLiteral("PRAGMA user_version")).value().toInt(), TallwickModel::version);
    EXPECT_EQ(connection.value()->queryValue(QStringLiteral("SELECT siret FROM Client")).value().toString(),
              QStringLiteral("73282932000074"));
}

// The schema step depends on the fingerprint stored in the file. The dropped index serves as the
// probe: it comes back only when the step runs.
TEST_F(StoreTest, SchemaStepRunsAgainOnlyWhenTheModelAsksForMore)
{
    view().insert<Client>()->setLastName(QStringLiteral("Bestand"));
    ASSERT_SAVED(view());
    closeController();
    const QString trashIndex = QStringLiteral("Invoice_companyID_trashedAt_set");
    // Opens a new connection on each call and so sees the file as it is at that moment. A missing
    // index gives an empty string.
    auto indexSql = [&] {
        auto connection = SqliteConnection::open(storePath(), {});
        return connection.value()
            ->queryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=?"), {trashIndex})
            .value()
            .toString();
    };
    // Only the rows in the trash are in the index, and a company's trash is read through it.
    EXPECT_TRUE(indexSql().endsWith(QStringLiteral("WHERE \"trashedAt\" IS NOT NULL"))) << qPrintable(indexSql());
    {
        auto connection = SqliteConnection::open(storePath(), {});
        // SQLite uses a partial index only when the query's conditions imply the index's own, so
        // the query has to repeat "trashedAt IS NOT NULL". The fourth column of each plan row,
        // index 3, names the table and index used.
        auto plan = connection.value()->prepareUncached(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT Z_PK FROM Invoice WHERE companyID IS NULL AND trashedAt IS NOT NULL"));
        ASSERT_TRUE(plan.ok());
        QString steps;
        while (plan.value()->step() == SQLITE_ROW)
            steps += plan.value()->columnText(3);
        EXPECT_TRUE(steps.contains(trashIndex)) << qPrintable(steps);
    }

    // A file whose schema step already ran for this model is opened without it ...
    execute(storePath(), QStringLiteral("DROP INDEX \"%1\"").arg(trashIndex));
    // Dropping the index left the fingerprint alone. It still matches the model, so this opening
    // skips the step and the index stays missing.
    openController();
    closeController();
    EXPECT_TRUE(indexSql().isEmpty());
    // ... and one written for another model gets what this one declares.
    execute(storePath(), QStringLiteral("UPDATE Z_METADATA SET value='anderes Modell' WHERE key='schemaFingerprint'"));
    // The fingerprint now differs, so the step runs: the index is created again and the client's
    // row survives.
    openController();
    EXPECT_EQ(view().fetch<Client>(Client::fetchRequest()).value().size(), 1);
    closeController();
    EXPECT_FALSE(indexSql().isEmpty());
}

TEST_F(StoreTest, StoreFilesAreMarkedInTheirHeaderAndOlderStoresAtTheirNextOpening)
{
    view().insert<Client>()->setLastName(QStringLiteral("Bestand"));
    ASSERT_SAVED(view());
    closeController();
    const auto applicationID = [&] {
        auto connection = SqliteConnection::open(storePath(), {});
        return connection.value()->queryValue(QStringLiteral("PRAGMA application_id")).value().toLongLong();
    };
    // Written out here instead of being taken from the store code, so a changed mark there makes
    // this test fail.
    constexpr qlonglong marked = 0x54574b31;
    EXPECT_EQ(applicationID(), marked);

    // A store written before stores were marked: opened as before, and marked.
    execute(storePath(), QStringLiteral("PRAGMA application_id=0"));
    // No save happens before the store is closed again, so the mark must come from the opening
    // itself.
    openController();
    EXPECT_EQ(view().fetch<Client>(Client::fetchRequest()).value().size(), 1);
    closeController();
    EXPECT_EQ(applicationID(), marked);
}

TEST_F(StoreTest, NewerStoreIsLeftUntouchedAndReported)
{
    view().insert<Client>();
    ASSERT_SAVED(view());
    closeController();
    // The checkpoint moves the contents of the write-ahead log into the main file, the only file
    // the digest covers. The version is set one above the model's own, the smallest step that
    // counts as newer.
    execute(storePath(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA user_version=%1;").arg(TallwickModel::version + 1));
    const QByteArray before = digest(storePath());

    // Placed in the fixture's own member, so view(), controller() and closeController() below work
    // on this controller.
    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get());
    ASSERT_TRUE(controller().loadState()->error().has_value());
    EXPECT_EQ(controller().loadState()->error()->code(), StoreErrorCode::IncompatibleVersion);
    EXPECT_FALSE(view().fetch(Client::fetchRequest()).ok());
    // The file has not changed, so trying again must fail as well.
    EXPECT_FALSE(controller().retryLoadingStores());
    // Closed before the second digest, so that a write made while closing would show too.
    closeController();
    EXPECT_EQ(digest(storePath()), before);
}

// Two kinds of foreign file are refused alike: one that is no database at all, and a valid SQLite
// database that belongs to something else.
TEST(StoreFiles, ForeignFilesAreNotTouched)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    const QString text = dir.filePath(QStringLiteral("letter.sqlite"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Sehr geehrte Damen und Herren, dies ist keine Datenbank.");
    }
    const QString foreign = dir.filePath(QStringLiteral("other-app.sqlite"));
    execute(foreign, QStringLiteral("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');"));
    for (const QString &path : {text, foreign}) {
        const QByteArray before = digest(path);
        {
            // Lives in a block of its own, so the controller is gone before the file is compared.
            PersistenceController controller(false, path, &defaults);
            ASSERT_TRUE(controller.loadState()->error().has_value()) << qPrintable(path);
            EXPECT_EQ(controller.loadState()->error()->code(), StoreErrorCode::NotAStore);
            EXPECT_FALSE(controller.retryLoadingStores());
        }
        EXPECT_EQ(digest(path), before) << qPrintable(path);
        // A log file left beside it would mean the foreign database had been opened for writing.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    }
}

// A failed load is not final: the same controller can load a store later, without being built
// again.
TEST(StoreFiles, RetryLoadsTheStoreOnceItCanBeOpened)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    const QString path = dir.filePath(QStringLiteral("later.sqlite"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not yet a store");
    }
    PersistenceController controller(false, path, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    // With the text file gone the path is free, and the retry creates a new store there.
    QFile::remove(path);
    EXPECT_TRUE(controller.retryLoadingStores());
    EXPECT_FALSE(controller.loadState()->error().has_value());
    // An insert and a save prove that the store really works, beyond the error being cleared.
    controller.viewContext().insert<Client>();
    EXPECT_TRUE(controller.viewContext().saveIfChanged().ok());
}

// A save that the writer has reported must survive a SIGKILL at any later moment. Each round goes
// on with the store the last kill left behind, so recovery is tested on a file that was already
// recovered.
TEST_F(StoreTest, KillingTheProcessMidSaveLosesNoCompletedSave)
{
    closeController();
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER_PATH), {storePath(), QStringLiteral("loop")});
        ASSERT_TRUE(writer.waitForStarted());
        QStringList reported;
        // Let it save a while, then kill it without warning.
        const int wanted = 20 + round * 15;
        // Waits for 20, 35 and then 50 reported lines, so the kill comes after a different number
        // of saves in each round. The short read timeout lets the condition be checked again and
        // again.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            writer.waitForReadyRead(10);
            while (writer.canReadLine())
                reported.append(QString::fromUtf8(writer.readLine()).trimmed());
            return reported.size() >= wanted;
        }, 20000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        // The process has to be gone before the rest of its output is read. Lines sent before the
        // kill also stand for completed saves, and canReadLine leaves out one that was cut off.
        writer.waitForFinished();
        while (writer.canReadLine())
            reported.append(QString::fromUtf8(writer.readLine()).trimmed());

        openController();
        for (const QString &line : std::as_const(reported)) {
            // Takes everything from the third space-separated field on: "a b c" gives "c".
            const QString id = line.section(QLatin1Char(' '), 2);
            // Exactly 1, so the invoice was neither lost nor stored twice.
            EXPECT_EQ(view().count(Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(id)))).value(), 1)
                << qPrintable(line);
        }
        auto integrity = SqliteConnection::open(storePath(), {});
        // SQLite answers with the single row "ok" when it finds no damage and with a description
        // of the problems otherwise.
        EXPECT_EQ(integrity.value()->queryValue(QStringLiteral("PRAGMA integrity_check")).value().toString(), QStringLiteral("ok"));
        closeController();
    }
}
