// The application's own temporary folder and its clean-up: a folder of this user alone (mode 0700,
// owned by the user, no symbolic link) under the system's temporary location. Received receipts,
// exports and backups keep their temporary copies there; the clean-up never leaves it, so files of
// other users or programs in a shared temporary directory are never touched.
//
// Exports get one folder each, named by a UUID inside "Exporte". Such a folder is live from its
// making until it is released or removed; the clean-up never deletes a live folder, however old.
#pragma once

#include "store/Result.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TemporaryFolders
{
public:
    // Names inside the private folder.
    static constexpr char incomingReceipts[] = "IncomingReceipts";
    static constexpr char exports[] = "Exporte";
    // Temporary exports at most this old stay.
    static constexpr qint64 staleExportSeconds = 3600;
    // Received receipts at most this old stay: another instance may still hold them.
    static constexpr qint64 staleReceiptSeconds = 24 * 3600;
    // Folders of temporary backups at most this old stay: a backup or a restore sheet of another
    // running instance may still work in them.
    static constexpr qint64 staleBackupSeconds = 24 * 3600;

    using InUse = std::function<bool(const QString& path)>;

    // The private folder below the system's temporary location, created on first use; none when it
    // cannot be made private (it is a link, belongs to someone else or cannot be created).
    static std::optional<QString> privateFolder();
    // The same below `base`.
    static std::optional<QString> privateFolder(const QString& base);

    // ---- Export folders ------------------------------------------------------------------------
    // A new, empty, live folder inside "Exporte" of the private folder (`folder`, else this
    // user's), made after the stale exports are removed; the file system's error when it cannot be.
    static Result<QString> makeExportFolder(const QDateTime& now = QDateTime::currentDateTime(),
        const std::optional<QString>& folder = std::nullopt);
    // The folder is no longer live; it stays on disk until a clean-up finds it stale.
    static void releaseExportFolder(const QString& exportFolder);
    // Releases the folder and deletes it when it lies directly inside "Exporte" of the private
    // folder (`folder`, else this user's); a folder anywhere else is only released. Never fails.
    static void removeExportFolder(const QString& exportFolder, const std::optional<QString>& folder = std::nullopt);
    // The live export folders as they are now.
    static QSet<QString> liveExportFolders();
    // Whether the path is a live export folder.
    static bool isLiveExportFolder(const QString& path);

    // ---- Clean-up ------------------------------------------------------------------------------
    // The moment an item is dated by: its creation, else its last modification; none when neither
    // can be read. Symbolic links are dated themselves.
    static std::optional<QDateTime> itemDate(const QString& path);
    // Deletes stale temporary exports inside the private folder: entries of "Exporte" older than an
    // hour that are not in use, then loose exported files (by their extension, in any case) and
    // "Export-…" or "Teilen-…" folders older than an hour. Returns the number of entries removed.
    static int removeStaleExports(const QString& folder, const QDateTime& now, const InUse& exportInUse = {});
    // The start-up clean-up inside the private folder: received receipts older than a day (younger
    // ones may still wait in another running instance of this user), the folders of temporary backups
    // ("Backup-…", "AutoBackup-…") older than a day and the stale exports. Errors are ignored; returns the number of
    // entries removed.
    static int cleanUp(const QString& folder, const QDateTime& now, const InUse& exportInUse = {});

    // Removes the entry; a symbolic link is removed itself, never what it points to.
    static bool removeEntry(const QString& path);
};
