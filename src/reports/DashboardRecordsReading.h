// The dashboard's figures computed in full from a company's records, a range of them at a time: what
// the dashboard shows of a store of an earlier version until its shares are computed once.
#pragma once

#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Result.h"

class ObjectContext;

class DashboardRecordsReading
{
public:
    DashboardRecordsReading() = delete;

    // The figures of the settings of `inputs`, without its records; the waiting quotes are counted
    // apart. For a context of its own that holds no records yet, which forgets each range once
    // counted; ends early, and says so, once the context is asked to stop.
    static Result<DashboardMetrics> metrics(ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs);

    // Records of one range: their objects are forgotten before the next range is read.
    static constexpr qsizetype invoicesPerRange = 500;
    static constexpr qsizetype expensesPerRange = 2000;
};
