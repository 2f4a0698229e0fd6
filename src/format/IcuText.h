// Conversions between Qt's and ICU's UTF-16 strings, and the Gregorian locale, calendar and day every
// date text uses.
#pragma once

#include <QDate>
#include <QString>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <limits>

namespace IcuText {

inline icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

inline QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The locale of that identifier with the Gregorian calendar, whatever calendar the locale prefers.
inline icu::Locale gregorianLocale(const QString& identifier)
{
    icu::Locale locale(identifier.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

// A calendar day as ICU spells it: the day's noon in UTC, for a formatter whose calendar is
// utcCalendar(). The day is taken in the local time zone beforehand, by Qt, as all day arithmetic
// takes it; ICU's own default zone is read once per process and would keep an old zone.
inline UDate noonInUTC(const QDate& day)
{
    return double(QDate(1970, 1, 1).daysTo(day)) * 86400000.0 + 12 * 3600000.0;
}

// A purely Gregorian calendar in UTC, like the day arithmetic of Qt; the formatter adopts it.
inline icu::GregorianCalendar* utcCalendar(const icu::Locale& locale, UErrorCode& status)
{
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), locale, status);
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    return calendar;
}

} // namespace IcuText
