// The calendar arithmetic of reports: Gregorian, in the current time zone, on whole months and days.
#pragma once

#include "store/Date.h"

#include <optional>

namespace ReportCalendar {

// The first moment of the date's month, year or day; none when the moment cannot be formed.
std::optional<Date> startOfMonth(const Date& date);
std::optional<Date> startOfYear(const Date& date);
std::optional<Date> startOfDay(const Date& date);
// Whole calendar months, years or days later (earlier when negative), keeping the time of day and
// clamping the day to the target month; none when the moment cannot be formed.
std::optional<Date> addingMonths(const Date& date, int months);
std::optional<Date> addingYears(const Date& date, int years);
std::optional<Date> addingDays(const Date& date, int days);

} // namespace ReportCalendar
