// Opening a backup for a restore: the private staged copy, the manifest's checks, archives that are
// refused as unreadable or newer, and the entity files read in memory.
#include "backup/BackupArchive.h"
#include "backup/BackupError.h"
#include "backup/CounterStoreImportState.h"
#include "backup/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

BackupManifest manifestWith(QList<BackupManifest::EntityInfo> entities)
{
    BackupManifest manifest;
    manifest.createdAt = QDateTime(QDate(2026, 3, 5), QTime(13, 7, 9), Qt::UTC);
    manifest.appVersion = QStringLiteral("1.4");
    manifest.entities = std::move(entities);
    return manifest;
}

BackupManifest::EntityInfo entity(const char* name)
{
    const QString text = QString::fromLatin1(name);
    return { text, QStringLiteral("data/") + text + QStringLiteral(".json"), 1, {}, {} };
}

const QByteArray clients = R"([{"attributes":{"lastName":"Müller","logo":{"base64":"AAE="}},"id":"00000000-0000-4000-8000-000000000001","relationships":{}}])";

class BackupArchiveTest : public ::testing::Test
{
protected:
    QString archive(const QList<std::pair<QString, QByteArray>>& entries, const QString& name = QStringLiteral("Sicherung.twbackup"))
    {
        const QString path = m_dir.filePath(name);
        auto zip = ZipArchiveWriter::create(path, true);
        EXPECT_TRUE(zip.ok());
        for (const auto& [entryName, data] : entries)
            EXPECT_TRUE((*zip)->addEntry(entryName, data, QDateTime::currentDateTime(), true).ok());
        EXPECT_TRUE((*zip)->finish().ok());
        return path;
    }

    QString backup(const BackupManifest& manifest, QList<std::pair<QString, QByteArray>> files = {})
    {
        files.prepend({ QStringLiteral("manifest.json"), manifest.toJson() });
        return archive(files);
    }

    QTemporaryDir m_dir;
};

