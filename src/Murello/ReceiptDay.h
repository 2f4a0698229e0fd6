// A calendar day of the Gregorian calendar without time or zone, with the day numbers payment terms count in.
#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace Murello {

struct ReceiptDay
{
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;

    bool isValid() const;
    static int64_t daysInMonth(int64_t month, int64_t year);
    // The Julian day number; the difference of two is the number of days between them.
    int64_t dayNumber() const;
    static ReceiptDay fromDayNumber(int64_t number);
    // "2024-03-05".
    QString description() const;
    // 12:00 of the day in the calendar, local time; nothing when the calendar cannot form it.
    std::optional<QDateTime> date(const QCalendar &calendar = QCalendar()) const;

    friend bool operator==(const ReceiptDay &, const ReceiptDay &) = default;
    friend std::strong_ordering operator<=>(const ReceiptDay &, const ReceiptDay &) = default;
};

size_t qHash(const ReceiptDay &day, size_t seed = 0);

} // namespace Murello
