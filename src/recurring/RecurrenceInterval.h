// How often a recurring template bills, and the dates of its series: every occurrence is the
// series start plus k steps, each counted from the start, so a month-end start keeps returning to
// the month's end (31 January, 28 February, 31 March).
#pragma once

#include "recurring/RecurrenceCalendar.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RecurringInvoice;

class RecurrenceInterval
{
public:
    enum Value { weekly, monthly, quarterly, yearly };

    constexpr RecurrenceInterval(Value value = monthly) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // The four stored texts; none for any other.
    static std::optional<RecurrenceInterval> fromRawValue(const QString& raw);
    // The template's interval; a missing or unknown text counts as monthly.
    static RecurrenceInterval of(const RecurringInvoice& recurring);
    static QList<RecurrenceInterval> allCases();

    Value value() const { return m_value; }
    QString rawValue() const;
    // "Wöchentlich", "Monatlich", "Vierteljährlich", "Jährlich".
    QString title() const;

    // The anchor plus k steps in one addition; none when the calendar cannot form it.
    std::optional<Date> step(const Date& anchor, int k, const RecurrenceCalendar& calendar = {}) const;
    // One step later; the date itself when the calendar cannot form it.
    Date advance(const Date& date, const RecurrenceCalendar& calendar = {}) const;
    // The first series date strictly after the date (at most 1000 steps); otherwise the date
    // advanced by one step.
    Date nextOccurrence(const Date& anchor, const Date& after, const RecurrenceCalendar& calendar = {}) const;
    // The last series date strictly before the date; when the anchor itself is not before it, the
    // anchor one step back (the anchor when that cannot be formed).
    Date previousOccurrence(const Date& anchor, const Date& before, const RecurrenceCalendar& calendar = {}) const;
    // From a first date (on the grid or not), the following series dates while the test holds, at
    // most `limit` dates and 100,000 additions in all.
    QList<Date> occurrences(const Date& anchor, const Date& from, int limit, const std::function<bool(const Date&)>& test,
        const RecurrenceCalendar& calendar = {}) const;

private:
    RecurrenceCalendar::Unit unit() const;
    int count() const;
    // A number of steps whose date is not after the given one, found without walking there from
    // the anchor; 0 when the first step already may be.
    int stepsNotAfter(const Date& anchor, const Date& date, const RecurrenceCalendar& calendar) const;

    Value m_value;
};