TEST_F(BackupArchiveTest, APickedFileIsStagedUnderItsNameInANewBackupFolder)
{
    const QString chosen = backup(manifestWith({ entity("Client") }), { { QStringLiteral("data/Client.json"), clients } });
    QFile original(chosen);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    const QString temporary = m_dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);

    Result<QString> staged = BackupArchive::stageCopy(chosen, temporary);
    ASSERT_TRUE(staged.ok());
    const QFileInfo info(*staged);
    EXPECT_EQ(info.fileName(), QStringLiteral("Sicherung.twbackup"));
    EXPECT_TRUE(info.dir().dirName().startsWith(QStringLiteral("Backup-")));
    EXPECT_EQ(QDir(info.dir().absolutePath() + QStringLiteral("/..")).canonicalPath(), QDir(temporary).canonicalPath());
    QFile copy(*staged);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), before);
    EXPECT_TRUE(QFile::exists(chosen));

    BackupArchive::removeStagingFolder(*staged);
    EXPECT_FALSE(info.dir().exists());
    // A file that cannot be copied leaves no folder behind.
    EXPECT_FALSE(BackupArchive::stageCopy(m_dir.filePath(QStringLiteral("fehlt.twbackup")), temporary).ok());
    EXPECT_TRUE(QDir(temporary).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A FIFO opened as a backup is no backup: its copy would wait for a writer for good.
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("Leitung.twbackup")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const Result<QString> piped = BackupArchive::stageCopy(QString::fromLocal8Bit(fifo), temporary);
    ASSERT_FALSE(piped.ok());
    EXPECT_EQ(piped.error().description(), BackupError::notABackup().description());
    EXPECT_TRUE(QDir(temporary).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(BackupArchiveTest, TheEntityFilesAreReadInMemory)
{
    const QString path = backup(manifestWith({ entity("Client"), entity("Supplier") }),
        { { QStringLiteral("data/Client.json"), clients }, { QStringLiteral("data/Supplier.json"), "[]" } });
    auto opened = BackupArchive::open(path);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ((*opened)->manifest().appVersion, QStringLiteral("1.4"));
    EXPECT_EQ((*opened)->manifest().createdAt, QDateTime(QDate(2026, 3, 5), QTime(13, 7, 9), Qt::UTC));
    auto records = (*opened)->readRecords();
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records->value(QStringLiteral("Client")).size(), 1);
    const BackupRecord& client = records->value(QStringLiteral("Client")).front();
    EXPECT_EQ(client.attributes.value(QStringLiteral("lastName")), BackupValue::ofString(QStringLiteral("Müller")));
    EXPECT_EQ(client.attributes.value(QStringLiteral("logo")), BackupValue::ofBytes(QByteArray("\x00\x01", 2)));
    EXPECT_TRUE(records->contains(QStringLiteral("Supplier")));
    EXPECT_TRUE(records->value(QStringLiteral("Supplier")).isEmpty());
}

TEST_F(BackupArchiveTest, EachRefusalNamesItsCause)
{
    using Kind = BackupError::Kind;
    BackupManifest foreign = manifestWith({});
    foreign.format = QStringLiteral("other-backup");
    const QByteArray oneClient = manifestWith({ entity("Client") }).toJson();
    const QByteArray record = R"({"attributes":{},"id":"00000000-0000-4000-8000-000000000001","relationships":{}})";
    struct Case
    {
        const char* what;
        QList<std::pair<QString, QByteArray>> entries;
        bool opens;
        Kind kind;
        QString says;
    };
    const QString notOurs = QStringLiteral("Diese Datei ist keine Quorvel-Sicherung.");
    const QString damaged = QStringLiteral("Die Sicherungsdatei ist beschädigt und lässt sich nicht lesen.");
    const QString unknownVersion = QStringLiteral("Diese Sicherung stammt von einer neueren oder unbekannten Version");
    // A manifest of ours with a key taken out, or set to a value.
    const auto changed = [&](const char* key, const QJsonValue& value = QJsonValue::Undefined) {
        QJsonObject object = QJsonDocument::fromJson(manifestWith({}).toJson()).object();
        if (value.isUndefined())
            object.remove(QLatin1String(key));
        else
            object.insert(QLatin1String(key), value);
        return QJsonDocument(object).toJson();
    };
    QJsonObject withoutVersions = QJsonDocument::fromJson(manifestWith({}).toJson()).object();
    for (const char* key : { "formatVersion", "appVersion", "appBuild" })
        withoutVersions.remove(QLatin1String(key));
    const QList<Case> cases {
        { "no manifest", { { QStringLiteral("data/Client.json"), "[]" } }, false, Kind::notABackup, notOurs },
        // Ours by its format, of no version this one knows.
        { "without its version keys", { { QStringLiteral("manifest.json"), QJsonDocument(withoutVersions).toJson() } },
            false, Kind::newerVersion, unknownVersion },
        { "a version that is no number",
            { { QStringLiteral("manifest.json"), changed("formatVersion", QStringLiteral("1")) } }, false,
            Kind::newerVersion, unknownVersion },
        { "version 0", { { QStringLiteral("manifest.json"), changed("formatVersion", 0) } }, false, Kind::newerVersion,
            unknownVersion },
        // Of this version but not to be read: damaged, not someone else's.
        { "this version without its date", { { QStringLiteral("manifest.json"), changed("createdAt") } }, false,
            Kind::damaged, damaged },
        { "manifest no JSON", { { QStringLiteral("manifest.json"), "{" } }, false, Kind::notABackup, notOurs },
        { "another format", { { QStringLiteral("manifest.json"), foreign.toJson() } }, false, Kind::notABackup,
            notOurs },
        { "manifest over 16 MiB", { { QStringLiteral("manifest.json"), QByteArray((16 << 20) + 1, ' ') } }, false,
            Kind::notABackup, notOurs },
        { "an entity listed twice",
            { { QStringLiteral("manifest.json"), manifestWith({ entity("Client"), entity("Client") }).toJson() },
                { QStringLiteral("data/Client.json"), clients } },
            false, Kind::notABackup, notOurs },
        { "the device's own report",
            { { QStringLiteral("manifest.json"), manifestWith({ entity("DeviceReport") }).toJson() },
                { QStringLiteral("data/DeviceReport.json"), "[]" } },
            false, Kind::notABackup, notOurs },
        { "an entity file missing", { { QStringLiteral("manifest.json"), oneClient } }, true, Kind::damaged, damaged },
        { "a malformed record",
            { { QStringLiteral("manifest.json"), oneClient },
                { QStringLiteral("data/Client.json"), R"([{"id":"x","attributes":{"a":[1]},"relationships":{}}])" } },
            true, Kind::damaged, damaged },
        { "an array never closed",
            { { QStringLiteral("manifest.json"), oneClient }, { QStringLiteral("data/Client.json"), "[" + record } },
            true, Kind::damaged, damaged },
        { "bytes after the array",
            { { QStringLiteral("manifest.json"), oneClient },
                { QStringLiteral("data/Client.json"), "[" + record + "] x" } },
            true, Kind::damaged, damaged },
        { "more records than the manifest lists",
            { { QStringLiteral("manifest.json"), oneClient },
                { QStringLiteral("data/Client.json"), "[" + record + "," + record + "]" } },
            true, Kind::damaged, damaged },
        { "one record over 16 MiB",
            { { QStringLiteral("manifest.json"), oneClient },
                { QStringLiteral("data/Client.json"),
                    R"([{"attributes":{"name":")" + QByteArray(17 << 20, 'a')
                        + R"("},"id":"x","relationships":{}}])" } },
            true, Kind::tooLarge, QStringLiteral("16 MiB") },
    };
    for (const Case& c : cases) {
        auto opened = BackupArchive::open(archive(c.entries, QStringLiteral("case.twbackup")));
        Error failure;
        if (opened.ok()) {
            ASSERT_TRUE(c.opens) << c.what;
            auto records = (*opened)->readRecords();
            ASSERT_FALSE(records.ok()) << c.what;
            failure = records.error();
        } else {
            ASSERT_FALSE(c.opens) << c.what;
            failure = opened.error();
        }
        EXPECT_EQ(BackupError::kind(failure), c.kind) << c.what;
        EXPECT_TRUE(failure.description().contains(c.says)) << c.what << ": " << failure.description().toStdString();
    }
}

