// Exact decimal arithmetic on coefficients of up to 38 digits, with schoolbook digit work in between.
#include "einvoice_reading/Decimal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Unsigned integers as decimal digits, least significant first; long enough for any intermediate
// result of two 38-digit operands.
class DecimalDigits
{
public:
    using Digits = std::vector<std::uint8_t>;

    // Zero gives an empty list, the form the other helpers use for zero; 1900 gives 0, 0, 9, 1.
    static Digits of(Decimal::Coefficient value)
    {
        Digits digits;
        while (value != 0) {
            digits.push_back(static_cast<std::uint8_t>(value % 10));
            value /= 10;
        }
        return digits;
    }

    // Rebuilds the number from the highest digit down. Callers must hand over at most 38 digits,
    // or the 128-bit coefficient could wrap around.
    static Decimal::Coefficient value(const Digits& digits)
    {
        Decimal::Coefficient result = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it)
            result = result * 10 + *it;
        return result;
    }

    // The highest digits sit at the back, so this removes leading zeros. compare relies on it,
    // since it takes the longer list for the larger number.
    static void trim(Digits& digits)
    {
        while (!digits.empty() && digits.back() == 0)
            digits.pop_back();
    }

    static Digits shifted(Digits digits, int places)
    {
        // Zero stays an empty list: padding it would leave zeros that compare takes for a larger
        // number.
        if (digits.empty() || places <= 0)
            return digits;
        digits.insert(digits.begin(), static_cast<std::size_t>(places), 0);
        return digits;
    }

    static int compare(const Digits& a, const Digits& b)
    {
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        for (std::size_t i = a.size(); i-- > 0;) {
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
        }
        return 0;
    }

    static Digits add(const Digits& a, const Digits& b)
    {
        Digits sum;
        int carry = 0;
        // The loop runs on while a carry is left, so 99 + 1 grows a digit: 0 carry 1, 0 carry 1,
        // then 1.
        for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
            const int digit = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
            sum.push_back(static_cast<std::uint8_t>(digit % 10));
            carry = digit / 10;
        }
        trim(sum);
        return sum;
    }

    // a - b for a >= b.
    static Digits subtract(const Digits& a, const Digits& b)
    {
        // With b larger than a, the last borrow would be lost. 100 - 1 gives 9 with a borrow, 9
        // with a borrow, then 1 - 1 = 0, which trim drops to leave 99.
        Digits difference;
        int borrow = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            int digit = a[i] - borrow - (i < b.size() ? b[i] : 0);
            borrow = digit < 0 ? 1 : 0;
            difference.push_back(static_cast<std::uint8_t>(digit + borrow * 10));
        }
        trim(difference);
        return difference;
    }

    static Digits multiply(const Digits& a, const Digits& b)
    {
        if (a.empty() || b.empty())
            return {};
        // Columns are summed first and carried in one pass afterwards. With 38-digit operands a
        // column reaches at most 38 * 81 = 3078, well inside int.
        std::vector<int> product(a.size() + b.size(), 0);
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (std::size_t j = 0; j < b.size(); ++j)
                product[i + j] += a[i] * b[j];
        }
        Digits result;
        int carry = 0;
        for (int column : product) {
            const int digit = column + carry;
            result.push_back(static_cast<std::uint8_t>(digit % 10));
            carry = digit / 10;
        }
        while (carry) {
            result.push_back(static_cast<std::uint8_t>(carry % 10));
            carry /= 10;
        }
        trim(result);
        return result;
    }

    // Quotient and remainder of a / b for b != 0, by long division one digit at a time.
    static std::pair<Digits, Digits> divide(const Digits& a, const Digits& b)
    {
        Digits quotient(a.size(), 0);
        Digits remainder;
        // The remainder is below b before each digit is brought down, so at most nine subtractions
        // follow. 125 / 4 brings down 1 (digit 0), then 12 (digit 3, remainder 0), then 5 (digit
        // 1, remainder 1): 31 remainder 1. An empty b would keep the inner loop running forever.
        for (std::size_t i = a.size(); i-- > 0;) {
            remainder.insert(remainder.begin(), a[i]);
            // Bringing a 0 down onto an empty remainder leaves a lone 0, which has to go before
            // compare looks at the length.
            trim(remainder);
            std::uint8_t digit = 0;
            while (compare(remainder, b) >= 0) {
                remainder = subtract(remainder, b);
                ++digit;
            }
            quotient[i] = digit;
        }
        trim(quotient);
        return { quotient, remainder };
    }

    // Drops the lowest `count` digits, rounding the rest by the given rule.
    static Digits roundOff(const Digits& digits, int count, Decimal::Rounding rounding)
    {
        if (count <= 0)
            return digits;
        // With more digits dropped than there are, the highest dropped place holds a zero, so the
        // value is under half a unit and becomes zero by either rule.
        if (static_cast<std::size_t>(count) > digits.size())
            return {};
        Digits kept(digits.begin() + count, digits.end());
        const std::uint8_t first = digits[static_cast<std::size_t>(count - 1)];
        // The digits below the first dropped one tell a true tie from a value just above it:
        // dropping two digits from 250 is a tie, from 251 it is not.
        const bool restNonZero
            = std::any_of(digits.begin(), digits.begin() + (count - 1), [](auto d) { return d != 0; });
        // On a tie, 25 less one digit becomes 3 away from zero but 2 with halfEven, while 35
        // becomes 4 with both. An empty kept counts as an even 0, so halfEven takes 0.5 to 0.
        bool up = false;
        if (first > 5 || (first == 5 && restNonZero))
            up = true;
        else if (first == 5)
            up = rounding == Decimal::Rounding::halfAwayFromZero || (!kept.empty() && kept.front() % 2 == 1);
        if (up)
            kept = add(kept, Digits { 1 });
        trim(kept);
        return kept;
    }

    // A result with more than 38 digits is rounded to 38, ties to even, raising its exponent.
    static Decimal make(bool negative, Digits digits, long long exponent)
    {
        trim(digits);
        if (digits.size() > static_cast<std::size_t>(Decimal::maxDigits)) {
            const int excess = static_cast<int>(digits.size()) - Decimal::maxDigits;
            digits = roundOff(digits, excess, Decimal::Rounding::halfEven);
            exponent += excess;
            // Rounding can bring back a 39th digit: 39 nines lose one, and adding 1 to the other
            // 38 gives a 1 followed by 38 zeros.
            if (digits.size() > static_cast<std::size_t>(Decimal::maxDigits)) {
                // 99…9 rounded up to 10…0: the lowest digit is a zero.
                digits.erase(digits.begin());
                exponent += 1;
            }
        }
        Decimal result;
        result.m_negative = negative;
        result.m_coefficient = value(digits);
        // An exponent beyond one billion either way is held at that limit, so the cast to int
        // loses nothing.
        result.m_exponent = static_cast<int>(std::clamp(exponent, -1000000000LL, 1000000000LL));
        return result;
    }

    static Digits of(const Decimal& value) { return of(value.m_coefficient); }
};

