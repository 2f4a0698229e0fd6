// The tokens of number patterns ("{YYYY}-{NNNN}") and their expansion into number texts.
#pragma once

#include <QString>

#include <optional>

// Replaces the tokens {YYYY}, {YY}, {MM}, {M}, {DD}, {D}, {NNNN}, {NNN}, {NN} and {N}, in this order,
// literally and case-sensitively; {KD} and any other text stay. A number with more digits than its
// token asks for keeps them all.
QString expandNumberPattern(const QString& pattern, int year, int month, int day, qint64 number);

// The start of the first occurrence of the needle that has no numeric character directly before or
// after it; none when there is no such occurrence.
std::optional<qsizetype> findStandaloneNumber(const QString& needle, const QString& text);

// The value with at least the given number of digits, as "%0*d" writes it: "0042", "12345", "-07".
QString zeroPadded(qint64 value, int width);