TEST_F(BackupArchiveTest, OfTwoFilesThatCannotBeReadTheFirstTheManifestListsNamesTheCause)
{
    // The files are read side by side, the larger first: the cause given is still that of the first
    // file in the manifest's order, whichever was found first.
    // The invoices fail at once, the clients only after many records that read.
    const QByteArray malformed = R"([{"id":"x","attributes":{"a":[1]},"relationships":{}}])";
    QByteArray lateOversized = "[";
    for (int i = 0; i < 20000; ++i)
        lateOversized += R"({"attributes":{"name":"Kunde"},"id":"x","relationships":{}},)";
    lateOversized += R"({"attributes":{"name":")" + QByteArray(17 << 20, 'a') + R"("},"id":"x","relationships":{}}])";
    const QList<std::pair<QString, QByteArray>> files { { QStringLiteral("data/Client.json"), lateOversized },
        { QStringLiteral("data/Invoice.json"), malformed }, { QStringLiteral("data/Quote.json"), "[]" } };
    BackupManifest::EntityInfo listedClients = entity("Client");
    listedClients.count = 20001;
    struct Case
    {
        QList<BackupManifest::EntityInfo> order;
        BackupError::Kind kind;
    };
    for (const Case& c : { Case { { entity("Quote"), listedClients, entity("Invoice") }, BackupError::Kind::tooLarge },
             Case { { entity("Invoice"), entity("Quote"), listedClients }, BackupError::Kind::damaged } }) {
        auto opened = BackupArchive::open(backup(manifestWith(c.order), files));
        ASSERT_TRUE(opened.ok());
        for (int run = 0; run < 3; ++run) {
            auto records = (*opened)->readRecords();
            ASSERT_FALSE(records.ok());
            EXPECT_EQ(BackupError::kind(records.error()), c.kind) << c.order.first().name.toStdString();
        }
    }
    // Files that read are each whole, in their own order.
    QByteArray many = "[";
    for (int i = 0; i < 300; ++i)
        many += (i ? "," : "") + QStringLiteral(R"({"attributes":{"position":%1},"id":"00000000-0000-4000-8000-%2","relationships":{}})")
                                    .arg(i)
                                    .arg(i, 12, 10, QLatin1Char('0'))
                                    .toUtf8();
    many += "]";
    QList<BackupManifest::EntityInfo> listed { entity("Client"), entity("Invoice"), entity("Quote") };
    for (BackupManifest::EntityInfo& info : listed)
        info.count = 300;
    auto opened = BackupArchive::open(backup(manifestWith(listed),
        { { QStringLiteral("data/Client.json"), many }, { QStringLiteral("data/Invoice.json"), many }, { QStringLiteral("data/Quote.json"), "[]" } }));
    ASSERT_TRUE(opened.ok());
    auto records = (*opened)->readRecords();
    ASSERT_TRUE(records.ok());
    for (const char* name : { "Client", "Invoice" }) {
        const QList<BackupRecord> read = records->value(QString::fromLatin1(name));
        ASSERT_EQ(read.size(), 300) << name;
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(read[i].attributes.value(QStringLiteral("position")).integer, i) << name;
    }
    EXPECT_TRUE(records->contains(QStringLiteral("Quote")));
    EXPECT_TRUE(records->value(QStringLiteral("Quote")).isEmpty());
}

