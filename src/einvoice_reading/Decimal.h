// An exact base-10 number of up to 38 significant digits for the amounts of a received e-invoice.
#pragma once

#include <QString>

#include <compare>
#include <cstddef>
#include <optional>

// Sign, a coefficient of at most 38 decimal digits and a power of ten, as in IEEE 754 decimal
// arithmetic: the value keeps the scale it was written with (19.00 prints as 19.00) but compares
// and hashes by value (19 == 19.00). Results that need more than 38 digits are rounded to 38,
// ties to even, as Python's decimal module does at that precision. No binary floating point.
class Decimal
{
public:
    static constexpr int maxDigits = 38;
    // Longest text the parser looks at; a longer one is not a number of an invoice.
    static constexpr int maxTextLength = 400;

    enum class Rounding { halfAwayFromZero, halfEven };

    Decimal() = default;
    Decimal(long long value);

    // Strict reading: optional sign first, digits with at most one ".", nothing else; blanks and line
    // breaks around it are dropped. A value that needs more than 38 significant digits is absent.
    static std::optional<Decimal> parse(const QString& text);

    // Plain notation with the value's own scale ("19.00", "-0.5", "1200"); never an exponent.
    QString toString() const;

    bool isZero() const { return m_coefficient == 0; }
    bool isNegative() const { return m_negative && m_coefficient != 0; }
    int exponent() const { return m_exponent; }
    // The coefficient's digits without sign, most significant first ("1900" for 19.00).
    QString coefficientDigits() const;

    Decimal operator-() const;
    Decimal abs() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // Absent for a zero divisor.
    std::optional<Decimal> dividedBy(const Decimal& divisor) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }

    // The value with exactly `places` fraction digits; unchanged where that scale would need more
    // than 38 digits (the value then has no more fraction digits than asked anyway).
    Decimal rounded(int places, Rounding rounding) const;

    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    std::strong_ordering operator<=>(const Decimal& other) const;
    int compare(const Decimal& other) const;
    std::size_t hash() const;

private:
    // A coefficient below 10^38 fits in 127 bits.
    __extension__ typedef unsigned __int128 Coefficient;
    friend class DecimalDigits;

    Coefficient m_coefficient = 0;
    int m_exponent = 0;
    bool m_negative = false;
};

// The one way the mappings read numbers from the XML.
std::optional<Decimal> parseDecimal(const QString& text);

// Amounts of a received e-invoice shown or summed as cents round halves away from zero.
Decimal roundedToCents(const Decimal& value);

inline std::size_t qHash(const Decimal& value, std::size_t seed = 0)
{
    return value.hash() ^ seed;
}
