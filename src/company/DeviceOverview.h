// The installations that recently used the store, from their stored device reports.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>
#include <QUuid>

class ObjectContext;

class DeviceOverview
{
public:
    DeviceOverview() = delete;

    struct Device
    {
        QUuid id;
        QString platform;
        QString deviceModel;
        QString appVersion;
        QString osVersion;
        Date lastSeenAt;
        bool isThisDevice = false;

        bool operator==(const Device&) const = default;
    };

    // Reports seen within the last 90 days, one per installation token (its latest report), this
    // installation first, then the most recently seen. A failed fetch gives the empty list.
    static QList<Device> devices(ObjectContext& context, qint64 token, const Date& now);
};

size_t qHash(const DeviceOverview::Device& device, size_t seed = 0);
