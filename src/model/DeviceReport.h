// The entity DeviceReport: one installation of the application that uses the store.
#pragma once

#include "store/ManagedObject.h"


// Declares the DeviceReport entity through one property list, which the class below and the
// definition in the source file both expand, so an attribute is added here once. TO_ONE and
// TO_MANY stay unused: the entity has no relationships.
#define TALLWICK_DEVICE_REPORT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Int64, installationToken, InstallationToken) \
    ATTR(Text, appVersion, AppVersion) \
    ATTR(Text, build, Build) \
    ATTR(Text, platform, Platform) \
    ATTR(Text, deviceModel, DeviceModel) \
    ATTR(Text, osVersion, OsVersion) \
    ATTR(DateTime, firstSeenAt, FirstSeenAt) \
    ATTR(DateTime, lastSeenAt, LastSeenAt)

class DeviceReport : public ManagedObject
{
    TALLWICK_ENTITY(DeviceReport, TALLWICK_DEVICE_REPORT_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
