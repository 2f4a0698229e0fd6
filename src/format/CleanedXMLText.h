// Text made fit for XML character data: what XML 1.0 does not allow is removed.
#pragma once

#include <QString>

// Control characters below U+0020 other than tab, line feed and carriage return are dropped,
// vertical tab and form feed become line feeds, U+FFFE and U+FFFF are dropped. A text without such
// characters comes back unchanged.
QString cleanedXMLText(const QString& text);
