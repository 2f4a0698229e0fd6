// The DATEV debtor account numbers: their range for an account length, the next free one, and the
// numbering of the clients of a company that have none.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CompanyProfile;
class CompanyScope;
class ObjectContext;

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
qint64 lowerBound(int accountLength);
qint64 upperBound(int accountLength);

// The next free debtor number: one above the largest of the collective-debtor account (when it is a
// whole number inside the range, else the lowest number) and every existing number inside the range.
// Numbers are read trimmed of blanks; texts that are no whole number are passed over. None when the
// range is used up.
std::optional<QString> next(const QStringList& existing, int accountLength,
    const std::optional<QString>& collectiveDebtorAccount);

// Gives each client of the profile's company without a debtor number the next free one, in order of
// creation, and sets its `updatedAt`; stops when the range is used up. Returns how many got one.
// Changes the clients in the context and does not save; a failed fetch changes nothing and gives 0.
int assignMissing(const CompanyProfile& profile, ObjectContext& context);
// The clients of the company whose debtor number is absent or blank; 0 when the fetch fails.
int missingCount(const CompanyScope& scope, ObjectContext& context);

} // namespace DatevDebtorNumbers
