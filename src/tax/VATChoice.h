// The VAT selection of a line: a rate, or tax-exempt.
#pragma once

#include "tax/TaxRegion.h"
#include "tax/VATRate.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

struct VATChoice
{
    double rate = 0;
    bool isExempt = false;

    static VATChoice exempt() { return { 0, true }; }

    // "exempt", or the rate's shortest round-trip decimal text ("0.19", "0.0", "0.055"): the 0 %
    // choice and the exempt choice are different entries.
    QString identity() const;

    // The rates as choices in their order, a 0 choice when none of them is exactly 0, then exempt.
    static QList<VATChoice> choices(const QList<VATRate>& rates);

    // The short label of a line's choice ("MwSt. 19 %"), in the interface language; no region
    // counts as Germany.
    QString summaryText(std::optional<TaxRegion> region) const;
    // The label of the choice in pickers: the label of a given rate within 0.0001, else of a preset.
    QString longLabel(const QList<VATRate>& rates) const;

    bool operator==(const VATChoice& other) const { return rate == other.rate && isExempt == other.isExempt; }
};

size_t qHash(const VATChoice& choice, size_t seed = 0);
