// A name that came from outside (a file's name, a path, an element's name) as a text shows it: of
// a fixed length however long it came, on one line.
#pragma once

#include <QString>

namespace ShownName {

// Names longer than this are shortened; a file name of the usual sort fits whole.
inline constexpr qsizetype maximumCharacters = 60;

// The name with its start and its end (where a file's extension stands) around "…" once it is
// longer than `maximum` characters; line breaks, tabs and other control characters become blanks, so
// that a name cannot start a line of its own in a message. Only the kept parts are read: a name of a
// megabyte costs no more than one of a hundred characters.
QString shortened(QStringView name, qsizetype maximum = maximumCharacters);

} // namespace ShownName
