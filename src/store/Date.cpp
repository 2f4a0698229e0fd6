// A point in time as seconds since 2001-01-01 00:00 UTC.
#include "store/Date.h"

#include <QByteArray>
#include <QHash>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

qint64 floorDivided(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The local offset of each UTC day asked for, kept per thread. Converting a moment to local time
// makes the C library look at the zone again every time, which costs far more than the
// arithmetic; lists of thousands of dates ask for the same few thousand days. A day in which the
// offset changes is not kept, and a changed TZ variable starts the table afresh.
class LocalOffsets
{
public:
    std::optional<qint64> offset(qint64 utcDay)
    {
        const char *zone = std::getenv("TZ");
        const QByteArrayView current = zone ? QByteArrayView(zone) : QByteArrayView();
        if (current != QByteArrayView(m_zone) || (zone != nullptr) != m_zoneSet) {
            m_offsets.clear();
            m_zone = current.toByteArray();
            m_zoneSet = zone != nullptr;
        }
        auto found = m_offsets.constFind(utcDay);
        if (found == m_offsets.cend()) {
            if (m_offsets.size() >= maximumDays)
                m_offsets.clear();
            const qint32 first = offsetAt(utcDay * 86400);
            const qint32 last = offsetAt(utcDay * 86400 + 86399);
            found = m_offsets.insert(utcDay, first == last ? first : changing);
        }
        if (*found == changing)
            return std::nullopt;
        return *found;
    }

private:
    static constexpr qint32 changing = std::numeric_limits<qint32>::min();
    static constexpr qsizetype maximumDays = 100000;

    static qint32 offsetAt(qint64 unixSeconds)
    {
        return qint32(QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toLocalTime().offsetFromUtc());
    }

    QHash<qint64, qint32> m_offsets;
    QByteArray m_zone;
    bool m_zoneSet = false;
};

} // namespace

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

QDate Date::localDay() const
{
    const double unix = unixSeconds();
    // Far outside the calendar the offsets mean nothing: those go the general way.
    if (!std::isfinite(unix) || std::abs(unix) > 1e12)
        return toLocalDateTime().date();
    // Whole seconds of the moment as toDateTime() rounds it.
    const qint64 seconds = floorDivided(qint64(std::round(unix * 1000.0)), 1000);
    thread_local LocalOffsets offsets;
    if (const std::optional<qint64> offset = offsets.offset(floorDivided(seconds, 86400)))
        return QDate(1970, 1, 1).addDays(floorDivided(seconds + *offset, 86400));
    return toLocalDateTime().date();
}

Date Date::addingDays(int days) const
{
    const QDateTime moved = toLocalDateTime().addDays(days);
    return moved.isValid() ? fromDateTime(moved) : *this;
}
