// The next free DATEV debtor account number.
#include "datev/DatevDebtorNumbers.h"

#include "datev/DatevExportConfig.h"

#include "company/CompanyDirectory.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "tax/TextTrimming.h"
#include "tax/WholeNumberText.h"

#include <algorithm>

namespace DatevDebtorNumbers {

namespace {

// A whole number of ASCII digits with an optional sign, trimmed of blanks; none otherwise and for
// numbers too long for any account.
std::optional<qint64> wholeNumber(QStringView text)
{
    return wholeNumberText(TextTrimming::trimmedBlanks(text));
}

// Plain integer multiplication keeps the result exact. An exponent of zero or less skips the loop
// and gives 1, and range() passes at most 8, far from overflowing 64 bits.
qint64 powerOfTen(int exponent)
{
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

} // namespace

Range range(int accountLength)
{
    const int length = std::clamp(accountLength, minimumAccountLength, maximumAccountLength);
    const qint64 unit = powerOfTen(length);
    // For length 5 the unit is 100000, so the range is 100000 to 699999: one digit more than the
    // ledger accounts, with a leading digit from 1 to 6.
    return {unit, 7 * unit - 1};
}

qint64 lowerBound(int accountLength)
{
    return range(accountLength).lowest;
}

qint64 upperBound(int accountLength)
{
    return range(accountLength).highest;
}

std::optional<QString> next(const QStringList& existing, int accountLength,
    const std::optional<QString>& collectiveDebtorAccount)
{
    const Range debtors = range(accountLength);
    // Starting at the lowest number means that number itself is never handed out: with length 4
    // and nothing else in range, the first result is 10001.
    qint64 largest = debtors.lowest;
    if (collectiveDebtorAccount) {
        const std::optional<qint64> collective = wholeNumber(*collectiveDebtorAccount);
        if (collective && debtors.contains(*collective))
            largest = *collective;
    }
    // Only the largest number counts, so gaps are not refilled: with 10001 and 10005 taken, the
    // next is 10006.
    for (const QString& text : existing) {
        const std::optional<qint64> number = wholeNumber(text);
        if (number && debtors.contains(*number))
            largest = std::max(largest, *number);
    }
    // The largest value lies inside the range by now, so adding one cannot overflow. With length
    // 4, an existing 69999 leaves nothing to give.
    if (largest + 1 > debtors.highest)
        return std::nullopt;
    return QString::number(largest + 1);
}

namespace {

QString trimmedNumber(const Client& client)
{
    const std::optional<QString> stored = client.datevDebitorNumber();
    return stored ? TextTrimming::trimmedBlanks(*stored) : QString();
}

} // namespace

int assignMissing(const CompanyProfile& profile, ObjectContext& context)
{
    FetchRequest request(Client::entityDescription());
    request.where(CompanyDirectory::scope(profile).predicate()).sortedBy(QStringLiteral("createdAt"));
    const Result<QList<Client*>> fetched = context.fetch<Client>(request);
    if (!fetched)
        return 0;
    const int length = DatevExportConfig::sachkontenLengthOf(profile);
    const QString collective = DatevExportConfig::sammeldebitorOf(profile);
    // The numbers of all clients are gathered before any is assigned, so that a number already
    // held by a client created later is not given out a second time.
    QStringList existing;
    for (const Client* client : fetched.value()) {
        const QString number = trimmedNumber(*client);
        if (!number.isEmpty())
            existing.append(number);
    }
    int assigned = 0;
    for (Client* client : fetched.value()) {
        if (!trimmedNumber(*client).isEmpty())
            continue;
        const std::optional<QString> number = next(existing, length, collective);
        // The result depends on the same list, length and collective account for every client, so
        // once the range is used up no later client could get a number either.
        if (!number)
            break;
        client->setDatevDebitorNumber(*number);
        client->setUpdatedAt(Date::now());
        // next() sees only this list. Without the append, every client in this run would receive
        // the same number.
        existing.append(*number);
        ++assigned;
    }
    return assigned;
}

int missingCount(const CompanyScope& scope, ObjectContext& context)
{
    // No sort order is requested because the clients are only counted.
    FetchRequest request(Client::entityDescription());
    request.where(scope.predicate());
    const Result<QList<Client*>> fetched = context.fetch<Client>(request);
    if (!fetched)
        return 0;
    int count = 0;
    for (const Client* client : fetched.value()) {
        if (trimmedNumber(*client).isEmpty())
            ++count;
    }
    return count;
}

} // namespace DatevDebtorNumbers
