// The shared date texts and day normalisations of the whole application.
#pragma once

#include "format/NumericDateStyle.h"

#include "store/Date.h"

#include <QString>
#include <QTimeZone>

#include <optional>

namespace DateFormatting {

// The locale the system runs in, as ICU reads it from the environment ("de_DE", "en_US_POSIX").
QString currentLocaleIdentifier();

// "20240131": year, month and day without separators, in Western digits whatever the locale.
QString compactDate(const Date& date);
// The first moment of the date's month in the current time zone; the date itself when that moment
// cannot be formed.
Date normalizedDay(const Date& date);
// 12:00 of the date's calendar day, in the current time zone or in the given one; the date itself
// when that moment cannot be formed.
Date noon(const Date& date);
Date noon(const Date& date, const QTimeZone& timeZone);
// The user interface's date text style for a locale: "31.01.2024" in de_DE.
NumericDateStyle numericDateStyle(const QString& localeIdentifier);
// The German numeric date, "31.01.2024" (the de_DE order and separators) whatever the locale, in
// the current calendar and time zone: the dates the German screens and messages write.
QString germanDate(const Date& date);
const NumericDateStyle& germanDateStyle();
// The numeric date in the order and separators of the locale the system runs in ("31.01.2024" in
// de_DE, "1/31/2024" in en_US), in the current calendar and time zone.
QString localDate(const Date& date);
// The dates of the dashboard's recent documents: "05.03.2026" (the de_DE order) whatever the
// locale, in the current calendar and time zone. Made once.
const NumericDateStyle& recentDocumentDateStyle();
// The date in the locale of a document language, by its code ("de", "en", "fr", "pl", "nl");
// without a language, or with a code that names none, in the current locale.
QString numericDate(const Date& date, const std::optional<QString>& languageCode);
// The date in ICU's medium date style of the current locale, Gregorian calendar and time zone
// ("15.03.2024" in de_DE, "Mar 15, 2024" in en_US): always four digits of the year.
QString mediumDate(const Date& date);
// The locale of a document language's code, or an empty text when the code names none.
QString localeIdentifierForLanguage(const QString& languageCode);

} // namespace DateFormatting
