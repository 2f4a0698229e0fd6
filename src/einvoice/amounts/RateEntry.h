// An entry made of a VAT rate and two amounts, as per-rate tables list them.
#pragma once

#include <QList>

struct RateEntry
{
    double rate = 0;
    double first = 0;
    double second = 0;

    bool operator==(const RateEntry&) const = default;
};

// Sorts the entries in place by rate, highest first; entries of equal rate keep their order.
void sortRateEntries(QList<RateEntry>& entries);
