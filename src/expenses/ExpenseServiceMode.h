// Whether an expense records a service date, a service period or neither.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpenseServiceMode
{
public:
    enum Value : quint8 { none, date, period };

    constexpr ExpenseServiceMode(Value value = none)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // In the order the editor's picker shows them.
    static const QList<ExpenseServiceMode>& allCases();
    // The case names exactly; any other text is no case.
    static std::optional<ExpenseServiceMode> fromRawValue(QStringView text);
    QString rawValue() const;
    QString id() const { return rawValue(); }

private:
    Value m_value;
};
