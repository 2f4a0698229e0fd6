// How an expense was paid; stored in `paymentMethodRaw` of expenses and `defaultPaymentMethodRaw` of suppliers.
#pragma once

#include "store/RawValueType.h"

class ExpensePaymentMethod
{
public:
    enum Value : quint8 { bankTransfer, directDebit, card, cash, paypal, privateFunds, other };

    constexpr ExpensePaymentMethod(Value value = bankTransfer)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    TALLWICK_RAW_VALUE_TYPE(ExpensePaymentMethod)
    // The name shown to the user, in the interface language.
    QString localizedName() const;

private:
    Value m_value;
};
