// How one candidate gross total splits into VAT lines, and how well the document supports the split.
#pragma once

#include "Murello/AmountCandidate.h"
#include "Murello/AmountRules.h"
#include "Murello/Decimal.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptValue.h"

#include <QList>

#include <optional>

namespace Murello {

// A complete VAT line read from the document. Rates are fractions (0.19 for 19 %).
struct LineCandidate
{
    Decimal rate;
    Decimal net;
    Decimal tax;
    // Higher is better.
    int score = 0;
    QList<ReceiptEvidence> evidence;

    friend bool operator==(const LineCandidate &, const LineCandidate &) = default;
};

// A VAT line of which only the rate and the tax were read.
struct PartialLine
{
    Decimal rate;
    Decimal tax;
    int score = 0;
    QList<ReceiptEvidence> evidence;

    friend bool operator==(const PartialLine &, const PartialLine &) = default;
};

struct Hypothesis
{
    // Filled by the amount analysis; the hypothesis search leaves it absent.
    std::optional<AmountCandidate> gross;
    Decimal grossValue;
    QList<LineCandidate> lines;
    bool consistent = false;
    bool derived = true;
    int score = HypothesisWeight::nothing;
    QList<ReceiptEvidence> evidence;
};

namespace TaxLines {

// Halves away from zero, at two places.
Decimal cents(const Decimal &value);
// The first VAT rate, in the order of the usual rates, whose tax on the net lies within max(0.02, 0.1 %) of
// the tax; 0 for a zero tax; nothing for a net that is not positive or when no rate fits.
std::optional<Decimal> inferRate(const Decimal &net, const Decimal &tax);
// The rates inferRate tries, in the order that decides between several fitting ones.
const QList<Decimal> &knownRates();
// The amounts that one misread digit of this one would have been read as: each of its digits in turn any
// other, the cents counted as digits (at least three digits, so "0.36" varies as "036"). None for a negative
// amount or one of more than eight digits.
QList<Decimal> oneDigitApart(const Decimal &amount);

// Every ascending choice of size indices out of 0 ..< count, in lexicographic order.
QList<QList<int>> combinations(int count, int size);
// By score, highest first (equal scores keep their order), without a second line of equal rate and tax.
QList<PartialLine> uniquePartials(const QList<PartialLine> &partials);

struct HypothesisInput
{
    QList<LineCandidate> lines;
    QList<PartialLine> partials;
    QList<AmountCandidate> nets;
    QList<AmountCandidate> taxes;
    std::optional<ReceiptTaxHint> taxHint;
    bool mentionsTax = false;
    std::optional<Decimal> statedRate;
    // The rates printed anywhere on the paper in a tax's context, each once, as fractions.
    QList<Decimal> printedRates;
};

// The best explanation of a positive gross total: complete lines, rate-and-tax lines, a net and a tax amount,
// a net equal to the total, then a hint or a stated rate. A later explanation wins only with a strictly higher
// score; the complete-line search looks at the 40 best lines and at most three of them at a time.
Hypothesis bestHypothesis(const Decimal &gross, const HypothesisInput &input);

} // namespace TaxLines

} // namespace Murello
