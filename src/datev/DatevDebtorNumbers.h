// The DATEV debtor account numbers: their range for an account length and the next free one.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace DatevDebtorNumbers {

// Lengths of general-ledger accounts outside 4 to 8 are read as the nearest of the two.
constexpr int minimumAccountLength = 4;
constexpr int maximumAccountLength = 8;

struct Range
{
    qint64 lowest = 0;
    qint64 highest = 0;
    bool contains(qint64 number) const { return number >= lowest && number <= highest; }
};
// Debtors of a length L run from 1 followed by L zeros to 6 followed by L nines (10000 to 69999 for 4).
Range range(int accountLength);

// The next free debtor number: one above the largest of the collective-debtor account (when it is a
// whole number inside the range, else the lowest number) and every existing number inside the range.
// Numbers are read trimmed of blanks; texts that are no whole number are passed over. None when the
// range is used up.
std::optional<QString> next(const QStringList& existing, int accountLength,
    const std::optional<QString>& collectiveDebtorAccount);

} // namespace DatevDebtorNumbers
