// Where an expense came from; stored in `sourceKindRaw`.
#pragma once

#include "store/RawValueType.h"

class ExpenseSourceKind
{
public:
    enum Value : quint8 { eInvoiceXML, eInvoicePDF, pdf, image, scan, manual };

    constexpr ExpenseSourceKind(Value value = eInvoiceXML)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    TALLWICK_RAW_VALUE_TYPE(ExpenseSourceKind)

private:
    Value m_value;
};
