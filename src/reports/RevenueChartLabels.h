// The date texts of the income-and-expense chart: the month labels of its axis and the title of the
// bubble over a selected month, in the user's locale and the current time zone.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>

namespace RevenueChartLabels {

// Abbreviated month names ("Jan.", "Feb."); from 13 months on with a two-digit year ("Jan. 25"), so
// that every label of a run of months stays distinct. Capitalised in the locale.
QStringList monthLabels(const QList<Date>& starts, const QString& locale);
// The full month and year ("März 2026"), capitalised in the locale.
QString monthTitle(const Date& start, const QString& locale);

} // namespace RevenueChartLabels
