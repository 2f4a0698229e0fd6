// The calendar and the locale every date control computes and writes in: a Gregorian calendar in
// the current time zone, texts in the interface language with the user's regional conventions.
#pragma once

#include "store/Date.h"

#include <QDate>
#include <QString>

#include <optional>

namespace DateFieldSupport {

// The locale of the date controls' texts: the interface language with the region of the current
// locale ("de_AT" for a German interface on an Austrian system), the language alone without a
// region. Read anew each time, so a change of the region shows at the next text.
QString localeIdentifier();
// The same rule for a given interface language (empty: "de") and current locale.
QString localeIdentifier(const QString& interfaceLanguage, const QString& currentLocale);

// 00:00 of the date's day in the current time zone (the first moment of the day where a clock
// change skips midnight).
Date startOfDay(const Date& date);
// The date's local calendar day, and the first moment of a calendar day.
QDate day(const Date& date);
Date startOfDay(const QDate& day);
bool isSameDay(const Date& a, const Date& b);
// The start of the date's day plus whole days; none when that day cannot be formed.
std::optional<Date> startOfDayAddingDays(const Date& date, int days);
// The same local time of day whole months later (the day clamped to the month's end); none when
// that moment cannot be formed.
std::optional<Date> addingMonths(const Date& date, int months);
std::optional<Date> addingYears(const Date& date, int years);

// 00:00 of the first day of a month; the current time when the year and month make no day.
Date firstOfMonth(int year, int month);
// The calendar day of `day` at the wall-clock time of `timeOf`, so a picked day keeps the time of
// the value it replaces; `day` unchanged when that moment cannot be formed.
Date combine(const Date& day, const Date& timeOf);

// The first day of the week of the current locale: 1 = Sunday, 2 = Monday … 7 = Saturday.
int firstWeekday();
// Whether the current locale counts the day as weekend.
bool isWeekend(const QDate& day);

} // namespace DateFieldSupport
