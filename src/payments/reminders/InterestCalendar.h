// The calendar of reminders and interest: local calendar days of the current time zone, a day
// held as its first moment or as 12:00.
#pragma once

#include "store/Date.h"

#include <QDate>
#include <QDateTime>

namespace InterestCalendar {

inline QDate dayOf(const Date& date)
{
    return date.localDay();
}

// The first moment of the local day.
inline Date startOf(QDate day)
{
    return Date::fromDateTime(day.startOfDay(Qt::LocalTime));
}

// 12:00 of the local day; the day's first moment when 12:00 cannot be formed.
inline Date noonOf(QDate day)
{
    const QDateTime noon(day, QTime(12, 0), Qt::LocalTime);
    return noon.isValid() ? Date::fromDateTime(noon) : startOf(day);
}

// Whole days from the first day to the second, both counted; 0 when the second lies before.
inline qint64 inclusiveDays(QDate first, QDate last)
{
    const qint64 days = first.daysTo(last) + 1;
    return days < 0 ? 0 : days;
}

} // namespace InterestCalendar
