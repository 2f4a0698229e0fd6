// File names of exports made safe for one folder, and names that never replace an existing file.
#pragma once

#include <QString>

namespace ExportFileNames {

// The name without path separators, control characters, characters the desktop's file systems
// refuse, ".." or leading dots; blank names become "Dokument". The extension is kept.
QString sanitized(const QString& fileName);
// The sanitised name, or "name (2).ext", "name (3).ext", … when the folder already holds it.
QString unusedPath(const QString& folder, const QString& fileName);

} // namespace ExportFileNames
