// The electronic-address scheme (EAS) of the VAT numbers of the six company countries.
#pragma once

#include <QString>

#include <optional>

namespace VATSchemeID {

// "DE" 9930, "AT" 9914, "FR" 9957, "LU" 9938, "NL" 9944, in any case; none for every other country.
std::optional<QString> forCountry(const QString& countryCode);

} // namespace VATSchemeID
