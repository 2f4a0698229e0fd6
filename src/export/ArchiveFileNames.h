// Names inside archives: ASCII only, so that every unzip program on every system shows them alike.
#pragma once

#include <QString>

namespace ArchiveFileNames {

// An ASCII file-name component of at most `maxLength` characters: German umlauts spelt out, other
// scripts transliterated, every run of other characters one "-", no "-", "." or "_" at either end.
// May be empty.
QString safeFileName(const QString& text, int maxLength);

} // namespace ArchiveFileNames
