// One amount printed on a document with the words that label it and the role they give it.
#pragma once

#include "Murello/AmountParser.h"
#include "Murello/ReceiptValue.h"
#include "Murello/TextSegment.h"

#include <QList>
#include <QString>

#include <optional>

namespace Murello {

struct AmountRole
{
    enum class Kind { gross, net, tax, other };

    Kind kind = Kind::other;
    // For gross only: 2 for a full total label ("gesamtbetrag"), 1 for a bare total word ("summe").
    int strength = 0;

    static AmountRole gross(int strength) { return { Kind::gross, strength }; }
    // The role a folded label gives its amount: a full or bare total, a net amount or subtotal, a tax, or other.
    // A tax word next to a tax identifier ("ust-id") is no tax, and a non-total word ("rabatt") keeps a total
    // word from making a total unless an inclusive word stands in the label.
    static AmountRole classify(const QString &label);
    friend bool operator==(const AmountRole &, const AmountRole &) = default;
};

struct AmountCandidate
{
    TextSegment segment;
    AmountToken token;
    // Always the token's value; negative values and whole amounts are kept.
    Decimal value;
    std::optional<QString> currency;
    // Folded and trimmed; empty when no label was found.
    QString label;
    AmountRole role;
    // The label says the amount is the base a tax was computed on; such a candidate's role is other.
    bool isBase = false;
    // None or one place: the segment's page and the box of the words the token touches.
    QList<ReceiptEvidence> evidence;
};

} // namespace Murello
