// A deposit deducted on a final invoice: which deposit invoice it was and what was received on it,
// per VAT rate and in total, frozen when the final invoice is written.
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct DepositDeduction
{
    // What was received at one VAT rate.
    struct VatLine
    {
        // A fraction, as the lines carry it (0.19).
        double rate = 0;
        double net = 0;
        double vat = 0;

        bool operator==(const VatLine&) const = default;
    };

    // The `id` of the deposit invoice.
    QUuid id;
    // The deposit invoice's `invoiceNumber` as stored.
    QString number;
    // The deposit invoice's `invoiceDate`.
    Date date;
    double netTotal = 0;
    // In the order of the deposit's VAT categories.
    QList<VatLine> vatBreakdown;
    double grossTotal = 0;

    bool operator==(const DepositDeduction&) const = default;

    // The stored JSON array (`depositDeductionsJSON`): compact, keys in the order of the fields,
    // identifiers in upper case, dates as seconds since 2001-01-01.
    static QByteArray encodeList(const QList<DepositDeduction>& deductions);
    // All records or none: malformed JSON, a missing key or a value of the wrong type anywhere makes
    // the whole array unreadable.
    static std::optional<QList<DepositDeduction>> decodeList(const QByteArray& json);
};
