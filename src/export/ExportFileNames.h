// File names of exports made safe for one folder, and names that never replace an existing file.
#pragma once

#include <QString>

namespace ExportFileNames {

// The name to propose for a file: "/", ":" and a backslash become "-", control characters are dropped,
// blanks at both ends and leading dots go; every other character stays. A blank name becomes
// "Dokument", an extension alone (".pdf") "Dokument.pdf". Always one path component.
QString sanitized(const QString& fileName);
// The sanitised name, or "name (2).ext", "name (3).ext", … when the folder already holds it.
QString unusedPath(const QString& folder, const QString& fileName);

} // namespace ExportFileNames
