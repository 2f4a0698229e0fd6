// The errors of backups and restores, as Error values with their German messages.
#pragma once

#include "store/Error.h"

#include <QString>

#include <optional>

namespace BackupError {

// `notABackup`: no archive or not ours; `truncated`: an archive cut off at its end; `damaged`: ours,
// but an entry or a record does not read back; `tooLarge`: more than a restore can hold; `missing`:
// no file at the path; `empty`: a file without a byte; `unreadable`: a file the system may not or
// cannot read.
enum class Kind : quint8 {
    newerVersion = 1,
    invalidValue,
    notABackup,
    counterStoreStillLoading,
    storeChanged,
    truncated,
    damaged,
    tooLarge,
    missing,
    empty,
    unreadable,
};

inline constexpr char domain[] = "Tallwick.Backup";

// A backup made by a version that knows more than this one; the version is named when the backup
// names one.
Error newerVersion(const QString& appVersion);
Error invalidValue(const QString& entity, const QString& attribute);
Error notABackup();
Error truncated();
// No file at the path, named by its file name (shortened to a line).
Error missing(const QString& fileName);
Error empty();
// A file that is there but cannot be opened or read (permissions, a vanished medium); `reason` goes
// underneath, for the log.
Error unreadable(const QString& fileName, const Error& reason);
// An entry or a record that does not read back; `reason` goes underneath, for the log.
Error damaged(const Error& reason);
// `limit` bytes are more than a restore takes.
Error tooLarge(qint64 limit);
// The archive holds `needed` bytes, more than the `free` ones left beside the store.
Error noRoom(quint64 needed, quint64 free);
Error counterStoreStillLoading();
// The store took numbers or records since the preview, so the plan no longer holds.
Error storeChanged();
// A stopped run: the user cancelled it.
Error cancelled();
bool isCancellation(const Error& error);
std::optional<Kind> kind(const Error& error);

} // namespace BackupError
