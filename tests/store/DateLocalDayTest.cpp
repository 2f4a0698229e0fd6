// The local calendar day of a stored moment, in zones far apart and around their clock changes.
#include "store/Date.h"

#include "LocalTimeZone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

Date utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC));
}

} // namespace

// Each moment's day equals the one the full conversion gives, in every zone, also in the hours
// where the clock changes and at the last second before local midnight.
TEST(DateLocalDayTest, EqualsTheFullConversionInZonesFarApartAndAroundClockChanges)
{
    const char* zones[] = { "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Asia/Kathmandu", "Pacific/Pago_Pago",
        "Pacific/Kiritimati", "Australia/Lord_Howe", "UTC" };
    const Date moments[] = {
        utc(2025, 3, 30, 0, 59, 59), utc(2025, 3, 30, 1, 0), utc(2025, 3, 30, 22, 0), utc(2025, 3, 30, 21, 59, 59),
        utc(2025, 10, 25, 21, 59, 59), utc(2025, 10, 26, 0, 30), utc(2025, 10, 26, 1, 0), utc(2025, 10, 26, 23, 0),
        utc(2025, 3, 9, 6, 59, 59), utc(2025, 3, 9, 7, 0), utc(2025, 11, 2, 4, 0), utc(2025, 11, 2, 5, 0),
        utc(2024, 12, 31, 18, 29, 59), utc(2024, 12, 31, 18, 30), utc(2024, 2, 29, 10, 0), utc(1969, 12, 31, 23, 0),
        utc(2001, 1, 1, 0, 0), utc(2040, 6, 15, 12, 0), Date(0.0004), Date(-0.0004),
    };
    for (const char* zone : zones) {
        const LocalTimeZone local(zone);
        for (const Date& moment : moments) {
            SCOPED_TRACE(std::string(zone) + " " + moment.toDateTime().toString(Qt::ISODate).toStdString());
            // Twice: the second answer comes from what the first one kept.
            EXPECT_EQ(moment.localDay(), moment.toLocalDateTime().date());
            EXPECT_EQ(moment.localDay(), moment.toLocalDateTime().date());
        }
    }
}

// A changed zone is followed at once, never answered from the days kept for the former one.
TEST(DateLocalDayTest, FollowsAChangedZone)
{
    const Date evening = utc(2025, 6, 1, 22, 30);
    {
        const LocalTimeZone berlin("Europe/Berlin");
        EXPECT_EQ(evening.localDay(), QDate(2025, 6, 2));
    }
    {
        const LocalTimeZone newYork("America/New_York");
        EXPECT_EQ(evening.localDay(), QDate(2025, 6, 1));
    }
    const LocalTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(evening.localDay(), QDate(2025, 6, 2));
}
