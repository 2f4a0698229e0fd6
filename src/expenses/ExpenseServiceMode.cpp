// Whether an expense records a service date, a service period or neither.
#include "expenses/ExpenseServiceMode.h"

const QList<ExpenseServiceMode>& ExpenseServiceMode::allCases()
{
    static const QList<ExpenseServiceMode> cases { none, date, period };
    return cases;
}

std::optional<ExpenseServiceMode> ExpenseServiceMode::fromRawValue(QStringView text)
{
    for (const ExpenseServiceMode mode : allCases()) {
        if (text == mode.rawValue())
            return mode;
    }
    return std::nullopt;
}

QString ExpenseServiceMode::rawValue() const
{
    switch (m_value) {
    case none:
        return QStringLiteral("none");
    case date:
        return QStringLiteral("date");
    case period:
        return QStringLiteral("period");
    }
    return QString();
}
