// Exact decimal arithmetic on 128-bit units: sums stay exact, products and quotients round at 20 places.
#include "Murello/Decimal.h"

#include <QHashFunctions>

#include <limits>

namespace Murello {

namespace {

using Units = __int128;

// About 1.7 · 10^38, so any number of 38 digits fits and some of 39 do.
constexpr Units unitsMaximum = std::numeric_limits<Units>::max();
// Keeps the unchecked multiplication in parse within range: 30 digits stay below 10^30, far under
// unitsMaximum.
constexpr int parseDigitLimit = 30;

// Multiplies without an overflow check: 10^38 is the largest power that fits. An exponent of zero
// gives 1.
Units powerOfTen(int exponent)
{
    Units result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Divides with rounding of the remainder's half away from zero.
Units divideRounded(Units value, Units divisor)
{
    // Integer division cuts toward zero and the remainder takes the sign of the value: 25 / 10
    // gives 2 and 5, -25 / 10 gives -2 and -5.
    const Units quotient = value / divisor;
    const Units remainder = value % divisor;
    const Units twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    const Units absDivisor = divisor < 0 ? -divisor : divisor;
    // With 25 / 10, twice the remainder is 10, which reaches the divisor, so 2 becomes 3, and -2
    // becomes -3 for -25. The direction comes from the operands because the quotient may be 0 and
    // carry no sign: -5 / 10 must give -1.
    if (twice >= absDivisor)
        return quotient + (((value < 0) != (divisor < 0)) ? -1 : 1);
    return quotient;
}

// The negative end is -unitsMaximum, not the type's minimum, which is one further from zero and
// has no positive counterpart. So a saturated value can still be negated.
Units saturated(bool negative)
{
    return negative ? -unitsMaximum : unitsMaximum;
}

// Brings a value to a larger scale; saturates instead of overflowing.
Units scaledUp(Units units, int by)
{
    Units result = units;
    for (int i = 0; i < by; ++i) {
        // On overflow the builtin still writes the wrapped number into result, so the sign has to
        // be read from the untouched units.
        if (__builtin_mul_overflow(result, Units(10), &result))
            return saturated(units < 0);
    }
    return result;
}

} // namespace

Decimal::Decimal(long long whole)
    : m_units(whole)
    , m_scale(0)
{ }

Decimal Decimal::fromUnits(long long units, int scale)
{
    // A negative scale is multiplied out, so (5, -2) is stored as 500 at scale 0.
    if (scale < 0)
        return Decimal(scaledUp(units, -scale), 0);
    return Decimal(Units(units), std::min(scale, maximumScale)).normalized();
}

// A digit is required, but not on both sides of the point: "5." and ".5" are read, while an empty
// text, a lone sign and a lone point give nothing. Spaces are refused like any other character.
std::optional<Decimal> Decimal::parse(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    Units units = 0;
    int scale = 0;
    int digits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // A second point does not enter here and is refused by the digit check below.
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        seenDigit = true;
        // Leading zeros don't count against the limit, so "0.05" has one significant digit. Its
        // places are still counted in scale.
        if (units != 0 || c != u'0')
            ++digits;
        if (digits > parseDigitLimit)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
        if (seenPoint)
            ++scale;
        // Too many places are refused, not rounded, even when the surplus ones are zeros.
        if (scale > maximumScale)
            return std::nullopt;
    }
    if (!seenDigit)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale).normalized();
}

Decimal Decimal::rounded(int scale) const
{
    // A value with fewer places is not padded: 12.5 rounded to 2 places stays 12.5. Otherwise
    // 2.345 at 2 places divides 2345 by 10, which rounds to 235 and gives 2.35.
    if (scale >= m_scale)
        return *this;
    return Decimal(divideRounded(m_units, powerOfTen(m_scale - scale)), scale).normalized();
}

Decimal Decimal::abs() const
{
    return Decimal(m_units < 0 ? -m_units : m_units, m_scale);
}

double Decimal::toDouble() const
{
    return double(m_units) / double(powerOfTen(m_scale));
}

