// The errors of backups and restores, as Error values with their German messages.
#pragma once

#include "store/Error.h"

#include <QString>

#include <optional>

namespace BackupError {

enum class Kind : quint8 { newerVersion = 1, invalidValue, notABackup, iCloudStillLoading, storeChanged };

inline constexpr char domain[] = "Tallwick.Backup";

Error newerVersion(const QString& appVersion);
Error invalidValue(const QString& entity, const QString& attribute);
Error notABackup();
Error iCloudStillLoading();
// The store took numbers or records since the preview, so the plan no longer holds.
Error storeChanged();
// A stopped run: the user cancelled it.
Error cancelled();
bool isCancellation(const Error& error);
std::optional<Kind> kind(const Error& error);

} // namespace BackupError
