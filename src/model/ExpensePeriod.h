// The periods lists offer for restricting documents by date: all, this or last month, quarter or year.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class ExpensePeriod
{
public:
    enum Value { all, thisMonth, lastMonth, thisQuarter, lastQuarter, thisYear, lastYear };

    constexpr ExpensePeriod(Value value = all) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // In the order they are offered.
    static QList<ExpensePeriod> allCases();
    static std::optional<ExpensePeriod> fromRawValue(const QString &raw);
    QString rawValue() const;
    QString title() const;

    // From the first instant of the unit around the date, in the local time zone, to the first
    // instant of the next one; none for `all`.
    std::optional<std::pair<Date, Date>> dateInterval(const Date &containing) const;

private:
    Value m_value;
};
