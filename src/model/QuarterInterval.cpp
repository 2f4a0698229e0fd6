// The calendar quarter around a date.
#include "model/QuarterInterval.h"

#include <QDate>
#include <QDateTime>

// Works on calendar days and converts to moments last, so a daylight-saving change cannot shift a
// quarter's boundary.
std::optional<std::pair<Date, Date>> quarterInterval(const Date& containing, int offset)
{
    const QDate day = containing.localDay();
    if (!day.isValid())
        return std::nullopt;
    // Integer division finds the first month: August gives 7 / 3 * 3 + 1 = 7, July; offset -1 then
    // gives April.
    const QDate first = QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1).addMonths(3 * offset);
    const QDate end = first.addMonths(3);
    if (!first.isValid() || !end.isValid())
        return std::nullopt;
    const QDateTime startMoment = first.startOfDay();
    const QDateTime endMoment = end.startOfDay();
    if (!startMoment.isValid() || !endMoment.isValid())
        return std::nullopt;
    return std::make_pair(Date::fromDateTime(startMoment), Date::fromDateTime(endMoment));
}
