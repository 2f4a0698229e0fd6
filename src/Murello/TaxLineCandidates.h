// The VAT lines a document states: inclusive totals, breakdown rows, and net and tax amounts on separate rows.
#pragma once

#include "Murello/ReceiptPage.h"
#include "Murello/TaxLineHypothesis.h"

#include <QList>

namespace Murello {

struct TaxLineCandidates
{
    // Highest score first, without a second line of equal rate, net and tax.
    QList<LineCandidate> lines;
    // In the order they were read; may hold equal lines.
    QList<PartialLine> partials;

    static TaxLineCandidates read(const ReceiptPage &page);
};

// Whether the text just before an amount names the base a tax was computed on ("19 % MwSt auf 100,00").
bool isBaseAmount(const TextSegment &segment, const QList<AmountToken> &amounts, qsizetype index);

} // namespace Murello
