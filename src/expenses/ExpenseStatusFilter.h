// The payment statuses the expense list narrows to: all, open, overdue, paid, still to review.
#pragma once

#include "store/Date.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Expense;
struct ExpenseListEntry;

class ExpenseStatusFilter
{
public:
    enum Value { all, open, overdue, paid, toReview };

    constexpr ExpenseStatusFilter(Value value = all)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // In the order they are offered.
    static QList<ExpenseStatusFilter> allCases();
    static std::optional<ExpenseStatusFilter> fromRawValue(const QString& raw);
    QString rawValue() const;
    QString title() const;

    // Overdue compares days in the current time zone.
    bool keeps(const Expense& expense, const Date& now) const;
    // With today's date in the current time zone.
    bool keeps(const ExpenseListEntry& entry, const QDate& today) const;

private:
    Value m_value;
};
