// The expense categories as the reports screen lists them: rows with a category before the row
// without, the larger amount of the shown mode first, each with its share of the positive total and
// that share as a whole percentage of the locale.
#pragma once

#include "reports/FinancialReport.h"

#include <QList>
#include <QString>

namespace ReportCategoryShare {

struct Line
{
    FinancialReport::CategoryRow row;
    // Net cost in net mode, gross otherwise.
    double amount = 0;
    // Of the sum of the positive amounts; 0 for an amount of zero or below, or without a positive total.
    double share = 0;
};

// Stable: rows of equal amount keep the report's order.
QList<Line> lines(const QList<FinancialReport::CategoryRow>& rows, bool net);
// "25 %" in de_DE, without decimals, of the share unchanged.
QString percentText(double share, const QString& locale);

} // namespace ReportCategoryShare