QString Decimal::toString() const
{
    Units magnitude = m_units < 0 ? -m_units : m_units;
    QString digits;
    // The body runs at least once, so zero yields the digit "0" and not an empty text.
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (m_scale > 0) {
        // Pads until a digit is left to stand before the point: 19 at scale 2 becomes "019" and
        // then "0.19".
        while (digits.size() <= m_scale)
            digits.prepend(u'0');
        digits.insert(digits.size() - m_scale, u'.');
    }
    return m_units < 0 ? QStringLiteral("-") + digits : digits;
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_units, m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    // Both numbers are brought to the finer scale before adding: 1.5 + 0.25 becomes 150 + 25 = 175
    // at scale 2. The addition can overflow only when both have the same sign, so the sign of a is
    // enough to choose the end to saturate at.
    const int scale = std::max(a.m_scale, b.m_scale);
    Units sum;
    if (__builtin_add_overflow(scaledUp(a.m_units, scale - a.m_scale), scaledUp(b.m_units, scale - b.m_scale), &sum))
        sum = saturated(a.m_units < 0);
    return Decimal(sum, scale).normalized();
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    // Trailing zeros are dropped first, so that they don't cause an overflow and cost real places
    // below.
    Decimal x = a.normalized();
    Decimal y = b.normalized();
    Units product;
    // Gives up decimal places of the finer factor until the product fits.
    while (__builtin_mul_overflow(x.m_units, y.m_units, &product)) {
        Decimal &finer = x.m_scale >= y.m_scale ? x : y;
        // When the finer factor is whole, so is the other, and there are no places left to give
        // up. In the other case each round lowers a scale, so the loop ends.
        if (finer.m_scale == 0)
            return Decimal(saturated((a.m_units < 0) != (b.m_units < 0)), 0);
        finer = finer.rounded(finer.m_scale - 1);
    }
    // The scales add up: 1.25 · 0.4 is 125 · 4 = 500 at scale 3, normalized to 0.5.
    const int scale = x.m_scale + y.m_scale;
    if (scale > Decimal::maximumScale)
        return Decimal(divideRounded(product, powerOfTen(scale - Decimal::maximumScale)), Decimal::maximumScale)
            .normalized();
    return Decimal(product, scale).normalized();
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    if (b.m_units == 0)
        return Decimal();
    // a/b = (ua · 10^k / ub) · 10^-(sa + k - sb); k is as large as fits, to keep the most digits.
    Units numerator = a.m_units;
    int k = 0;
    // The shift that brings the quotient to maximumScale places: for 1 / 0.04 it is 20 + 2 - 0 =
    // 22, and 10^22 / 4 at scale 20 is 25.
    const int wanted = Decimal::maximumScale + b.m_scale - a.m_scale;
    while (k < wanted) {
        Units next;
        // The product goes to next first, so that numerator keeps its last fitting value when the
        // loop breaks off.
        if (__builtin_mul_overflow(numerator, Units(10), &next))
            break;
        numerator = next;
        ++k;
    }
    const Units quotient = divideRounded(numerator, b.m_units);
    const int scale = a.m_scale + k - b.m_scale;
    // Happens when the loop stopped early and b has more places than a and k make up for. The
    // missing powers of ten are multiplied back in.
    if (scale < 0)
        return Decimal(scaledUp(quotient, -scale), 0);
    return Decimal(quotient, scale).rounded(Decimal::maximumScale);
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    // The subtraction brings both to one scale, so 5 at scale 1 and 50 at scale 2 compare equal.
    const Decimal difference = a - b;
    return difference.m_units < 0 ? -1 : (difference.m_units > 0 ? 1 : 0);
}

Decimal Decimal::normalized() const
{
    Decimal result = *this;
    // Stops at scale 0, so 100 keeps its zeros, while a zero of any scale ends as 0 at scale 0.
    while (result.m_scale > 0 && result.m_units % 10 == 0) {
        result.m_units /= 10;
        --result.m_scale;
    }
    return result;
}

size_t qHash(const Decimal &value, size_t seed)
{
    // Hashes the canonical text, so equal values hash alike whatever their scale.
    return qHash(value.toString(), seed);
}

} // namespace Murello
