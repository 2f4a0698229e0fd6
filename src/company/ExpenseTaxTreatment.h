// How the VAT of an expense is treated; stored in `taxTreatmentRaw`.
#pragma once

#include "store/RawValueType.h"

class ExpenseTaxTreatment
{
public:
    enum Value : quint8 { standard, reverseCharge, intraCommunity, foreignVAT };

    constexpr ExpenseTaxTreatment(Value value = standard)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    TALLWICK_RAW_VALUE_TYPE(ExpenseTaxTreatment)
    // The name shown to the user, in the interface language.
    QString localizedName() const;

private:
    Value m_value;
};
