// What an expense was spent on; stored in `categoryKey` of expenses and `defaultCategoryKey` of suppliers.
#pragma once

#include "store/RawValueType.h"

class ExpenseCategory
{
public:
    enum Value : quint8 {
        goods,
        subcontracting,
        rent,
        telecom,
        software,
        office,
        advertising,
        travel,
        vehicle,
        training,
        consulting,
        insurance,
        equipmentRental,
        fees,
        assets,
        entertainment,
        gifts,
        other
    };

    constexpr ExpenseCategory(Value value = goods)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    TALLWICK_RAW_VALUE_TYPE(ExpenseCategory)
    // The name shown to the user, in the interface language.
    QString localizedName() const;
    QString symbolName() const;

private:
    Value m_value;
};
