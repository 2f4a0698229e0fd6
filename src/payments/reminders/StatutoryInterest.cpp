// The statutory rate tables and the rate proposals and period divisions built on them.
#include "payments/reminders/StatutoryInterest.h"

#include "payments/reminders/InterestCalendar.h"

#include "tax/Money.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace StatutoryInterest {

namespace {

// Every statutory rate the application knows, in one place. A later rate is a new row here.
const QList<Entry> germanyRows = {
    { 2024, 1, 1, 3.62 }, { 2024, 7, 1, 3.37 }, { 2025, 1, 1, 2.27 },
    { 2025, 7, 1, 1.27 }, { 2026, 1, 1, 1.27 }, { 2026, 7, 1, 1.52 },
};
// These rows carry the days of change, but suggestedRate() reads them only at half-year starts.
// The row of 18 December 2024 therefore takes effect on 1 January 2025, and that of 18 September
// 2024 is never picked.
const QList<Entry> austriaBusinessRows = {
    { 2023, 9, 20, 3.88 }, { 2024, 9, 18, 3.03 }, { 2024, 12, 18, 2.53 },
    { 2025, 3, 12, 2.03 }, { 2025, 6, 11, 1.53 }, { 2026, 9, 16, 2.03 },
};
// Days before 2026 get the first row's 2.62, by the fallback in rate().
const QList<Entry> franceRows = {
    { 2026, 1, 1, 2.62 }, { 2026, 7, 1, 2.75 },
};
const QList<Entry> luxembourgBusinessRows = {
    { 2024, 1, 1, 4.5 }, { 2024, 7, 1, 4.25 }, { 2025, 1, 1, 3.15 },
    { 2025, 7, 1, 2.15 }, { 2026, 1, 1, 2.15 }, { 2026, 7, 1, 2.4 },
};
const QList<Entry> luxembourgConsumerRows = {
    { 2024, 1, 1, 4.5 }, { 2025, 1, 1, 4.25 }, { 2026, 1, 1, 3.75 },
};
// Unlike the German, Austrian and Luxembourg business rows, these are full rates to which
// suggestedRate() adds no margin.
const QList<Entry> netherlandsBusinessRows = {
    { 2024, 1, 1, 12.5 }, { 2024, 7, 1, 12.25 }, { 2025, 1, 1, 11.15 },
    { 2025, 7, 1, 10.15 }, { 2026, 1, 1, 10.15 }, { 2026, 7, 1, 10.4 },
};
const QList<Entry> netherlandsConsumerRows = {
    { 2024, 1, 1, 7.0 }, { 2025, 1, 1, 6.0 }, { 2026, 1, 1, 4.0 },
};

// Rounding removes the binary residue of sums such as 1.27 + 5, so that equal proposals compare
// equal in splitAtRateChanges().
double roundedToHundredths(double value)
{
    return Money::roundedToCents(value);
}

// The first days of the table's rows that form a date, ascending.
QList<QDate> rowDays(const QList<Entry>& rows)
{
    QList<QDate> days;
    for (const Entry& row : rows) {
        const QDate day(row.year, row.month, row.day);
        if (day.isValid())
            days.append(day);
    }
    return days;
}

// Cuts one period at the given days (those after its first and not after its last day).
QList<std::pair<QDate, QDate>> pieces(QDate first, QDate last, const QList<QDate>& cuts)
{
    // The first day always opens a piece. Cuts may arrive unsorted and repeated, as a rate change
    // can fall on an anniversary; repeats are dropped so that no piece is empty.
    QList<QDate> opens { first };
    for (const QDate& cut : cuts) {
        if (cut > first && cut <= last && !opens.contains(cut))
            opens.append(cut);
    }
    // Sorting can skip the first entry, since every accepted cut lies after it.
    std::sort(opens.begin() + 1, opens.end());
    QList<std::pair<QDate, QDate>> result;
    for (qsizetype i = 0; i < opens.size(); ++i) {
        // A piece ends the day before the next one opens, so no day is counted twice: 10 June to 5
        // August cut at 1 July gives 10 to 30 June and 1 July to 5 August.
        const QDate close = i + 1 < opens.size() ? opens[i + 1].addDays(-1) : last;
        result.append({ opens[i], close.isValid() ? close : opens[i + 1] });
    }
    return result;
}

} // namespace

