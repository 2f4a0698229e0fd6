// One payment as the invoice editor holds it before the document is saved.
#pragma once

#include "payments/vocabulary/PaymentMethod.h"
#include "store/Date.h"

#include <QUuid>

#include <optional>

// Equality and hash are built from the same four values, so two drafts with the same id but
// another amount, date or method count as different.
struct PaymentDraft
{
    QUuid id;
    Date date;
    double amount = 0;
    std::optional<PaymentMethod> method;

    bool operator==(const PaymentDraft& other) const
    {
        // Amounts are compared exactly, without rounding to cents.
        return id == other.id && date == other.date && amount == other.amount
            && method.has_value() == other.method.has_value() && (!method || *method == *other.method);
    }
};

inline size_t qHash(const PaymentDraft& draft, size_t seed = 0)
{
    // A missing method enters the hash as -1.
    return qHashMulti(
        seed, draft.id, draft.date.secondsSinceReference(), draft.amount, draft.method ? int(*draft.method) : -1);
}
