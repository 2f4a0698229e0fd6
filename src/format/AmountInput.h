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

// "1.234,50": exactly two fraction digits, de_DE.
QString amountText(double value);
// "19", "7,5", "12,25": at most two fraction digits, de_DE.
QString percentText(double value);

} // namespace AmountInput
