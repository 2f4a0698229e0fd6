// The entity DashboardShare.
#include "model/DashboardShare.h"

#define TW_CLASS DashboardShare
TALLWICK_DEFINE_ENTITY(DashboardShare, TALLWICK_DASHBOARD_SHARE_PROPERTIES,
    // Each save replaces the rows of its records; the figures sum a company's rows of one kind by date.
    .index({QStringLiteral("ownerID")})
    .index({QStringLiteral("companyID"), QStringLiteral("kindRaw"), QStringLiteral("date")})
    .recordName(QStringLiteral("Ein Anteil der Übersicht")))
#undef TW_CLASS

void DashboardShare::awakeFromInsert()
{
    setGross(0);
    setNet(0);
    setUnconverted(false);
}
