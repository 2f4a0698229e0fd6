// The closed value sets that actions and answers take as parameters: the revenue period, the choice
// of open or overdue invoices and the status filter of the invoice search. Raw values are matched
// exactly; any other text is no value.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Invoice;

class RevenuePeriod
{
public:
    enum Value : quint8 { thisMonth, lastMonth, thisYear, lastYear };

    constexpr RevenuePeriod(Value value = thisMonth)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<RevenuePeriod>& allCases();
    static std::optional<RevenuePeriod> fromRawValue(const QString& text);
    QString rawValue() const;
    QString displayTitle() const;
    QStringList synonyms() const;
    static QString typeDisplayName();

    bool isMonth() const { return m_value == thisMonth || m_value == lastMonth; }
    // The whole month or year the value names, seen from `now` in the local time zone: its first
    // moment and the first moment of the next one. None when the calendar cannot form it.
    std::optional<std::pair<Date, Date>> interval(const Date& now) const;

private:
    Value m_value;
};

class OpenInvoiceFilter
{
public:
    enum Value : quint8 { open, overdue };

    constexpr OpenInvoiceFilter(Value value = open)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<OpenInvoiceFilter>& allCases();
    static std::optional<OpenInvoiceFilter> fromRawValue(const QString& text);
    QString rawValue() const;
    QString displayTitle() const;
    QStringList synonyms() const;
    static QString typeDisplayName();

private:
    Value m_value;
};

class InvoiceStatusFilter
{
public:
    enum Value : quint8 { draft, open, overdue, paid, cancelled };

    constexpr InvoiceStatusFilter(Value value = draft)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<InvoiceStatusFilter>& allCases();
    static std::optional<InvoiceStatusFilter> fromRawValue(const QString& text);
    QString rawValue() const;
    QString displayTitle() const;
    static QString typeDisplayName();

    // Whether the invoice belongs to the filter on the given day.
    bool matches(const Invoice& invoice, const Date& day) const;

private:
    Value m_value;
};
