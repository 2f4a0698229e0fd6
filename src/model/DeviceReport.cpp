// The entity DeviceReport.
#include "model/DeviceReport.h"


#include <QDateTime>

// Defines the DeviceReport entity from its property list, with an index on the installation token;
// inserting sets no defaults.
#define TW_CLASS DeviceReport
TALLWICK_DEFINE_ENTITY(DeviceReport, TALLWICK_DEVICE_REPORT_PROPERTIES,
    .index({QStringLiteral("installationToken")})
    .recordName(QStringLiteral("Der Geräteeintrag")))
#undef TW_CLASS

void DeviceReport::awakeFromInsert()
{
}
