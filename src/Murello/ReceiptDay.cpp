// Day arithmetic by the Julian day number, with whole-number division that truncates.
#include "Murello/ReceiptDay.h"

#include <QHashFunctions>

namespace Murello {

// Checks, counts and formats days held as three plain integers that may name no real day.
// dayNumber and fromDayNumber undo each other for valid days, so a term is added by going through
// the number; neither checks its input, so isValid belongs before them.
bool ReceiptDay::isValid() const
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

int64_t ReceiptDay::daysInMonth(int64_t month, int64_t year)
{
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    if (month == 2)
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    return 31;
}

int64_t ReceiptDay::dayNumber() const
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last: 2024-03-05 gives a = 0, y = 6824, m = 0 and day number 2460375.
    const int64_t a = (14 - month) / 12;
    const int64_t y = year + 4800 - a;
    const int64_t m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

ReceiptDay ReceiptDay::fromDayNumber(int64_t number)
{
    const int64_t a = number + 32044;
    const int64_t b = (4 * a + 3) / 146097;
    const int64_t c = a - 146097 * b / 4;
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    // m / 10 is 1 just for January and February and carries them into the next year.
    return ReceiptDay { 100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1 };
}

QString ReceiptDay::description() const
{
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> ReceiptDay::date(const QCalendar &calendar) const
{
    // Checked before the casts, since a year beyond int would turn into another one; 31 February
    // passes here and fails as a QDate.
    if (year < INT32_MIN || year > INT32_MAX || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const QDate date = calendar.dateFromParts(int(year), int(month), int(day));
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(12, 0));
}

size_t qHash(const ReceiptDay &day, size_t seed)
{
    return qHashMulti(seed, day.year, day.month, day.day);
}

} // namespace Murello
