// The application's private temporary folder and its clean-up at start: only this user's own folder
// is used and cleaned, links are removed without following them, and nothing beside it is touched.
#include "export/TemporaryFolders.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

bool present(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

TEST(TemporaryFolders, ThePrivateFolderBelongsToThisUserAlone)
{
    QTemporaryDir base;
    const std::optional<QString> folder = TemporaryFolders::privateFolder(base.path());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->startsWith(base.path()));
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());

    // Opened wider by someone: narrowed again.
    ::chmod(QFile::encodeName(*folder).constData(), 0777);
    EXPECT_EQ(TemporaryFolders::privateFolder(base.path()), folder);
    ::lstat(QFile::encodeName(*folder).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(TemporaryFolders, ALinkOrAForeignFolderInItsPlaceIsRefused)
{
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    const QString name = QStringLiteral("tallwick-%1").arg(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(base.path()).filePath(name)));
    write(QDir(elsewhere.path()).filePath(QStringLiteral("IncomingReceipts/beleg.pdf")));
    EXPECT_FALSE(TemporaryFolders::privateFolder(base.path()));
    EXPECT_EQ(TemporaryFolders::cleanUp(QDir(base.path()).filePath(name), QDateTime::currentDateTime()), 0);
    EXPECT_TRUE(present(QDir(elsewhere.path()).filePath(QStringLiteral("IncomingReceipts/beleg.pdf"))));

    if (::getuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to be made";
    QTemporaryDir other;
    const QString foreign = QDir(other.path()).filePath(name);
    ASSERT_TRUE(QDir().mkdir(foreign));
    write(QDir(foreign).filePath(QStringLiteral("Backup-1/archiv")));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_FALSE(TemporaryFolders::privateFolder(other.path()));
    EXPECT_EQ(TemporaryFolders::cleanUp(foreign, QDateTime::currentDateTime()), 0);
    EXPECT_TRUE(present(QDir(foreign).filePath(QStringLiteral("Backup-1/archiv"))));
}

TEST(TemporaryFolders, CleanUpRemovesOnlyTheLeftoversInsideThePrivateFolder)
{
    QTemporaryDir base;
    QTemporaryDir outside;
    const QString folder = TemporaryFolders::privateFolder(base.path()).value_or(QString());
    ASSERT_FALSE(folder.isEmpty());
    const QDir dir(folder);
    const QString precious = QDir(outside.path()).filePath(QStringLiteral("wichtig.txt"));
    write(precious);

    // Made first: older than an hour at the clean-up's moment.
    write(dir.filePath(QStringLiteral("IncomingReceipts/beleg.pdf")));
    // A link inside a removed folder goes, what it points to stays.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("IncomingReceipts/verweis"))));
    write(dir.filePath(QStringLiteral("Exporte/alt.csv")));
    write(dir.filePath(QStringLiteral("Exporte/benutzt.csv")));
    write(dir.filePath(QStringLiteral("notizen.txt")));
    write(dir.filePath(QStringLiteral("RECHNUNG.PDF")));
    write(dir.filePath(QStringLiteral(".versteckt.pdf")));
    write(dir.filePath(QStringLiteral("Teilen-1/a.png")));
    write(dir.filePath(QStringLiteral("Export-2/a.csv")));
    write(dir.filePath(QStringLiteral("Exports-alt/a.png")));
    // Beside the private folder, in the shared temporary directory: not ours.
    write(QDir(base.path()).filePath(QStringLiteral("Backup-fremd/daten")));
    write(QDir(base.path()).filePath(QStringLiteral("fremd.pdf")));
    // The files below are dated after those above: written once the file system's clock has moved on.
    const std::optional<QDateTime> before = TemporaryFolders::itemDate(QDir(base.path()).filePath(QStringLiteral("fremd.pdf")));
    ASSERT_TRUE(before);
    const QString probe = dir.filePath(QStringLiteral(".uhr"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        write(probe);
        const std::optional<QDateTime> now = TemporaryFolders::itemDate(probe);
        QFile::remove(probe);
        return now && *now > *before;
    }));
    // Made now: the clean-up runs exactly an hour after the first of them.
    write(dir.filePath(QStringLiteral("neu.pdf")));
    write(dir.filePath(QStringLiteral("Exporte/frisch.csv")));
    write(dir.filePath(QStringLiteral("Backup-2026-03-01/daten.sqlite")));
    write(dir.filePath(QStringLiteral("AutoBackup-7")));
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("Backup-link"))));
    const std::optional<QDateTime> made = TemporaryFolders::itemDate(dir.filePath(QStringLiteral("neu.pdf")));
    ASSERT_TRUE(made);

    const int removed = TemporaryFolders::cleanUp(folder, made->addSecs(3600),
        [](const QString& path) { return path.endsWith(QStringLiteral("benutzt.csv")); });

    EXPECT_EQ(removed, 4);
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("RECHNUNG.PDF")))) << "the extension compares in lower case";
    EXPECT_TRUE(present(dir.filePath(QStringLiteral(".versteckt.pdf")))) << "hidden entries are not looked at";
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("neu.pdf")))) << "exactly an hour old stays";
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Teilen-1"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Export-2"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exports-alt"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("IncomingReceipts/beleg.pdf"))))
        << "a receipt an hour old may still wait in another running instance";
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Exporte/alt.csv"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exporte/benutzt.csv"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exporte/frisch.csv"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exporte"))));
    // A backup folder an hour old may belong to a backup another instance is writing right now.
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Backup-2026-03-01/daten.sqlite"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("AutoBackup-7"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Backup-link"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("notizen.txt"))));
    EXPECT_TRUE(present(precious));
    EXPECT_TRUE(present(QDir(base.path()).filePath(QStringLiteral("Backup-fremd/daten"))));
    EXPECT_TRUE(present(QDir(base.path()).filePath(QStringLiteral("fremd.pdf"))));

    // Exactly a day after the backups were made they still stay.
    TemporaryFolders::cleanUp(folder, made->addSecs(TemporaryFolders::staleBackupSeconds));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Backup-2026-03-01"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("AutoBackup-7"))));

    // A day later the received receipts and the backups are leftovers; the links go, what they
    // point to stays.
    TemporaryFolders::cleanUp(folder, made->addSecs(TemporaryFolders::staleReceiptSeconds + 3600));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("IncomingReceipts/beleg.pdf"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("IncomingReceipts/verweis"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Backup-2026-03-01"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("AutoBackup-7"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Backup-link"))));
    EXPECT_TRUE(present(outside.path()));
    EXPECT_TRUE(present(precious));
}