const QList<Entry>& table(Table which)
{
    switch (which) {
    case Table::germany:
        return germanyRows;
    case Table::austriaBusiness:
        return austriaBusinessRows;
    case Table::france:
        return franceRows;
    case Table::luxembourgBusiness:
        return luxembourgBusinessRows;
    case Table::luxembourgConsumer:
        return luxembourgConsumerRows;
    case Table::netherlandsBusiness:
        return netherlandsBusinessRows;
    case Table::netherlandsConsumer:
        break;
    }
    return netherlandsConsumerRows;
}

// Searches from the newest row back for the first one not after the day, so the rows must be in
// ascending order. 15 August 2025 in the German table passes both 2026 rows and stops at 1 July
// 2025 with 1.27. Days after the last row keep its rate.
double rate(const QList<Entry>& rows, QDate day)
{
    if (rows.isEmpty())
        return 0;
    const auto key = std::make_tuple(day.year(), day.month(), day.day());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (std::make_tuple(it->year, it->month, it->day) <= key)
            return it->percent;
    }
    // A day before the first row takes the oldest known rate instead of 0.
    return rows.first().percent;
}

double rate(const QList<Entry>& rows, const Date& date)
{
    return rate(rows, InterestCalendar::dayOf(date));
}

QDate halfYearStart(QDate day)
{
    // An invalid day has year 0, which forms no date, so it is handed back unchanged.
    const QDate start(day.year(), day.month() <= 6 ? 1 : 7, 1);
    return start.isValid() ? start : day;
}

Date halfYearStart(const Date& date)
{
    const QDate day = InterestCalendar::dayOf(date);
    return day.isValid() ? InterestCalendar::startOf(halfYearStart(day)) : date;
}

double suggestedRate(CompanyCountry country, bool isBusiness, QDate day)
{
    double percent = 0;
    switch (country) {
    case CompanyCountry::germany:
        // A consumer on 15 August 2025 gets 1.27 + 5 = 6.27, a business 10.27.
        percent = rate(germanyRows, day) + (isBusiness ? 9 : 5);
        break;
    case CompanyCountry::austria:
        // On 1 October 2024 the half-year start is 1 July, so the business rate is 3.88 + 9.2 =
        // 13.08 although a newer row already exists.
        percent = isBusiness ? rate(austriaBusinessRows, halfYearStart(day)) + 9.2 : 4;
        break;
    case CompanyCountry::switzerland:
        percent = 5;
        break;
    case CompanyCountry::france:
        percent = rate(franceRows, day) * (isBusiness ? 3 : 1);
        break;
    case CompanyCountry::luxembourg:
        percent = isBusiness ? rate(luxembourgBusinessRows, halfYearStart(day)) + 8 : rate(luxembourgConsumerRows, day);
        break;
    case CompanyCountry::netherlands:
        percent = isBusiness ? rate(netherlandsBusinessRows, halfYearStart(day)) : rate(netherlandsConsumerRows, day);
        break;
    }
    return roundedToHundredths(percent);
}

double suggestedRate(CompanyCountry country, bool isBusiness, const Date& on)
{
    return suggestedRate(country, isBusiness, InterestCalendar::dayOf(on));
}

bool isSuggestedRate(double ratePercent, CompanyCountry country, bool isBusiness, const Date& on)
{
    // The tolerance of half a hundredth absorbs floating-point noise but still tells 6.27 from
    // 6.28.
    return std::abs(suggestedRate(country, isBusiness, on) - ratePercent) < 0.005;
}

