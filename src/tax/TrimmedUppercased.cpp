// Identifiers trimmed and upper-cased.
#include "tax/TrimmedUppercased.h"

#include "tax/TextTrimming.h"

// Trims before upper-casing, so a text of white space alone gives nothing instead of an empty
// identifier.
std::optional<QString> trimmedUppercased(const std::optional<QString>& text)
{
    const std::optional<QString> trimmed = TextTrimming::nonEmptyTrimmed(text);
    if (!trimmed)
        return std::nullopt;
    return trimmed->toUpper();
}
