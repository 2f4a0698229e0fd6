// The reading of a payment-term field.
#include "model/ParseIntField.h"

#include <QString>

std::optional<int> parseIntField(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    bool negative = false;
    if (trimmed.front() == QLatin1Char('+') || trimmed.front() == QLatin1Char('-')) {
        negative = trimmed.front() == QLatin1Char('-');
        start = 1;
    }
    if (start == trimmed.size())
        return std::nullopt;
    // Beyond 365 the exact value no longer matters, so the digits are only counted up to a bound that
    // no 64-bit number reaches before the text ends.
    qint64 value = 0;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (value <= 365)
            value = value * 10 + (c.unicode() - '0');
    }
    if (negative && value != 0)
        return std::nullopt;
    if (value > 365)
        return std::nullopt;
    return int(value);
}