// Applies the Dutch tables with yearly compounding, whatever the company's country, so the caller
// must choose it. Segments must be in date order without gaps, because the first and last give the
// range and an anniversary takes effect only where a piece opens. The returned amounts include
// capitalised interest, so simple interest over them yields the compound total.
QList<InterestSegment> accruedInterest(const QList<InterestSegment>& segments, bool isBusiness)
{
    if (segments.isEmpty())
        return segments;
    const QList<Entry>& rows = isBusiness ? netherlandsBusinessRows : netherlandsConsumerRows;
    const QList<QDate> changes = rowDays(rows);

    const QDate firstDay = InterestCalendar::dayOf(segments.first().start);
    const QDate lastDay = InterestCalendar::dayOf(segments.last().end);
    QList<QDate> anniversaries;
    for (int years = 1;; ++years) {
        // Counting from the first day each time keeps a start on 29 February from drifting: it
        // falls on 28 February in common years and returns to the 29th in leap years.
        const QDate anniversary = firstDay.addYears(years);
        // The validity test also ends the loop when the first day itself is invalid.
        if (!anniversary.isValid() || anniversary > lastDay)
            break;
        anniversaries.append(anniversary);
    }
    const QSet<QDate> anniversarySet(anniversaries.cbegin(), anniversaries.cend());
    QList<QDate> cuts = changes + anniversaries;

    double capitalised = 0;
    double accrued = 0;
    QList<InterestSegment> result;
    for (const InterestSegment& segment : segments) {
        const QDate first = InterestCalendar::dayOf(segment.start);
        const QDate last = InterestCalendar::dayOf(segment.end);
        for (const auto& [open, close] : pieces(first, last, cuts)) {
            // The past year's interest joins the principal before this piece's amount is formed.
            // 1000 at 6 percent from 1 January 2025 accrues 60 in 365 days, so from 1 January 2026
            // the amount is 1060 at 4 percent.
            if (anniversarySet.contains(open)) {
                capitalised += accrued;
                accrued = 0;
            }
            const double percent = roundedToHundredths(
                isBusiness ? rate(rows, halfYearStart(open)) : rate(rows, open));
            // With nothing open, capitalised interest alone bears no interest, but it is kept and
            // counts again if a later segment has an open amount.
            const double amount = segment.amount > 0 ? segment.amount + capitalised : 0;
            // The sum stays unrounded, and the year has 365 days even when it is a leap year.
            accrued += amount * percent / 100 * double(InterestCalendar::inclusiveDays(open, close)) / 365;
            result.append({ InterestCalendar::startOf(open), InterestCalendar::startOf(close), amount, percent });
        }
    }
    return result;
}

QList<InterestSegment> splitAtRateChanges(
    const QList<InterestSegment>& segments, CompanyCountry country, bool isBusiness)
{
    if (segments.isEmpty())
        return segments;
    const QDate firstDay = InterestCalendar::dayOf(segments.first().start);
    const QDate lastDay = InterestCalendar::dayOf(segments.last().end);

    // Candidates: every first day of a table row and every half-year start in the range; a cut is
    // made only where the proposal actually differs from the day before.
    QList<QDate> candidates;
    for (Table which : { Table::germany, Table::austriaBusiness, Table::france, Table::luxembourgBusiness,
             Table::luxembourgConsumer, Table::netherlandsBusiness, Table::netherlandsConsumer })
        candidates += rowDays(table(which));
    // Half-year starts are needed besides the row days because Austrian business rates move then:
    // from 13.08 to 11.73 on 1 January 2025.
    for (int year = firstDay.year(); year <= lastDay.year(); ++year)
        candidates << QDate(year, 1, 1) << QDate(year, 7, 1);
    QList<QDate> cuts;
    for (const QDate& day : candidates) {
        // German rates stay at 1.27 plus margin across 1 January 2026, so no cut is made there.
        // The first day is excluded since it opens a piece anyway.
        if (day.isValid() && day > firstDay && day <= lastDay && !cuts.contains(day)
            && suggestedRate(country, isBusiness, day) != suggestedRate(country, isBusiness, day.addDays(-1)))
            cuts.append(day);
    }
    // Without a change the segments go back as they came, with no rate of their own added.
    if (cuts.isEmpty())
        return segments;

    QList<InterestSegment> result;
    for (const InterestSegment& segment : segments) {
        const QDate first = InterestCalendar::dayOf(segment.start);
        const QDate last = InterestCalendar::dayOf(segment.end);
        // The rate on a piece's opening day holds to its end, as each change within the range is a
        // cut. The amount stays as it was; nothing compounds here.
        for (const auto& [open, close] : pieces(first, last, cuts))
            result.append({ InterestCalendar::startOf(open), InterestCalendar::startOf(close), segment.amount,
                suggestedRate(country, isBusiness, open) });
    }
    return result;
}

} // namespace StatutoryInterest
