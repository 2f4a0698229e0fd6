// The application's own temporary folder and its clean-up at start: a folder of this user alone
// (mode 0700, owned by the user, no symbolic link) under the system's temporary location. Received
// receipts, exports and backups keep their temporary copies there; the clean-up never leaves it, so
// files of other users in a shared temporary directory are never touched.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class TemporaryFolders
{
public:
    // Names inside the private folder.
    static constexpr char incomingReceipts[] = "IncomingReceipts";
    static constexpr char exports[] = "Exports";
    // Temporary exports younger than this stay.
    static constexpr qint64 staleExportSeconds = 3600;

    // The private folder below the system's temporary location, created on first use; none when it
    // cannot be made private (it is a link, belongs to someone else or cannot be created).
    static std::optional<QString> privateFolder();
    // The same below `base`.
    static std::optional<QString> privateFolder(const QString& base);

    // The start-up clean-up inside the private folder: the received receipts of an earlier run, the
    // exports older than an hour that no export still uses, the folders of temporary backups
    // ("Backup-…", "AutoBackup-…"), and loose exported files (by their extension) and "Export-…" or
    // "Teilen-…" folders older than an hour. Errors are ignored; returns the number of entries removed.
    static int cleanUp(const QString& folder, const QDateTime& now,
        const std::function<bool(const QString& path)>& exportInUse = {});

    // Removes the entry; a symbolic link is removed itself, never what it points to.
    static bool removeEntry(const QString& path);
};
