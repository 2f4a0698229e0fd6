// Decimal file sizes in German notation.
#include "format/ByteCountText.h"

#include <cmath>

namespace {

// Picks a unit for a byte count and writes the scaled number with a decimal comma. Counts below
// the first unit are written in full; larger ones go through `decimal`, which rounds before it
// trims zeros.
QString decimal(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor) / factor;
    QString text = QString::number(rounded, 'f', decimals);
    // Without this check the zeros of a whole number would go too, turning "820" into "82".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString ByteCountText::fileStyle(qint64 bytes)
{
    const double value = double(bytes);
    if (std::llabs(bytes) < 1000)
        return QString::number(bytes) + QStringLiteral(" Byte");
    // A size that rounds up to the next unit is written in it ("1 MB", not "1.000 kB").
    if (std::abs(value) < 999'500)
        return decimal(value / 1e3, 0) + QStringLiteral(" kB");
    // From 999,950,000 bytes on, one decimal would round to 1000 MB, so "1 GB" is written.
    if (std::abs(value) < 999'950'000)
        return decimal(value / 1e6, 1) + QStringLiteral(" MB");
    return decimal(value / 1e9, 2) + QStringLiteral(" GB");
}

QString ByteCountText::binary(qint64 bytes)
{
    static constexpr const char* units[] = { " KiB", " MiB", " GiB", " TiB" };
    if (std::llabs(bytes) < 1024)
        return QString::number(bytes) + QStringLiteral(" Byte");
    double value = double(bytes);
    // At least one division follows, since the count is 1024 or more, so the index ends between 0
    // and 3.
    int unit = -1;
    while (unit < 3 && std::abs(value) >= 1024) {
        value /= 1024;
        ++unit;
    }
    return decimal(value, 1) + QLatin1String(units[unit]);
}
