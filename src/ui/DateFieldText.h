// The texts the date controls show for dates and day counts, in a given locale and always in the
// Gregorian calendar of the current time zone.
#pragma once

#include "store/Date.h"

#include <QString>
#include <QStringList>

namespace DateFieldText {

// The value of a date field: "Mi., 30. Sept. 2026" in German, without the weekday when compact.
QString display(const Date& date, bool compact, const QString& locale);
// The display text of 30 September 2026: the widest value a field lays out for.
QString widthTemplate(bool compact, const QString& locale);
// The date read out in full: "Mittwoch, 30. September 2026".
QString fullDate(const Date& date, const QString& locale);
// Two-digit day and month and the full year in the locale's order: "30.09.2026".
QString numeric(const Date& date, const QString& locale);
// The first character upper-cased by the locale's rules, the rest unchanged.
QString capitalizedFirst(const QString& text, const QString& locale);
// Month and year, capitalised: "September 2026", "Wrzesień 2026".
QString monthTitle(const Date& date, const QString& locale);
// Month and year through the locale's pattern for "MMMMy", as the locale writes them: "März 2026".
QString monthAndYear(const Date& date, const QString& locale);
// A year in plain digits without grouping: "2026".
QString yearText(int year);

// Whole calendar days from the first date's day to the second's, times of day ignored.
int dayDistance(const Date& from, const Date& to);
// A distance from today in the locale's words: "heute", "morgen", "gestern", "in 3 Tagen".
QString relativeDays(int days, const QString& locale);
// A number of days as a duration: "1 Tag", "14 Tage".
QString dayCount(int days, const QString& locale);

// The short stand-alone names of the months, January first ("Jan.", "Feb." …).
QStringList shortMonthSymbols(const QString& locale);
// The short stand-alone names of the weekdays, Sunday first ("So.", "Mo." …).
QStringList shortWeekdaySymbols(const QString& locale);

} // namespace DateFieldText
