// Whether a VAT identifier begins with the code of a country.
#pragma once

#include <QString>

#include <optional>

// False for no identifier or a blank one; otherwise true when, upper-cased, its first two characters are
// neither "EL" (Greece) nor "XI" (Northern Ireland) nor a region code of the country normalisation.
bool vatIDLacksCountryPrefix(const std::optional<QString>& vatID);
