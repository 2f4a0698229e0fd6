// The start folders of the open and save dialogs.
#include "ui/FileDialogFolders.h"

#include "store/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Picks, checks and stores the folder a dialog starts in, separately for each kind of file.
// Reading and remembering use the same check, that the folder exists and lies outside the
// temporary folders, so a kept folder deleted since is passed over. For the temporary check, paths
// are compared with symbolic links resolved, or merely cleaned when they do not exist.
QString canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

bool liesIn(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString base = canonical(folder);
    // The slash keeps "/tmpfiles" from counting as inside "/tmp". The path must already be
    // canonical, as isTemporary passes it.
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

bool usable(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !FileDialogFolders::isTemporary(folder);
}

} // namespace

QString FileDialogFolders::settingsKey(const QString& kind)
{
    return QStringLiteral("fileDialog.lastFolder.") + kind;
}

bool FileDialogFolders::isTemporary(const QString& path)
{
    const QString resolved = canonical(path);
    return liesIn(resolved, QDir::tempPath())
        || liesIn(resolved, QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

QString FileDialogFolders::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return usable(documents) ? documents : QDir::homePath();
}

QString FileDialogFolders::startFolder(const UserDefaults& defaults, const QString& kind, const QString& fallback)
{
    const QString kept = defaults.stringValue(settingsKey(kind));
    if (usable(kept))
        return kept;
    return usable(fallback) ? fallback : documentsFolder();
}

void FileDialogFolders::remember(UserDefaults& defaults, const QString& kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QFileInfo chosen(chosenPath);
    // A save target that does not exist yet is no directory, so its parent folder is kept.
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    // An unusable folder leaves the earlier entry in place.
    if (!usable(folder))
        return;
    defaults.setValue(settingsKey(kind), QDir::cleanPath(folder));
}
