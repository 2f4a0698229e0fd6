// Conversions between Qt's and ICU's UTF-16 strings, and the Gregorian locale every date text uses.
#pragma once

#include <QString>

#include <unicode/locid.h>
#include <unicode/unistr.h>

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

} // namespace IcuText
