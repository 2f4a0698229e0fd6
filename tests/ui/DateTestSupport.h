// Helpers of the date tests: local dates by their fields and ICU's default locale for one test.
#pragma once

#include "store/Date.h"

#include <QDateTime>

#include <unicode/locid.h>

inline Date localDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
}

// Switches ICU's default locale (the "current locale" of the date controls) for one test.
class DefaultLocale
{
public:
    explicit DefaultLocale(const char* name)
        : m_previous(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~DefaultLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_previous, status);
    }

private:
    icu::Locale m_previous;
};
