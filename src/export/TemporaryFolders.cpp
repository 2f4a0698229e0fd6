// The application's own temporary folder, its export folders and its clean-up, used by exports,
// backups and received receipts.
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a symbolic link is reported as a link and not as its target. None stands for any
// failure, not just for a missing entry.
std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool isOwnDirectory(const QString& path)
{
    const std::optional<struct stat> info = linkStatus(path);
    return info && S_ISDIR(info->st_mode) && info->st_uid == ::getuid();
}

// Works on the text of the path alone: links are not resolved and nothing has to exist. The
// registry's keys have this form, so "/tmp/a/../b" and "/tmp/b" are one folder, and a deleted
// folder can still be released.
QString standardized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The paths of the live export folders. The lock guards the set alone, for one operation at a time.
struct ExportRegistry
{
    QMutex lock;
    // Holds paths in the form standardized() gives; look nothing up here by a raw path.
    QSet<QString> paths;
};

ExportRegistry& registry()
{
    static ExportRegistry shared;
    return shared;
}

// Lower case and without the dot, because removeStaleExports lowers a suffix before it looks here.
const QSet<QString>& exportExtensions()
{
    static const QSet<QString> extensions { QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xml"),
        QStringLiteral("zip"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("webp"),
        QStringLiteral("xlsx"), QStringLiteral("ods") };
    return extensions;
}

bool isStale(const QString& path, const QDateTime& now)
{
    const std::optional<QDateTime> date = TemporaryFolders::itemDate(path);
    // An item without a readable date is not stale and stays. The limit is 3,600,000 ms: an item
    // of exactly that age stays, one a millisecond older goes, and a date in the future gives a
    // negative age.
    return date && date->msecsTo(now) > TemporaryFolders::staleExportSeconds * 1000;
}

} // namespace

