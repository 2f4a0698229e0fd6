// An exact decimal number for amounts and VAT rates: a 128-bit whole number of units of 10^-scale.
#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace Murello {

class Decimal
{
public:
    // The most decimal places a value keeps; products and quotients are rounded to it.
    static constexpr int maximumScale = 20;

    Decimal() = default;
    Decimal(long long whole);
    // units × 10^-scale, for example (1999, 2) for 19.99.
    static Decimal fromUnits(long long units, int scale);

    // Reads "-12.50", "0.19" or "+3" with a point as the decimal mark and no grouping; nothing for anything
    // else and for values of more than 30 significant digits.
    static std::optional<Decimal> parse(const QString &text);

    // Rounded to the given number of places, halves away from zero.
    Decimal rounded(int scale) const;
    Decimal abs() const;
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    // The value as a double, only for tolerances and scores, never for amounts.
    double toDouble() const;
    // The shortest plain form: "12.5", "-0.19", "100".
    QString toString() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Rounded to maximumScale places; division by zero gives zero (no reading divides by a zero amount).
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }

    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b) { return compare(a, b) <=> 0; }

private:
    Decimal(__int128 units, int scale)
        : m_units(units)
        , m_scale(scale)
    { }
    static int compare(const Decimal &a, const Decimal &b);
    // Drops trailing zero places, so equal values have one form.
    Decimal normalized() const;

    __int128 m_units = 0;
    int m_scale = 0;
};

size_t qHash(const Decimal &value, size_t seed = 0);

} // namespace Murello
