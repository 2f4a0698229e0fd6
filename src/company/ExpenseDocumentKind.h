// What kind of document an expense is; stored in `documentKindRaw`.
#pragma once

#include "store/RawValueType.h"

class ExpenseDocumentKind
{
public:
    enum Value : quint8 { invoice, creditNote, receipt, ownReceipt };

    constexpr ExpenseDocumentKind(Value value = invoice)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    TALLWICK_RAW_VALUE_TYPE(ExpenseDocumentKind)
    // The name shown to the user, in the interface language.
    QString localizedName() const;
    // The short name: its own for a receipt, the full name for every other kind.
    QString shortName() const;
    // Receipts and own receipts, not invoices and credit notes.
    bool isReceipt() const { return m_value == receipt || m_value == ownReceipt; }

private:
    Value m_value;
};
