// The statutory default-interest rates of the six company countries, the rate proposed for a
// reminder, and the division of interest periods at the days on which a statutory rate changes.
#pragma once

#include "payments/reminders/InterestSegment.h"

#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QDate>
#include <QList>

namespace StatutoryInterest {

// One row of a rate table: the rate applies from its first day on.
struct Entry
{
    int year = 0;
    int month = 0;
    int day = 0;
    double percent = 0;
};

enum class Table : quint8 {
    germany,
    austriaBusiness,
    france,
    luxembourgBusiness,
    luxembourgConsumer,
    netherlandsBusiness,
    netherlandsConsumer,
};

// The constant rows of a table, ordered by date.
const QList<Entry>& table(Table table);

// The rate of the last row not after the local day of the date; before the first row the first
// row's rate; 0 for an empty table.
double rate(const QList<Entry>& table, const Date& date);
double rate(const QList<Entry>& table, QDate day);

// 1 January or 1 July, 00:00 local time, of the half-year holding the date.
Date halfYearStart(const Date& date);
QDate halfYearStart(QDate day);

// The annual rate in percent proposed for a reminder, rounded to two decimals.
double suggestedRate(CompanyCountry country, bool isBusiness, const Date& on);
double suggestedRate(CompanyCountry country, bool isBusiness, QDate day);

// Whether a rate equals the proposed rate of that day to within half a hundredth, which is how a
// rate the user left untouched is told from one typed in.
bool isSuggestedRate(double ratePercent, CompanyCountry country, bool isBusiness, const Date& on);

// The Dutch periods: each period cut at the days the Dutch table changes and at the yearly
// anniversaries of the interest start, each piece with the table's rate, and the interest of past
// years added to the amount from each anniversary on.
QList<InterestSegment> accruedInterest(const QList<InterestSegment>& segments, bool isBusiness);

// The periods cut at every day on which the proposed rate of the country changes, each piece with
// that day's proposed rate as its own. The periods come back unchanged when no such day lies inside
// them, so that interest at one rate keeps running at the reminder's rate.
QList<InterestSegment> splitAtRateChanges(
    const QList<InterestSegment>& segments, CompanyCountry country, bool isBusiness);

} // namespace StatutoryInterest
