// The calendar of every recurring date computation: Gregorian days in one time zone (the current
// one unless a test gives another), with additions that keep the time of day.
#pragma once

#include "store/Date.h"

#include <QDate>
#include <QTimeZone>

#include <optional>

class RecurrenceCalendar
{
public:
    enum class Unit { day, week, month, year };

    // The current time zone of the process.
    RecurrenceCalendar();
    explicit RecurrenceCalendar(QTimeZone zone);

    const QTimeZone& zone() const { return m_zone; }

    // The date plus count units, the local time of day kept; a month or year addition that lands on
    // a day the month lacks takes the month's last day. None when the result cannot be formed.
    std::optional<Date> adding(const Date& date, Unit unit, int count) const;
    // Whole calendar days later (earlier for a negative count), the time of day kept.
    std::optional<Date> addingDays(const Date& date, int days) const { return adding(date, Unit::day, days); }

    QDate day(const Date& date) const;
    bool isSameDay(const Date& a, const Date& b) const { return day(a) == day(b); }
    // The first moment of the date's day.
    Date startOfDay(const Date& date) const;
    // The first moment of the day after the date's; 86400 seconds after the day's start when the
    // calendar cannot form it.
    Date startOfNextDay(const Date& date) const;
    // The start of the day after the date, plus the days when there are 1 or more: a moment lies
    // before it exactly when it falls on the date's day plus that many days, or earlier.
    Date dateAfterDays(int days, const Date& date) const;
    // Whole calendar days from the first date's day to the second's (negative when it lies before).
    int daysBetween(const Date& from, const Date& to) const;
    // 12:00 of the date's day.
    Date noon(const Date& date) const;
    // 12:00 of a calendar day.
    Date noon(const QDate& day) const;

private:
    QTimeZone m_zone;
};
