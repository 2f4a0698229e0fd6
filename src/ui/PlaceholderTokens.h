// The placeholder tokens offered under document-text and e-mail template fields.
#pragma once

#include <QStringList>

namespace PlaceholderTokens {

// The e-mail tokens first, then the general ones, read from the string tables.
QStringList list();
// The tokens of the two texts, split at blanks with empty pieces dropped.
QStringList split(const QString& emailTokens, const QString& tokens);

} // namespace PlaceholderTokens