Decimal::Decimal(long long value)
    : m_negative(value < 0)
{
    // Negating in unsigned arithmetic also covers the smallest long long, whose magnitude no long
    // long can hold; a signed negation would overflow there.
    const unsigned long long magnitude
        = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    m_coefficient = magnitude;
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > maxTextLength)
        return std::nullopt;
    bool negative = false;
    bool seenPoint = false;
    int fractionDigits = 0;
    DecimalDigits::Digits digits;
    bool anyDigit = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (i == 0 && (c == u'+' || c == u'-')) {
            negative = c == u'-';
        } else if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            digits.push_back(static_cast<std::uint8_t>(c.unicode() - u'0'));
            if (seenPoint)
                ++fractionDigits;
        } else {
            // A decimal comma, a blank between digits, an exponent letter or a digit of another
            // script ends here: the text is refused as a whole, not read up to that point.
            return std::nullopt;
        }
    }
    // A lone sign or point is no number, while "5." and ".5" both pass.
    if (!anyDigit)
        return std::nullopt;
    // The text has its highest digit first, so the list is turned before trim can find the leading
    // zeros, which do not count towards the 38. "007.50" becomes 750 with exponent -2.
    std::reverse(digits.begin(), digits.end());
    DecimalDigits::trim(digits);
    long long exponent = -fractionDigits;
    // Zeros at the end may move into the exponent; the value stays exact.
    while (digits.size() > static_cast<std::size_t>(maxDigits) && digits.front() == 0) {
        // For a 1 followed by 39 zeros, two zeros go, which leaves 38 digits and exponent 2.
        digits.erase(digits.begin());
        ++exponent;
    }
    // make would round a longer coefficient without notice, so it is refused before the call.
    if (digits.size() > static_cast<std::size_t>(maxDigits))
        return std::nullopt;
    return DecimalDigits::make(negative, digits, exponent);
}

