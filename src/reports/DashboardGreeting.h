// The dashboard's greeting by the hour of the day.
#pragma once

#include "store/Date.h"

#include <QString>

namespace DashboardGreeting {

// "Guten Morgen" from 5 to 11, "Guten Tag" from 12 to 16, "Guten Abend" from 17 to 21, "Gute Nacht"
// otherwise.
QString forHour(int hour);
// The hour of the moment in the current time zone.
QString at(const Date& moment);

} // namespace DashboardGreeting
