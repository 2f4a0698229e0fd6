// The dashboard's figures computed in full from the fetched records: what the tests compare every
// reading of them against, stored shares and followed changes alike.
#pragma once

#include "reports/DashboardLedger.h"
#include "reports/DashboardMetrics.h"

namespace DashboardOracle {

inline DashboardMetrics compute(const DashboardMetrics::Inputs& inputs)
{
    const DashboardLedger ledger(inputs);
    return ledger.isComplete() ? ledger.metrics() : DashboardMetrics();
}

} // namespace DashboardOracle
