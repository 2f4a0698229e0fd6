// What the about card says of the system the application runs on.
#pragma once

#include <QString>

namespace SystemInfo {

// The distribution's name from an os-release file ("Debian GNU/Linux 12 (bookworm)"): PRETTY_NAME,
// else NAME and VERSION; empty when the file holds neither.
QString distributionName(const QString& osReleasePath);
// "Debian GNU/Linux 12 (bookworm) · Qt 6.4.2", from /etc/os-release (or /usr/lib/os-release).
QString description();

} // namespace SystemInfo