QString Decimal::coefficientDigits() const
{
    auto digits = DecimalDigits::of(m_coefficient);
    if (digits.empty())
        return QStringLiteral("0");
    QString text;
    text.reserve(static_cast<qsizetype>(digits.size()));
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text.append(QChar(u'0' + *it));
    return text;
}

QString Decimal::toString() const
{
    QString digits = coefficientDigits();
    QString text = m_negative ? QStringLiteral("-") : QString();
    if (m_exponent >= 0) {
        // Without this case a zero with a positive exponent would print as a run of zeros.
        if (m_coefficient == 0)
            return text + QStringLiteral("0");
        return text + digits + QString(m_exponent, u'0');
    }
    const qsizetype fraction = -static_cast<qsizetype>(m_exponent);
    // Pads so that one digit remains ahead of the point: 5 with exponent -2 becomes 005 and then
    // 0.05.
    if (digits.size() <= fraction)
        digits.prepend(QString(fraction - digits.size() + 1, u'0'));
    digits.insert(digits.size() - fraction, u'.');
    return text + digits;
}

Decimal Decimal::operator-() const
{
    Decimal result = *this;
    // The flag flips for zero too; isNegative still answers false for it.
    result.m_negative = !m_negative;
    return result;
}

Decimal Decimal::abs() const
{
    Decimal result = *this;
    result.m_negative = false;
    return result;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    // An operand far below the other's last kept digit only decides the rounding: stand it in by a
    // single digit there, so exponents far apart never build long digit runs.
    Decimal a = *this;
    Decimal b = other;
    if (a.m_coefficient != 0 && b.m_coefficient != 0) {
        // The names go by exponent, not by value. Both are references, so the replacement below
        // changes a or b itself.
        Decimal& larger = a.m_exponent >= b.m_exponent ? a : b;
        Decimal& smaller = a.m_exponent >= b.m_exponent ? b : a;
        const long long largerLength = static_cast<long long>(DecimalDigits::of(larger.m_coefficient).size());
        const long long smallerLength = static_cast<long long>(DecimalDigits::of(smaller.m_coefficient).size());
        // For 1 + 1E-100, floor is 0 + (1 - 38 - 2) = -39, two places under the 38th digit, and
        // 1E-39 stands in for 1E-100. The second spare place serves a subtraction that loses the
        // top digit, as in 1 - 1E-100.
        const long long floor = larger.m_exponent + std::min(-1LL, largerLength - maxDigits - 2);
        if (smallerLength + smaller.m_exponent - 1 < floor) {
            smaller.m_coefficient = 1;
            smaller.m_exponent = static_cast<int>(floor);
        }
    } else if (a.m_coefficient == 0 && b.m_coefficient == 0) {
        // Two zeros keep the finer scale, so 0 + 0.00 is 0.00; the minus flag stays if both carry
        // it.
        Decimal zero;
        zero.m_exponent = std::min(a.m_exponent, b.m_exponent);
        zero.m_negative = a.m_negative && b.m_negative;
        return zero;
    }
    // Both coefficients move to the lower exponent: 19.00 + 0.5 becomes 1900 + 50 at exponent -2,
    // which is 19.50.
    const long long exponent = std::min(a.m_exponent, b.m_exponent);
    const auto da
        = DecimalDigits::shifted(DecimalDigits::of(a.m_coefficient), static_cast<int>(a.m_exponent - exponent));
    const auto db
        = DecimalDigits::shifted(DecimalDigits::of(b.m_coefficient), static_cast<int>(b.m_exponent - exponent));
    if (a.m_negative == b.m_negative)
        return DecimalDigits::make(a.m_negative, DecimalDigits::add(da, db), exponent);
    // With unlike signs the smaller magnitude is taken from the larger, as subtract requires, and
    // the sign follows the larger. Equal magnitudes give a zero without minus that keeps the
    // scale: 1.50 - 1.5 is 0.00.
    const int order = DecimalDigits::compare(da, db);
    if (order == 0)
        return DecimalDigits::make(false, {}, exponent);
    if (order > 0)
        return DecimalDigits::make(a.m_negative, DecimalDigits::subtract(da, db), exponent);
    return DecimalDigits::make(b.m_negative, DecimalDigits::subtract(db, da), exponent);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    // The exponents add up, so 19.00 * 0.19 is 3.6100. The full product, up to 76 digits, reaches
    // make, so rounding happens once.
    return DecimalDigits::make(m_negative != other.m_negative,
        DecimalDigits::multiply(DecimalDigits::of(m_coefficient), DecimalDigits::of(other.m_coefficient)),
        static_cast<long long>(m_exponent) + other.m_exponent);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor) const
{
    if (divisor.m_coefficient == 0)
        return std::nullopt;
    const bool negative = m_negative != divisor.m_negative;
    const long long idealExponent = static_cast<long long>(m_exponent) - divisor.m_exponent;
    if (m_coefficient == 0)
        return DecimalDigits::make(negative, {}, idealExponent);
    const auto dividend = DecimalDigits::of(m_coefficient);
    const auto divisorDigits = DecimalDigits::of(divisor.m_coefficient);
    // One digit beyond the precision, so the final rounding sees where the quotient lies.
    const int shift = static_cast<int>(divisorDigits.size()) - static_cast<int>(dividend.size()) + maxDigits + 1;
    long long exponent = idealExponent - shift;
    // The shift yields a quotient of 39 or 40 digits. 1 / 3 divides 10^39 by 3, giving 39 threes
    // at exponent -39, which make rounds to 38.
    auto [quotient, remainder] = shift >= 0
        ? DecimalDigits::divide(DecimalDigits::shifted(dividend, shift), divisorDigits)
        : DecimalDigits::divide(dividend, DecimalDigits::shifted(divisorDigits, -shift));
    // make may drop two digits. If they were 50 with a remainder behind them, halfEven would see a
    // tie; as 51 they round up. Adding 1 to a final 0 or 5 causes no carry.
    if (!remainder.empty()) {
        // A quotient ending in 0 or 5 with a remainder lies just above that digit.
        if (quotient.empty() || quotient.front() % 5 == 0)
            quotient = DecimalDigits::add(quotient, { 1 });
    } else {
        // An exact quotient sheds the zeros that the shift added, but stops at the ideal exponent.
        // 361.00 / 100 gives 361 and 37 zeros at exponent -39, then 361 at -2, which is 3.61.
        while (exponent < idealExponent && !quotient.empty() && quotient.front() == 0) {
            quotient.erase(quotient.begin());
            ++exponent;
        }
    }
    return DecimalDigits::make(negative, quotient, exponent);
}

