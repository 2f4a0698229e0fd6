// The application's own temporary folder and its clean-up, used by exports, backups and received receipts.
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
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
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // Whatever stands there must be our own directory, not a link somebody placed ahead of us.
    const std::optional<struct stat> info = linkStatus(path);
    if (!info || !S_ISDIR(info->st_mode) || info->st_uid != ::getuid())
        return std::nullopt;
    if ((info->st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return std::nullopt;
    return path;
}

bool TemporaryFolders::removeEntry(const QString& path)
{
    const std::optional<struct stat> info = linkStatus(path);
    if (!info)
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (!S_ISDIR(info->st_mode))
        return ::unlink(native.constData()) == 0;
    bool removed = true;
    const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        removed = removeEntry(QDir(path).filePath(name)) && removed;
    return ::rmdir(native.constData()) == 0 && removed;
}

int TemporaryFolders::cleanUp(const QString& folder, const QDateTime& now,
    const std::function<bool(const QString& path)>& exportInUse)
{
    // Only a folder that is still ours is cleaned.
    const std::optional<struct stat> root = linkStatus(folder);
    if (!root || !S_ISDIR(root->st_mode) || root->st_uid != ::getuid())
        return 0;
    const QDir dir(folder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    int removed = 0;
    const QString receipts = dir.filePath(QString::fromLatin1(incomingReceipts));
    if (linkStatus(receipts) && removeEntry(receipts))
        ++removed;

    // Exports: the folder must itself be a real directory, else it is removed as a whole.
    const QString exportsPath = dir.filePath(QString::fromLatin1(exports));
    if (const std::optional<struct stat> info = linkStatus(exportsPath)) {
        if (!S_ISDIR(info->st_mode)) {
            removed += removeEntry(exportsPath) ? 1 : 0;
        } else {
            for (const QString& name : QDir(exportsPath).entryList(all)) {
                const QString path = QDir(exportsPath).filePath(name);
                const std::optional<struct stat> item = linkStatus(path);
                if (!item)
                    continue;
                const QDateTime modified = QDateTime::fromSecsSinceEpoch(item->st_mtim.tv_sec);
                if (modified.secsTo(now) <= staleExportSeconds || (exportInUse && exportInUse(path)))
                    continue;
                removed += removeEntry(path) ? 1 : 0;
            }
        }
    }

    // Stale exported files and share folders left loose in the private folder go by their kind.
    static const QStringList exportExtensions { QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xml"),
        QStringLiteral("zip"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("webp"),
        QStringLiteral("xlsx"), QStringLiteral("ods") };
    for (const QString& name : dir.entryList(all)) {
        if (name.startsWith(QLatin1String("Backup-")) || name.startsWith(QLatin1String("AutoBackup-"))) {
            removed += removeEntry(dir.filePath(name)) ? 1 : 0;
            continue;
        }
        const std::optional<struct stat> item = linkStatus(dir.filePath(name));
        if (!item || name == QLatin1String(exports) || name.startsWith(QLatin1Char('.'))
            || QDateTime::fromSecsSinceEpoch(item->st_mtim.tv_sec).secsTo(now) <= staleExportSeconds)
            continue;
        const bool stale = S_ISDIR(item->st_mode)
            ? name.startsWith(QLatin1String("Export-")) || name.startsWith(QLatin1String("Teilen-"))
            : exportExtensions.contains(QFileInfo(name).suffix().toLower());
        if (stale)
            removed += removeEntry(dir.filePath(name)) ? 1 : 0;
    }
    return removed;
}
