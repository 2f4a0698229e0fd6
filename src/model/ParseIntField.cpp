// The reading of a payment-term field.
#include "model/ParseIntField.h"

#include "tax/WholeNumberText.h"

#include <QString>

std::optional<int> parseIntField(QStringView text)
{
    // "-0" reads as 0; every other negative number is refused, and so is any number beyond a year.
    const std::optional<qint64> value = wholeNumberText(text.trimmed());
    if (!value || *value < 0 || *value > 365)
        return std::nullopt;
    return int(*value);
}