TEST_F(BackupArchiveTest, ACutOffBackupIsTruncatedAndAnyOtherFileNotABackup)
{
    const QString path = backup(manifestWith({ entity("Client") }), { { QStringLiteral("data/Client.json"), clients } });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString cut = m_dir.filePath(QStringLiteral("halb.twbackup"));
    QFile half(cut);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(whole.left(whole.size() * 2 / 3));
    half.close();
    auto truncated = BackupArchive::open(cut);
    ASSERT_FALSE(truncated.ok());
    EXPECT_EQ(BackupError::kind(truncated.error()), BackupError::Kind::truncated);
    EXPECT_TRUE(truncated.error().description().contains(QStringLiteral("unvollständig")));

    const QString text = m_dir.filePath(QStringLiteral("Notizen.twbackup"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Einkaufsliste\n");
    notes.close();
    auto other = BackupArchive::open(text);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(BackupError::kind(other.error()), BackupError::Kind::notABackup);
}

TEST_F(BackupArchiveTest, RecordsStreamThroughEntityFilesOfManyPieces)
{
    // About 6 MiB of records: several pieces, records split across their borders.
    QByteArray json = "[";
    constexpr int count = 40000;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ",\n ";
        json += R"({"attributes":{"lastName":"Müller \")" + QByteArray::number(i) + R"(\" ]}{","note":"[{,}]"},"id":")"
            + QUuid::createUuidV5(QUuid(), QString::number(i)).toString(QUuid::WithoutBraces).toLatin1() + R"(","relationships":{}})";
    }
    json += "]";
    ASSERT_GT(json.size(), 4 * ZipArchiveReader::pieceSize);
    BackupManifest::EntityInfo info = entity("Client");
    info.count = count;
    auto opened = BackupArchive::open(backup(manifestWith({ info }), { { QStringLiteral("data/Client.json"), json } }));
    ASSERT_TRUE(opened.ok());
    auto records = (*opened)->readRecords();
    ASSERT_TRUE(records.ok()) << records.error().fullDescription().toStdString();
    const QList<BackupRecord>& read = records->value(QStringLiteral("Client"));
    ASSERT_EQ(read.size(), count);
    EXPECT_EQ(read[12345].attributes.value(QStringLiteral("lastName")), BackupValue::ofString(QStringLiteral("Müller \"12345\" ]}{")));
    EXPECT_EQ(read.last().attributes.value(QStringLiteral("note")), BackupValue::ofString(QStringLiteral("[{,}]")));
    EXPECT_EQ(BackupRecord::listFromJson(json)->size(), count);
}

TEST_F(BackupArchiveTest, ALaterFormatIsANewerVersionWithItsAppVersion)
{
    BackupManifest manifest = manifestWith({});
    manifest.formatVersion = 2;
    manifest.appVersion = QStringLiteral("3.0");
    auto opened = BackupArchive::open(backup(manifest));
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(BackupError::kind(opened.error()), BackupError::Kind::newerVersion);
    EXPECT_TRUE(opened.error().description().contains(QStringLiteral("3.0")));
}

