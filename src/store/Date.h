// A point in time as seconds since 2001-01-01 00:00 UTC, the form the store keeps.
#pragma once

#include <QDateTime>
#include <QMetaType>

#include <compare>

class Date
{
public:
    static constexpr qint64 referenceUnixSeconds = 978307200;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReference) : m_seconds(secondsSinceReference) {}

    static Date now();
    static Date fromDateTime(const QDateTime &dateTime);
    static Date fromUnixSeconds(double seconds) { return Date(seconds - referenceUnixSeconds); }

    constexpr double secondsSinceReference() const { return m_seconds; }
    double unixSeconds() const { return m_seconds + referenceUnixSeconds; }
    // Rounded to milliseconds, the finest step QDateTime holds.
    QDateTime toDateTime() const;
    QDateTime toLocalDateTime() const { return toDateTime().toLocalTime(); }

    Date addingSeconds(double seconds) const { return Date(m_seconds + seconds); }
    // The calendar day of the date in the current time zone.
    QDate localDay() const;
    // The same local time of day whole calendar days later (earlier for a negative count); the
    // date itself when that moment cannot be formed.
    Date addingDays(int days) const;

    constexpr auto operator<=>(const Date &) const = default;
    constexpr bool operator==(const Date &) const = default;

private:
    double m_seconds = 0;
};

Q_DECLARE_METATYPE(Date)
