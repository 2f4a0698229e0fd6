// The dashboard's figures of a company whose shares are not complete, what the dashboard shows of a
// store of an earlier version until its shares are computed once: the rows the first computation
// has written so far summed as stored, and the records after them computed a range at a time.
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
