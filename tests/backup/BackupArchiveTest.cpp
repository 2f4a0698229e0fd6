// Opening a backup for a restore: the private staged copy, the manifest's checks, archives that are
// refused as unreadable or newer, and the entity files read in memory.
#include "backup/BackupArchive.h"
#include "backup/BackupError.h"
#include "backup/CloudKitImportState.h"
#include "backup/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST_F(BackupArchiveTest, UnreadableAndHostileBackupsAreRefused)
{
    BackupManifest foreign = manifestWith({});
    foreign.format = QStringLiteral("other-backup");
    struct Case
    {
        const char* what;
        QList<std::pair<QString, QByteArray>> entries;
        bool opens;
    };
    const QList<Case> cases {
        { "no manifest", { { QStringLiteral("data/Client.json"), "[]" } }, false },
        { "manifest no JSON", { { QStringLiteral("manifest.json"), "{" } }, false },
        { "another format", { { QStringLiteral("manifest.json"), foreign.toJson() } }, false },
        { "manifest over 16 MiB", { { QStringLiteral("manifest.json"), QByteArray((16 << 20) + 1, ' ') } }, false },
        { "an entity listed twice",
            { { QStringLiteral("manifest.json"), manifestWith({ entity("Client"), entity("Client") }).toJson() },
                { QStringLiteral("data/Client.json"), clients } },
            false },
        { "the device's own report",
            { { QStringLiteral("manifest.json"), manifestWith({ entity("DeviceReport") }).toJson() },
                { QStringLiteral("data/DeviceReport.json"), "[]" } },
            false },
        { "an entity file missing", { { QStringLiteral("manifest.json"), manifestWith({ entity("Client") }).toJson() } }, true },
        { "a malformed record",
            { { QStringLiteral("manifest.json"), manifestWith({ entity("Client") }).toJson() },
                { QStringLiteral("data/Client.json"), R"([{"id":"x","attributes":{"a":[1]},"relationships":{}}])" } },
            true },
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
        EXPECT_EQ(BackupError::kind(failure), BackupError::Kind::notABackup) << c.what;
        EXPECT_EQ(failure.description(), QStringLiteral("Die Sicherungsdatei ist beschädigt oder keine Quorvel-Sicherung.")) << c.what;
    }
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

TEST_F(BackupArchiveTest, AnArchiveLargerThanTheFreeSpaceIsRefused)
{
    const QString path = backup(manifestWith({ entity("Client") }), { { QStringLiteral("data/Client.json"), clients } });
    EXPECT_TRUE(BackupArchive::open(path, 1 << 20).ok());
    auto refused = BackupArchive::open(path, 100);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(BackupError::kind(refused.error()), BackupError::Kind::notABackup);
}

TEST(CloudKitImportState, AFinishedImportWithNoneRunningLetsARestoreBegin)
{
    CloudKitImportState& state = CloudKitImportState::shared();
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
