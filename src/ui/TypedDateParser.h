// Reads the date a user types into a calendar's entry line: numeric dates in the locale's order of
// day and month, digit blocks, the year-first order and day offsets from today ("+3", "-1").
// Strict: a day that does not exist in its month is no date, never the next month's day.
#pragma once

#include "store/Date.h"

#include <QString>

#include <optional>

namespace TypedDateParser {

// The characters that separate day, month and year.
inline constexpr char16_t separators[] = u"./-, ";

// The typed day at 00:00 in the current time zone; none when the text is not a date. `reference`
// gives the year and month a text leaves out, `today` the base of offsets; `dayFirst` says whether
// the day precedes the month.
std::optional<Date> parse(const QString& text, const Date& reference, const Date& today, bool dayFirst);
// Whether the locale writes the day before the month ("de_DE" yes, "en_US" no).
bool dayFirst(const QString& locale);
// 00:00 of the day, only for years 1900 to 2199 and a day that exists in its month.
std::optional<Date> validDate(int year, int month, int day);

} // namespace TypedDateParser
