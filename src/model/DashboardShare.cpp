// The entity DashboardShare.
#include "model/DashboardShare.h"

#define TW_CLASS DashboardShare
TALLWICK_DEFINE_ENTITY(DashboardShare, TALLWICK_DASHBOARD_SHARE_PROPERTIES,
    // Each save replaces the rows of its records; the figures sum a company's rows of one kind by date
    // from the index alone, which holds every value they read.
    .index({QStringLiteral("ownerID")})
    .index({QStringLiteral("companyID"), QStringLiteral("kindRaw"), QStringLiteral("date"), QStringLiteral("paidDate"),
        QStringLiteral("gross"), QStringLiteral("net"), QStringLiteral("unconverted")})
    .recordName(QStringLiteral("Ein Anteil der Übersicht")))
#undef TW_CLASS

void DashboardShare::awakeFromInsert()
{
    setGross(0);
    setNet(0);
    setUnconverted(false);
}
