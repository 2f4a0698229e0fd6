// The application's private temporary folder and its clean-up at start: only this user's own folder
// is used and cleaned, links are removed without following them, and nothing beside it is touched.
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

void write(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

void age(const QString& path, qint64 seconds)
{
    if (QFileInfo(path).isDir()) {
        const timeval when[2] = { { time_t(QDateTime::currentSecsSinceEpoch() - seconds), 0 },
            { time_t(QDateTime::currentSecsSinceEpoch() - seconds), 0 } };
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), when), 0);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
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

    write(dir.filePath(QStringLiteral("IncomingReceipts/beleg.pdf")));
    // A link inside a removed folder goes, what it points to stays.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("IncomingReceipts/verweis"))));
    write(dir.filePath(QStringLiteral("Exports/alt.csv")));
    age(dir.filePath(QStringLiteral("Exports/alt.csv")), 2 * 3600);
    write(dir.filePath(QStringLiteral("Exports/benutzt.csv")));
    age(dir.filePath(QStringLiteral("Exports/benutzt.csv")), 2 * 3600);
    write(dir.filePath(QStringLiteral("Exports/frisch.csv")));
    write(dir.filePath(QStringLiteral("Backup-2026-03-01/daten.sqlite")));
    write(dir.filePath(QStringLiteral("AutoBackup-7")));
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("Backup-link"))));
    write(dir.filePath(QStringLiteral("notizen.txt")));
    age(dir.filePath(QStringLiteral("notizen.txt")), 2 * 3600);
    // Loose exports by their kind once older than an hour: extension in any case, share folders.
    write(dir.filePath(QStringLiteral("RECHNUNG.PDF")));
    age(dir.filePath(QStringLiteral("RECHNUNG.PDF")), 2 * 3600);
    write(dir.filePath(QStringLiteral("neu.pdf")));
    age(dir.filePath(QStringLiteral("neu.pdf")), 3600);
    write(dir.filePath(QStringLiteral("Teilen-1/a.png")));
    age(dir.filePath(QStringLiteral("Teilen-1")), 2 * 3600);
    write(dir.filePath(QStringLiteral("Exports-alt/a.png")));
    age(dir.filePath(QStringLiteral("Exports-alt")), 2 * 3600);
    // Beside the private folder, in the shared temporary directory: not ours.
    write(QDir(base.path()).filePath(QStringLiteral("Backup-fremd/daten")));

    const int removed = TemporaryFolders::cleanUp(folder, QDateTime::currentDateTime(),
        [](const QString& path) { return path.endsWith(QStringLiteral("benutzt.csv")); });

    EXPECT_EQ(removed, 7);
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("RECHNUNG.PDF"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("neu.pdf")))) << "exactly an hour old stays";
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Teilen-1"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exports-alt"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("IncomingReceipts"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Exports/alt.csv"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exports/benutzt.csv"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("Exports/frisch.csv"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Backup-2026-03-01"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("AutoBackup-7"))));
    EXPECT_FALSE(present(dir.filePath(QStringLiteral("Backup-link"))));
    EXPECT_TRUE(present(dir.filePath(QStringLiteral("notizen.txt"))));
    EXPECT_TRUE(present(precious));
    EXPECT_TRUE(present(QDir(base.path()).filePath(QStringLiteral("Backup-fremd/daten"))));
}
