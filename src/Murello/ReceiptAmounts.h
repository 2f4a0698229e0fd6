// The totals of a document: VAT lines, the gross total, and an amount in a named currency.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

namespace Murello {

struct ReceiptTaxLine
{
    // A fraction: 0.19 for 19 %.
    Decimal rate;
    Decimal net;
    Decimal tax;

    Decimal gross() const { return net + tax; }
    friend bool operator==(const ReceiptTaxLine &, const ReceiptTaxLine &) = default;
};

struct ReceiptAmounts
{
    Decimal gross;
    QList<ReceiptTaxLine> taxLines;
    bool isConsistent = false;
    bool taxLinesAreDerived = false;
    double confidence = 0;
    QList<ReceiptEvidence> evidence;

    Decimal netTotal() const;
    Decimal taxTotal() const;
    friend bool operator==(const ReceiptAmounts &, const ReceiptAmounts &) = default;
};

struct ReceiptMoney
{
    QString code;
    Decimal amount;

    friend bool operator==(const ReceiptMoney &, const ReceiptMoney &) = default;
};

} // namespace Murello
