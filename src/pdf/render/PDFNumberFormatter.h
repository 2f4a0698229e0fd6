// A decimal number style of a document: the locale, the least and the most fraction digits, half-up
// rounding; what the blocks hand around in place of a platform number formatter.
#pragma once

#include <QString>

#include <optional>

struct PDFNumberFormatter
{
    // "de_DE", "de_CH", "en_GB", …; an empty identifier formats nothing (the "%.2f" fallback).
    QString localeIdentifier = QStringLiteral("de_DE");
    int minimumFractionDigits = 2;
    int maximumFractionDigits = 2;

    static PDFNumberFormatter decimal(const QString& localeIdentifier, int minimumDigits, int maximumDigits)
    {
        return { localeIdentifier, minimumDigits, maximumDigits };
    }

    // The number in the locale, rounded half up to the most fraction digits; none when the locale
    // gives no text.
    std::optional<QString> text(double value) const;
    // The one ICU formatting of the documents: the number in the locale with `minimumDigits` to
    // `maximumDigits` decimals, rounded half up, grouped as the locale groups (with the given sign in
    // place of the locale's grouping sign); none when ICU gives no text.
    static std::optional<QString> localizedText(double value, const QString& localeIdentifier, int minimumDigits,
        int maximumDigits, std::optional<QChar> groupingSeparator = std::nullopt);
    // The locale's decimal separator; "," when it has none.
    QString decimalSeparator() const;

    // Never a negative zero; "%.2f" (point, no grouping) when the formatter gives no text.
    static QString formattedNumber(double value, const PDFNumberFormatter& formatter);
    // The value rounded to `digits` decimals the way cents are rounded: to a millionth first, then
    // half away from zero.
    static double rounded(double value, int digits);

    bool operator==(const PDFNumberFormatter&) const = default;
};
