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

// "1.234,50" or "1’234.50": exactly two fraction digits.
QString amountText(double value, Notation notation = Notation::german);
// "19", "7,5", "12,25" or "8.1": at most two fraction digits.
QString percentText(double value, Notation notation = Notation::german);
// "2", "2,5", "1.234,5", "0,123457" or "2.5", "1’234.5": at most six fraction digits.
QString quantityText(double value, Notation notation = Notation::german);

} // namespace AmountInput
