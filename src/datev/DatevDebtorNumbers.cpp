// The next free DATEV debtor account number.
#include "datev/DatevDebtorNumbers.h"

#include "tax/TextTrimming.h"

#include <algorithm>

namespace DatevDebtorNumbers {

namespace {

// A whole number of ASCII digits with an optional sign, trimmed of blanks; none otherwise and for
// numbers too long for any account.
std::optional<qint64> wholeNumber(QStringView text)
{
    const QString trimmed = TextTrimming::trimmedBlanks(text);
    qsizetype start = 0;
    bool negative = false;
    if (!trimmed.isEmpty() && (trimmed.front() == u'+' || trimmed.front() == u'-')) {
        negative = trimmed.front() == u'-';
        start = 1;
    }
    if (start == trimmed.size() || trimmed.size() - start > 18)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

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
    return {unit, 7 * unit - 1};
}

std::optional<QString> next(const QStringList& existing, int accountLength,
    const std::optional<QString>& collectiveDebtorAccount)
{
    const Range debtors = range(accountLength);
    qint64 largest = debtors.lowest;
    if (collectiveDebtorAccount) {
        const std::optional<qint64> collective = wholeNumber(*collectiveDebtorAccount);
        if (collective && debtors.contains(*collective))
            largest = *collective;
    }
    for (const QString& text : existing) {
        const std::optional<qint64> number = wholeNumber(text);
        if (number && debtors.contains(*number))
            largest = std::max(largest, *number);
    }
    if (largest + 1 > debtors.highest)
        return std::nullopt;
    return QString::number(largest + 1);
}

} // namespace DatevDebtorNumbers
