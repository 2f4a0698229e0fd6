// The totals of a document: VAT lines, the gross total, and an amount in a named currency.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

#include <optional>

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

// What keeps a total from being shown as sure, with what the user checks it against on the paper.
struct ReceiptAmountDoubt
{
    enum class Kind {
        // A labelled total line, a card's payment or the cash given less the change states another amount.
        otherTotalPrinted,
        // The VAT lines read add up to another amount than the total (the amount: their sum).
        taxLinesDisagree,
        // No rate was read on the paper, and it does not say that it shows no VAT.
        noRateRead,
        // Rates were read but not what they make of the total: no VAT line could be booked.
        taxAmountsNotRead,
        // A rate was read, its net and VAT were not: the VAT is computed from the total at that rate.
        taxComputed,
        // No total was read: it is worked out from the VAT lines or the items.
        totalWorkedOut,
    };

    Kind kind = Kind::otherTotalPrinted;
    // For otherTotalPrinted the amount printed, for taxLinesDisagree the lines' sum.
    std::optional<Decimal> amount;

    friend bool operator==(const ReceiptAmountDoubt &, const ReceiptAmountDoubt &) = default;
};

struct ReceiptAmounts
{
    Decimal gross;
    QList<ReceiptTaxLine> taxLines;
    // Shown as sure only where nothing speaks against the total: every labelled total line read agrees with it,
    // its VAT lines were read from the paper and add up to it (or the paper says it shows no VAT).
    bool isConsistent = false;
    // The VAT lines were computed from the total at a rate the paper prints or states, not read.
    bool taxLinesAreDerived = false;
    double confidence = 0;
    QList<ReceiptEvidence> evidence;
    // What speaks against the total, in the order the user checks it; empty exactly when it is consistent.
    QList<ReceiptAmountDoubt> doubts;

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
