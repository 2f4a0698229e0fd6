// The dashboard's greeting.
#include "reports/DashboardGreeting.h"

#include "store/LocalizedStrings.h"

namespace DashboardGreeting {

// Turns an hour into a greeting text looked up through LocalizedStrings, with at() supplying the
// local hour of a moment. What no band from 5 to 21 takes, such as 23 or 3, falls through to the
// night greeting.
QString forHour(int hour)
{
    if (hour >= 5 && hour <= 11)
        return LocalizedStrings::text(QStringLiteral("Guten Morgen"));
    if (hour >= 12 && hour <= 16)
        return LocalizedStrings::text(QStringLiteral("Guten Tag"));
    if (hour >= 17 && hour <= 21)
        return LocalizedStrings::text(QStringLiteral("Guten Abend"));
    return LocalizedStrings::text(QStringLiteral("Gute Nacht"));
}

QString at(const Date& moment)
{
    return forHour(moment.toLocalDateTime().time().hour());
}

} // namespace DashboardGreeting
