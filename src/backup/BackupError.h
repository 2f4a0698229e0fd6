// The errors of backups and restores, as Error values with their German messages.
#pragma once

#include "store/Error.h"

#include <QString>

#include <optional>

namespace BackupError {

enum class Kind : quint8 { newerVersion = 1, invalidValue, notABackup, iCloudStillLoading };

inline constexpr char domain[] = "Tallwick.Backup";

Error newerVersion(const QString& appVersion);
Error invalidValue(const QString& entity, const QString& attribute);
Error notABackup();
Error iCloudStillLoading();
// A stopped run: the user cancelled it.
Error cancelled();
bool isCancellation(const Error& error);
std::optional<Kind> kind(const Error& error);

} // namespace BackupError
