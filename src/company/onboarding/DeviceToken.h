// The token of this installation among the devices that use the store: a random positive 64-bit
// number, created once and kept in the user defaults.
#pragma once

#include <QtGlobal>

class UserDefaults;

class DeviceToken
{
public:
    DeviceToken() = delete;

    static constexpr char defaultsKey[] = "recurrenceClaimDeviceToken";

    // The stored token when it is 1 or more; otherwise a new one from the system's secure random
    // source (1 to 2^63 − 1), stored before it is returned.
    static qint64 current(UserDefaults& defaults);
};
