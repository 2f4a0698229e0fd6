// The dashboard's figures summed from a company's stored shares by a few aggregate queries, with the
// context's unsaved changes on top: the rows of the records they touch are taken back, and the rows
// those records would have now are added.
#pragma once

#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Result.h"

#include <optional>

class ObjectContext;

class DashboardSharesReading
{
public:
    DashboardSharesReading() = delete;

    // The figures of the settings of `inputs` (amount mode, country, day, chart length), without its
    // records; the waiting quotes are counted apart. None while the company's shares are not complete
    // under the country.
    static Result<std::optional<DashboardMetrics>> metrics(
        ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs);
};