Decimal Decimal::rounded(int places, Rounding rounding) const
{
    const long long target = -static_cast<long long>(places);
    auto digits = DecimalDigits::of(m_coefficient);
    // No digit is lost on this path: 19 at two places becomes 1900 with exponent -2.
    if (target <= m_exponent) {
        const long long padded = static_cast<long long>(digits.size()) + (m_exponent - target);
        if (!digits.empty() && padded > maxDigits)
            return *this;
        Decimal result = *this;
        result.m_coefficient
            = DecimalDigits::value(DecimalDigits::shifted(digits, static_cast<int>(m_exponent - target)));
        result.m_exponent = static_cast<int>(target);
        return result;
    }
    const long long drop = target - m_exponent;
    // Once the drop passes the digit count by more than one, the result is zero. Deciding that
    // first keeps a huge drop away from the cast to int.
    auto kept = drop > static_cast<long long>(digits.size()) + 1
        ? DecimalDigits::Digits {}
        : DecimalDigits::roundOff(digits, static_cast<int>(drop), rounding);
    Decimal result;
    // Rounding works on the magnitude and the sign is put back here. A negative value that rounds
    // to zero keeps its flag.
    result.m_negative = m_negative;
    result.m_coefficient = DecimalDigits::value(kept);
    result.m_exponent = static_cast<int>(target);
    return result;
}