std::optional<QString> TemporaryFolders::privateFolder()
{
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

std::optional<QString> TemporaryFolders::privateFolder(const QString& base)
{
    if (base.isEmpty())
        return std::nullopt;
    // Named by the user id: in a shared /tmp each user has a folder of their own.
    const QString path = QDir(base).filePath(QStringLiteral("tallwick-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is no failure here; the check of its kind and owner below decides whether
    // it will do.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // Whatever stands there must be our own directory, not a link somebody placed ahead of us.
    const std::optional<struct stat> info = linkStatus(path);
    if (!info || !S_ISDIR(info->st_mode) || info->st_uid != ::getuid())
        return std::nullopt;
    // Takes away the rights of group and others from a folder that already stood there: 0755 &
    // 0077 is 0055, so it is set to 0700, while 0700 gives 0 and is left alone.
    if ((info->st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return std::nullopt;
    return path;
}

Result<QString> TemporaryFolders::makeExportFolder(const QDateTime& now, const std::optional<QString>& folder)
{
    const std::optional<QString> base = folder ? folder : privateFolder();
    if (!base)
        return Error(QString::fromLatin1(ErrorDomain::POSIX), EACCES, QString::fromLocal8Bit(std::strerror(EACCES)));
    // A copy taken under the lock, so the clean-up below can ask about each path without holding
    // the lock during its file work.
    const QSet<QString> live = liveExportFolders();
    removeStaleExports(*base, now, [&live](const QString& path) { return live.contains(standardized(path)); });
    const QString exportsPath = QDir(*base).filePath(QString::fromLatin1(exports));
    if (::mkdir(QFile::encodeName(exportsPath).constData(), 0700) != 0 && errno != EEXIST)
        return Error(QString::fromLatin1(ErrorDomain::POSIX), errno, QString::fromLocal8Bit(std::strerror(errno)));
    // The mkdir above also passes when something already stands there, so a file, a link or
    // another user's folder is turned down here.
    if (!isOwnDirectory(exportsPath))
        return Error(QString::fromLatin1(ErrorDomain::POSIX), ENOTDIR, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    const QString path = QDir(exportsPath).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // Unlike above, an existing entry is an error: the folder handed out must be new and empty.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        return Error(QString::fromLatin1(ErrorDomain::POSIX), errno, QString::fromLocal8Bit(std::strerror(errno)));
    const QString key = standardized(path);
    {
        const QMutexLocker locked(&registry().lock);
        registry().paths.insert(key);
    }
    return path;
}

void TemporaryFolders::releaseExportFolder(const QString& exportFolder)
{
    const QString key = standardized(exportFolder);
    const QMutexLocker locked(&registry().lock);
    registry().paths.remove(key);
}

void TemporaryFolders::removeExportFolder(const QString& exportFolder, const std::optional<QString>& folder)
{
    // Comes first, so the folder stops being live even when no private folder is found or the path
    // lies elsewhere.
    releaseExportFolder(exportFolder);
    const std::optional<QString> base = folder ? folder : privateFolder();
    if (!base)
        return;
    // Only a folder of our own exports is ever deleted.
    const QString parent = QDir::cleanPath(QFileInfo(standardized(exportFolder)).absolutePath());
    // Compares the direct parent only: "Exporte/X" may be deleted, but for "Exporte/X/Y" the
    // parent is "Exporte/X" and nothing is removed.
    if (parent == standardized(QDir(*base).filePath(QString::fromLatin1(exports))))
        removeEntry(exportFolder);
}

QSet<QString> TemporaryFolders::liveExportFolders()
{
    // The copy is made while the lock is held; later changes to the registry do not show in it.
    const QMutexLocker locked(&registry().lock);
    return registry().paths;
}

bool TemporaryFolders::isLiveExportFolder(const QString& path)
{
    const QString key = standardized(path);
    const QMutexLocker locked(&registry().lock);
    return registry().paths.contains(key);
}

bool TemporaryFolders::removeEntry(const QString& path)
{
    const std::optional<struct stat> info = linkStatus(path);
    if (!info)
        return false;
    const QByteArray native = QFile::encodeName(path);
    // A link to a directory is not a directory for lstat, so it is unlinked here and the recursion
    // never walks into its target.
    if (!S_ISDIR(info->st_mode))
        return ::unlink(native.constData()) == 0;
    bool removed = true;
    // Hidden and system entries, such as dot files and broken links, must be listed too, or the
    // rmdir below fails on a folder that is not empty.
    const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The recursive call stands left of the &&, so the other entries are still tried after one has
    // failed.
    for (const QString& name : names)
        removed = removeEntry(QDir(path).filePath(name)) && removed;
    return ::rmdir(native.constData()) == 0 && removed;
}

std::optional<QDateTime> TemporaryFolders::itemDate(const QString& path)
{
    struct statx info = {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return std::nullopt;
    const auto moment = [](const struct statx_timestamp& stamp) {
        return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000);
    };
    // The mask tells which times the file system really supplied. Creation is preferred because a
    // folder's modification time moves whenever an entry is added or removed. An export folder
    // therefore ages from its making even while it is being filled, which is why live folders need
    // the in-use check.
    if (info.stx_mask & STATX_BTIME)
        return moment(info.stx_btime);
    if (info.stx_mask & STATX_MTIME)
        return moment(info.stx_mtime);
    return std::nullopt;
}

// Works in two passes, first the entries of "Exporte", then loose items beside it. The in-use
// callback is asked in the first pass only; loose items are judged by age and kind.
int TemporaryFolders::removeStaleExports(const QString& folder, const QDateTime& now, const InUse& exportInUse)
{
    // Only a folder that is still ours is cleaned.
    if (!isOwnDirectory(folder))
        return 0;
    const QDir dir(folder);
    int removed = 0;

    // Exports: the folder must itself be a real directory, else it is removed as a whole.
    const QString exportsPath = dir.filePath(QString::fromLatin1(exports));
    if (const std::optional<struct stat> info = linkStatus(exportsPath)) {
        // A file or link in place of the folder goes whatever its age, and counts as one entry.
        if (!S_ISDIR(info->st_mode)) {
            removed += removeEntry(exportsPath) ? 1 : 0;
        } else {
            const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
            for (const QString& name : QDir(exportsPath).entryList(all)) {
                const QString path = QDir(exportsPath).filePath(name);
                // Without a callback nothing counts as in use, and age alone decides.
                if ((exportInUse && exportInUse(path)) || !isStale(path, now))
                    continue;
                // A folder counts as one however much it holds, and not at all when part of it
                // could not be deleted.
                removed += removeEntry(path) ? 1 : 0;
            }
        }
    }

    // Exported files and share folders left loose in the private folder go by their kind.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        const std::optional<struct stat> item = linkStatus(path);
        // "Exporte" itself is skipped, since its entries were judged one by one above.
        if (!item || name == QLatin1String(exports) || !isStale(path, now))
            continue;
        // Folders go by the start of their name, everything else by its last extension:
        // "Rechnung.PDF" matches as "pdf", "a.tar.gz" is seen as "gz" and stays. "Backup-" folders
        // match neither prefix and are left to cleanUp.
        const bool exported = S_ISDIR(item->st_mode)
            ? name.startsWith(QLatin1String("Export-")) || name.startsWith(QLatin1String("Teilen-"))
            : exportExtensions().contains(QFileInfo(name).suffix().toLower());
        if (exported)
            removed += removeEntry(path) ? 1 : 0;
    }
    return removed;
}

int TemporaryFolders::cleanUp(const QString& folder, const QDateTime& now, const InUse& exportInUse)
{
    if (!isOwnDirectory(folder))
        return 0;
    const QDir dir(folder);
    int removed = 0;
    const QString receipts = dir.filePath(QString::fromLatin1(incomingReceipts));
    // In a real folder of this user each entry is judged by its own age and the folder stays;
    // anything else under that name is removed at once, whatever its age.
    if (isOwnDirectory(receipts)) {
        const QDir received(receipts);
        for (const QString& name : received.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = received.filePath(name);
            const std::optional<QDateTime> date = itemDate(path);
            if (date && date->msecsTo(now) > staleReceiptSeconds * 1000)
                removed += removeEntry(path) ? 1 : 0;
        }
    } else if (linkStatus(receipts) && removeEntry(receipts)) {
        // Whatever else stands in the folder's place goes.
        ++removed;
    }
    // Temporary backups of an earlier run; a younger one may belong to a backup or restore that
    // another instance of this user is running right now.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Only the name is checked, so files with these prefixes go as well as folders. Upper and
        // lower case matter.
        if (!name.startsWith(QLatin1String("Backup-")) && !name.startsWith(QLatin1String("AutoBackup-")))
            continue;
        const QString path = dir.filePath(name);
        const std::optional<QDateTime> date = itemDate(path);
        // Stays up to and including 86,400 seconds of age; an entry whose date cannot be read
        // stays too.
        if (date && date->msecsTo(now) > staleBackupSeconds * 1000)
            removed += removeEntry(path) ? 1 : 0;
    }
    // The exports follow their own limit of one hour, and the callback protects only them, not the
    // receipts or backups above.
    return removed + removeStaleExports(folder, now, exportInUse);
}
