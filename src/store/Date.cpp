// A point in time as seconds since 2001-01-01 00:00 UTC.
#include "store/Date.h"

#include <chrono>
#include <cmath>

Date Date::now()
{
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return fromUnixSeconds(unix);
}

Date Date::fromDateTime(const QDateTime &dateTime)
{
    return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    const double msecs = std::round(unixSeconds() * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
}

Date Date::addingDays(int days) const
{
    const QDateTime moved = toLocalDateTime().addDays(days);
    return moved.isValid() ? fromDateTime(moved) : *this;
}
