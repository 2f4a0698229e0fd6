// The period presets of the DATEV export: the last month, the last quarter and the current fiscal
// year, as days from midnight to midnight in the local time zone.
#pragma once

#include "store/Date.h"

#include <QDate>

#include <optional>

namespace DatevExportPeriods {

struct Period
{
    // Midnight of the first day.
    Date from;
    // Midnight of the last day.
    Date to;
    bool operator==(const Period&) const = default;
};

// Midnight at the start of the local day; the date itself when that moment cannot be formed.
Date startOfDay(const QDate& day);
// 1 January of the year of now.
Date startOfCurrentYear(const Date& now);
// The calendar month before the month of now.
Period lastMonth(const Date& now);
// The calendar quarter before the quarter of now.
Period lastQuarter(const Date& now);
// From the start of the fiscal year that holds today (1 January without a start month) to today.
Period currentFiscalYear(const Date& now, std::optional<int> fiscalYearStartMonth);

} // namespace DatevExportPeriods
