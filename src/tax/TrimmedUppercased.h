// The small text operation the e-invoice writers use for identifiers.
#pragma once

#include <QString>

#include <optional>

// The text trimmed of blanks and line breaks and upper-cased; nothing when absent or then empty.
std::optional<QString> trimmedUppercased(const std::optional<QString>& text);