TEST(TemporaryFolders, ALiveExportFolderSurvivesEveryCleanUpUntilItIsReleased)
{
    QTemporaryDir base;
    const QString folder = TemporaryFolders::privateFolder(base.path()).value_or(QString());
    ASSERT_FALSE(folder.isEmpty());
    const Result<QString> made = TemporaryFolders::makeExportFolder(QDateTime::currentDateTime(), folder);
    ASSERT_TRUE(made.ok()) << qPrintable(made.error().description());
    const QString exportFolder = *made;
    EXPECT_EQ(QFileInfo(exportFolder).absolutePath(), QDir(folder).filePath(QStringLiteral("Exporte")));
    EXPECT_FALSE(QUuid::fromString(QFileInfo(exportFolder).fileName()).isNull());
    EXPECT_EQ(QFileInfo(exportFolder).fileName(), QFileInfo(exportFolder).fileName().toUpper());
    EXPECT_TRUE(QDir(exportFolder).isEmpty());
    EXPECT_TRUE(TemporaryFolders::isLiveExportFolder(exportFolder + QStringLiteral("/.")));
    write(QDir(exportFolder).filePath(QStringLiteral("Journal.csv")));

    const std::optional<QDateTime> date = TemporaryFolders::itemDate(exportFolder);
    ASSERT_TRUE(date);
    // Two hours later, still live: the start-up clean-up and the next export keep it.
    const QDateTime later = date->addSecs(2 * 3600);
    EXPECT_EQ(TemporaryFolders::cleanUp(folder, later, &TemporaryFolders::isLiveExportFolder), 0);
    const Result<QString> next = TemporaryFolders::makeExportFolder(later, folder);
    ASSERT_TRUE(next.ok());
    EXPECT_TRUE(present(exportFolder));

    // Released, it stays until it is stale: exactly an hour old it stays, a second more and it goes.
    TemporaryFolders::releaseExportFolder(exportFolder);
    EXPECT_FALSE(TemporaryFolders::isLiveExportFolder(exportFolder));
    EXPECT_EQ(TemporaryFolders::removeStaleExports(folder, date->addSecs(3600), &TemporaryFolders::isLiveExportFolder), 0);
    EXPECT_TRUE(present(exportFolder));
    EXPECT_EQ(TemporaryFolders::removeStaleExports(folder, date->addSecs(3601), &TemporaryFolders::isLiveExportFolder), 1);
    EXPECT_FALSE(present(exportFolder));

    // Removed, a folder of the exports goes at once; one anywhere else is only released.
    TemporaryFolders::removeExportFolder(*next, folder);
    EXPECT_FALSE(present(*next));
    EXPECT_FALSE(TemporaryFolders::isLiveExportFolder(*next));
    QTemporaryDir elsewhere;
    TemporaryFolders::removeExportFolder(elsewhere.path(), folder);
    EXPECT_TRUE(present(elsewhere.path()));
}

TEST(TemporaryFolders, AnExportFolderThatCannotBeMadeIsAnErrorAndNothingIsLive)
{
    QTemporaryDir base;
    const QSet<QString> before = TemporaryFolders::liveExportFolders();
    const Result<QString> made
        = TemporaryFolders::makeExportFolder(QDateTime::currentDateTime(), QDir(base.path()).filePath(QStringLiteral("fehlt")));
    EXPECT_FALSE(made.ok());
    EXPECT_EQ(TemporaryFolders::liveExportFolders(), before);
}
