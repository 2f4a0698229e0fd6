// The one reader of typed amounts, prices, quantities, discounts and percentages, and the German
// texts that the amount fields show.
#pragma once

#include <QString>

#include <optional>

namespace AmountInput {

// German and English notation alike, with or without grouping, currency marks and a percent sign,
// never depending on the machine's locale. A text with nothing left after the clean-up reads as 0;
// a text that is no number, or whose magnitude reaches one thousand million, reads as nothing.
// The number is not rounded.
std::optional<double> parse(const QString& text);

// How a field writes its number: German (de_DE) for every company but a Swiss one, whose screens
// write "1’234.50" (de_CH) like its amounts. The reader above takes both.
enum class Notation { german, swiss };

// "1.234,50" or "1’234.50": exactly two fraction digits.
QString amountText(double value, Notation notation = Notation::german);
// "19", "7,5", "12,25" or "8.1": at most two fraction digits.
QString percentText(double value, Notation notation = Notation::german);

} // namespace AmountInput