// A backup that names no version of its own is refused without empty brackets; the file itself
// missing, empty or barred from reading is told as such, by its name where it has one.
TEST_F(BackupArchiveTest, TheFileItselfAndAVersionItDoesNotNameAreToldAsTheyAre)
{
    using Kind = BackupError::Kind;
    BackupManifest unnamed = manifestWith({});
    unnamed.formatVersion = 2;
    unnamed.appVersion.clear();
    const QString unnamedPath = backup(unnamed);
    const QString emptyPath = m_dir.filePath(QStringLiteral("leer.twbackup"));
    QFile(emptyPath).open(QIODevice::WriteOnly);
    const QString barredPath = archive({ { QStringLiteral("manifest.json"), manifestWith({}).toJson() } },
        QStringLiteral("gesperrt.twbackup"));
    ASSERT_EQ(::chmod(QFile::encodeName(barredPath).constData(), 0), 0);
    const bool barred = !QFile(barredPath).open(QIODevice::ReadOnly);
    const struct
    {
        QString path;
        Kind kind;
        QString says;
    } cases[] {
        { unnamedPath, Kind::newerVersion,
            QStringLiteral("Diese Sicherung stammt von einer neueren oder unbekannten Version von Quorvel. Bitte "
                           "aktualisieren Sie die App.") },
        { m_dir.filePath(QStringLiteral("fehlt.twbackup")), Kind::missing,
            u"Die Sicherungsdatei \u201Efehlt.twbackup\u201C ist nicht vorhanden: Sie wurde verschoben, umbenannt oder "
            u"gelöscht."_qs },
        { emptyPath, Kind::empty, QStringLiteral("Die Sicherungsdatei ist leer: Sie enthält kein einziges Byte.") },
        { barredPath, Kind::unreadable,
            u"Die Sicherungsdatei \u201Egesperrt.twbackup\u201C lässt sich nicht lesen: Es fehlt die Berechtigung, oder "
            u"der Datenträger ist nicht erreichbar."_qs },
    };
    QTemporaryDir staging;
    for (const auto& c : cases) {
        if (c.kind == Kind::unreadable && !barred)
            continue; // a process that may read every file
        auto opened = BackupArchive::open(c.path);
        ASSERT_FALSE(opened.ok()) << qPrintable(c.path);
        EXPECT_EQ(BackupError::kind(opened.error()), c.kind) << qPrintable(c.path);
        EXPECT_EQ(opened.error().description(), c.says);
        EXPECT_FALSE(opened.error().description().contains(QStringLiteral("()")));
        // The private copy a restore makes first says the same of the file itself.
        if (c.kind != Kind::newerVersion) {
            const Result<QString> staged = BackupArchive::stageCopy(c.path, staging.path());
            ASSERT_FALSE(staged.ok()) << qPrintable(c.path);
            EXPECT_EQ(staged.error().description(), c.says);
        }
    }
    EXPECT_EQ(BackupError::newerVersion(QStringLiteral(" ")).description(), BackupError::newerVersion({}).description());
}

TEST_F(BackupArchiveTest, AnArchiveLargerThanTheFreeSpaceIsRefused)
{
    const QString path = backup(manifestWith({ entity("Client") }), { { QStringLiteral("data/Client.json"), clients } });
    EXPECT_TRUE(BackupArchive::open(path, 1 << 20).ok());
    auto refused = BackupArchive::open(path, 100);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(BackupError::kind(refused.error()), BackupError::Kind::tooLarge);
    EXPECT_TRUE(refused.error().description().contains(QStringLiteral("frei: 100 Byte"))) << refused.error().description().toStdString();
}

TEST(CounterStoreImportState, AFinishedImportWithNoneRunningLetsARestoreBegin)
{
    CounterStoreImportState& state = CounterStoreImportState::shared();
    const bool before = state.hasFinishedImport();
    state.setHasFinishedImport(false);
    EXPECT_FALSE(state.isIdle());
    state.setHasFinishedImport(true);
    EXPECT_TRUE(state.isIdle());
    state.setRunningImports({ QUuid::createUuid() });
    EXPECT_FALSE(state.isIdle());
    state.setRunningImports({});
    state.setHasFinishedImport(before);
}

} // namespace
