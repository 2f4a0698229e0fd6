// The one reader of typed amounts, prices, quantities, discounts and percentages, and the German
// texts that the amount fields show.
#pragma once

#include <QString>

#include <optional>

namespace AmountInput {

// How a company writes and reads its numbers: German (de_DE) for every company but a Swiss one,
// whose screens write "1’234.50" (de_CH) like its documents.
enum class Notation { german, swiss };

// German and English notation alike, with or without grouping, currency marks and a percent sign,
// never depending on the machine's locale. A text with nothing left after the clean-up reads as 0;
// a text that is no number, or whose magnitude reaches one thousand million, reads as nothing.
// The number is not rounded. A lone full stop followed by three digits groups thousands in German
// notation ("1.234" is 1234) and is the decimal mark in Swiss notation ("1.234" is 1.234).
std::optional<double> parse(const QString& text, Notation notation = Notation::german);

// Why a text is no number a field takes. A field never reads part of a text: "1o0", "12,5,3" and
// "-" are no number at all, "12345678901" is too large rather than its first nine digits, and
// "1.234,567" in an amount has a decimal too many rather than being rounded to "1.234,57".
enum class Problem { none, notANumber, tooLarge, negative, missing, tooManyDecimals, aboveMaximum };

// The largest amount with its cents and the largest whole quantity a text may hold: the reader
// refuses a magnitude of one thousand million and more.
inline constexpr double largestAmount = 999'999'999.99;
inline constexpr double largestWholeQuantity = 999'999'999;

// What a field may take beyond the reader's own rules.
struct Limits
{
    // False where a negative number means nothing (a quantity, a price, an expense amount).
    bool allowsNegative = true;
    // False where the field must hold a number: an emptied box is then missing, not 0.
    bool allowsEmpty = true;
    // The most fraction digits the number may carry; trailing zeros do not count ("1,500" is 1.5).
    std::optional<int> fractionDigits;
    // The largest number the field takes (100 for a percentage); none up to the reader's own limit.
    std::optional<double> maximum;
};

// The limits of the fields of each kind: an amount with its cents, a percentage from 0 to 100
// with two decimals, a quantity with six.
constexpr Limits amountLimits(bool allowsNegative, bool allowsEmpty = true)
{
    return { .allowsNegative = allowsNegative, .allowsEmpty = allowsEmpty, .fractionDigits = 2, .maximum = {} };
}
constexpr Limits percentLimits(bool allowsEmpty = true)
{
    return { .allowsNegative = false, .allowsEmpty = allowsEmpty, .fractionDigits = 2, .maximum = 100.0 };
}
constexpr Limits quantityLimits(bool allowsEmpty = false)
{
    return { .allowsNegative = false, .allowsEmpty = allowsEmpty, .fractionDigits = 6, .maximum = {} };
}

// The whole text read under a field's limits: a number, or none and the reason why. An empty text
// holds no number (`problem` is `missing` only when the limits ask for one); blanks or a currency
// sign alone read as 0, as in `parse`.
struct Reading
{
    std::optional<double> number;
    Problem problem = Problem::none;
    bool isEmpty = false;

    bool isReadable() const { return problem == Problem::none; }
};
Reading read(const QString& text, Limits limits = {}, Notation notation = Notation::german);
// A whole count such as a number of days: digits only, blanks around them ignored, from 0 to
// `maximum`. An empty text holds none and is taken.
Reading readCount(const QString& text, qint64 maximum);

// "1.234,50" or "1’234.50": exactly two fraction digits.
QString amountText(double value, Notation notation = Notation::german);
// "19", "7,5", "12,25" or "8.1": at most two fraction digits.
QString percentText(double value, Notation notation = Notation::german);
// "2", "2,5", "1.234,5", "0,123457" or "2.5", "1’234.5": at most six fraction digits.
QString quantityText(double value, Notation notation = Notation::german);

} // namespace AmountInput