int Decimal::compare(const Decimal& other) const
{
    const bool aNegative = isNegative();
    const bool bNegative = other.isNegative();
    // Zeros are equal whatever their sign or scale. They are settled before the place test below,
    // because a zero has no leading digit.
    if (m_coefficient == 0 && other.m_coefficient == 0)
        return 0;
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    if (m_coefficient == 0)
        return bNegative ? 1 : -1;
    if (other.m_coefficient == 0)
        return aNegative ? -1 : 1;
    const auto da = DecimalDigits::of(m_coefficient);
    const auto db = DecimalDigits::of(other.m_coefficient);
    // Digit count plus exponent gives the place of the leading digit: 2 for 19.00 (4 - 2) and 3
    // for 100. Unequal places decide at once; equal ones limit the shift below to 37 zeros.
    const long long aTop = static_cast<long long>(da.size()) + m_exponent;
    const long long bTop = static_cast<long long>(db.size()) + other.m_exponent;
    int magnitude = 0;
    if (aTop != bTop) {
        magnitude = aTop < bTop ? -1 : 1;
    } else {
        const long long exponent = std::min(m_exponent, other.m_exponent);
        magnitude = DecimalDigits::compare(DecimalDigits::shifted(da, static_cast<int>(m_exponent - exponent)),
            DecimalDigits::shifted(db, static_cast<int>(other.m_exponent - exponent)));
    }
    return aNegative ? -magnitude : magnitude;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    const int order = compare(other);
    return order < 0 ? std::strong_ordering::less
        : order > 0  ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

std::size_t Decimal::hash() const
{
    // The loop below would not end for a zero, and zeros of any scale must share one hash.
    if (m_coefficient == 0)
        return 0;
    Coefficient coefficient = m_coefficient;
    long long exponent = m_exponent;
    // Values that compare equal must hash alike, so trailing zeros move into the exponent: 1900 at
    // -2 and 19 at 0 both hash as 19 at 0.
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    const auto low = static_cast<std::uint64_t>(coefficient);
    const auto high = static_cast<std::uint64_t>(coefficient >> 64);
    std::size_t h = std::hash<std::uint64_t>()(low);
    h ^= std::hash<std::uint64_t>()(high) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<long long>()(exponent) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return m_negative ? ~h : h;
}

std::optional<Decimal> parseDecimal(const QString& text)
{
    return Decimal::parse(text);
}

Decimal roundedToCents(const Decimal& value)
{
    // The sign does not change the outcome: 0.125 becomes 0.13 and -0.125 becomes -0.13. A plain
    // 19 becomes 19.00.
    return value.rounded(2, Decimal::Rounding::halfAwayFromZero);
}
