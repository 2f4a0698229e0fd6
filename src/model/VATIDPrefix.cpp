// Whether a VAT identifier begins with the code of a country.
#include "model/VATIDPrefix.h"

#include "tax/CountryNameNormalizer.h"
#include "tax/TextTrimming.h"

bool vatIDLacksCountryPrefix(const std::optional<QString>& vatID)
{
    const std::optional<QString> trimmed = TextTrimming::nonEmptyTrimmed(vatID);
    if (!trimmed)
        return false;
    const QString upper = trimmed->toUpper();
    if (upper.size() < 2)
        return true;
    const QString prefix = upper.left(2);
    return prefix != QLatin1String("EL") && prefix != QLatin1String("XI")
        && !CountryNameNormalizer::isKnownCode(prefix);
}
