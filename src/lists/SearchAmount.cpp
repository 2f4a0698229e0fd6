// A search text read as a money amount.
#include "lists/SearchAmount.h"

#include <cmath>

namespace {

// Counts the digits before and after the decimal mark together. Twelve digits times 100 stay far
// below the limit of qint64, so centsValue cannot overflow.
constexpr int maximumDigits = 12;

// Space, no-break space, narrow no-break space and both apostrophes. They only ever separate
// thousands, as in 1'234, while point and comma may also be decimal marks.
bool isGroupingCharacter(QChar c)
{
    return c == QChar(0x0020) || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x0027) || c == QChar(0x2019);
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || isGroupingCharacter(c);
}

bool isDecimalCandidate(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Digits of thousands groups: the first of one to three digits, every further one of exactly three,
// all separated by the same character.
std::optional<qint64> groupedInteger(const QStringList &groups, const QList<QChar> &separators)
{
    if (groups.isEmpty())
        return std::nullopt;
    // A single group may have any length, so 1234567 passes. With several groups 12.345 passes,
    // while 1234.567 and 12.34 fail.
    if (groups.size() > 1) {
        if (groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i) {
            if (groups.at(i).size() != 3)
                return std::nullopt;
        }
        for (QChar separator : separators) {
            if (separator != separators.first())
                return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = groups.join(QString()).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> centsValue(qint64 units, const QString &fraction)
{
    // Digits after the hundredths must be zeros, as an amount has no finer part: 500 counts as 50
    // cents and 505 is refused.
    for (qsizetype i = 2; i < fraction.size(); ++i) {
        if (fraction.at(i) != QLatin1Char('0'))
            return std::nullopt;
    }
    // A single digit means tenths, so 12,5 is padded to 50 and gives 1250 cents.
    const QString hundredths = fraction.left(2).leftJustified(2, QLatin1Char('0'));
    return units * 100 + hundredths.toLongLong();
}

// The absolute amount in whole cents, half away from zero; none where it does not fit.
std::optional<qint64> absoluteCents(double amount)
{
    const double scaled = std::round(std::fabs(amount) * 100.0);
    // Catches infinity and NaN, and keeps the cast below within the range of qint64.
    if (!std::isfinite(scaled) || scaled >= 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(scaled);
}

} // namespace

std::optional<SearchAmount> SearchAmount::parse(const QString &input)
{
    QString text = input.trimmed();
    static const QStringList currencyMarks = {QStringLiteral("EUR"), QStringLiteral("CHF"), QStringLiteral("PLN"),
                                              QStringLiteral("zł"),  QStringLiteral("€"),   QStringLiteral("$"),
                                              QStringLiteral("£")};
    for (const QString &mark : currencyMarks)
        text.remove(mark, Qt::CaseInsensitive);
    // Trimmed a second time, because removing the mark from "EUR 12" leaves a leading space.
    text = text.trimmed();
    // The sign is dropped since matches compares absolute amounts. A digit must follow it
    // directly, so "- 5" with a space is no amount.
    if (!text.isEmpty()
        && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-') || text.front() == QChar(0x2212)))
        text.remove(0, 1);
    if (text.isEmpty() || !(text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9')))
        return std::nullopt;

    // There is always one group more than there are separators; the steps below depend on this
    // pairing.
    QStringList groups{QString()};
    QList<QChar> separators;
    for (QChar c : std::as_const(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            groups.last().append(c);
        } else if (isSeparator(c)) {
            if (groups.last().isEmpty())
                return std::nullopt;
            separators.append(c);
            groups.append(QString());
        } else {
            return std::nullopt;
        }
    }
    // A text that ends in a separator, such as "12," while the user is still typing, reads like
    // "12". Both lists lose their last element, so the pairing holds.
    if (groups.last().isEmpty()) {
        groups.removeLast();
        separators.removeLast();
    }
    qsizetype digits = 0;
    for (const QString &group : std::as_const(groups))
        digits += group.size();
    if (digits > maximumDigits)
        return std::nullopt;

    SearchAmount amount;
    // Without a separator, or with a space or apostrophe as the last one, there can be no decimal
    // part: "1 234" gives 1234 units and "1 23" gives nothing.
    if (separators.isEmpty() || isGroupingCharacter(separators.last())) {
        const std::optional<qint64> units = groupedInteger(groups, separators);
        if (!units)
            return std::nullopt;
        amount.readings.append({Reading::Kind::units, *units});
        return amount;
    }
    const QChar mark = separators.last();
    const QList<QChar> earlier = separators.mid(0, separators.size() - 1);
    // A mark that occurs twice can only separate thousands, so 1.234.567 is read as whole units.
    if (earlier.contains(mark)) {
        const std::optional<qint64> units = groupedInteger(groups, separators);
        if (!units)
            return std::nullopt;
        amount.readings.append({Reading::Kind::units, *units});
        return amount;
    }
    // The last mark may be the decimal mark, and before exactly three digits also a thousands mark.
    if (const std::optional<qint64> integerPart = groupedInteger(groups.mid(0, groups.size() - 1), earlier)) {
        // In 1.234,56 the groups before the comma give 1234 and the result is 123456 cents. For
        // 1,234 this reading fails at the digit 4, while 1,230 passes as 123 cents.
        if (const std::optional<qint64> cents = centsValue(*integerPart, groups.last()))
            amount.readings.append({Reading::Kind::cents, *cents});
    }
    const bool earlierDecimalMark = std::any_of(earlier.cbegin(), earlier.cend(), isDecimalCandidate);
    // Three digits after a lone mark may also be a thousands group, so 1,230 gets a second reading
    // of 1230 units and 1,234 has only this one.
    if (groups.last().size() == 3 && !earlierDecimalMark) {
        if (const std::optional<qint64> units = groupedInteger(groups, separators))
            amount.readings.append({Reading::Kind::units, *units});
    }
    // Reached by 1,2345, for example: too fine for cents and not a group of three.
    if (amount.readings.isEmpty())
        return std::nullopt;
    return amount;
}

bool SearchAmount::matches(double amount) const
{
    const std::optional<qint64> cents = absoluteCents(amount);
    if (!cents)
        return false;
    for (const Reading &reading : readings) {
        // The division drops the cents after rounding, so 0.50 matches 0 units, and 1233.996
        // rounds to 123400 cents and matches 1234.
        if (reading.kind == Reading::Kind::cents ? *cents == reading.value : *cents / 100 == reading.value)
            return true;
    }
    return false;
}
