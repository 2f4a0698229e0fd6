// Reading and removing the early-payment discount lines of a received e-invoice.
#include "einvoice_reading/SkontoParser.h"

#include <algorithm>
#include <limits>

namespace {

// Finds discount tiers in the payment terms and notes of an e-invoice, computes amounts and due
// dates from them, and strips their lines from text meant for display. parse() splits each text
// with lines(), reads each line with parseLine(), drops repeated tiers and sorts the rest by days.
// removeSkontoLines() uses the same splitting but only asks isTokenLine(), so a line that starts
// with this marker is removed even if no tier can be read from it. Nothing is kept between calls.
const QString skontoMarker = QStringLiteral("#SKONTO#");

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Blanks and tabs, in Unicode's wide sense, from both ends.
QString trimmedSpaces(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return text.sliced(start, end - start).toString();
}

// Optional sign, then decimal digits only, within a signed 64-bit integer.
std::optional<qint64> strictInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) {
        negative = text.at(0) == u'-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated negatively so that the smallest value fits too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests whether value * 10 - digit would pass the minimum, before computing it. At
        // -922337203685477580 a next digit 8 just fits and gives the minimum, while 9 is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart in 64 bits, so it is valid only with a minus sign.
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

} // namespace

bool SkontoParser::Tier::isSameTier(const Tier& other) const
{
    return days == other.days && percent == other.percent && baseAmount == other.baseAmount;
}

// The tier's own base amount goes before the amount due. 2.5 % of 101 is 2.525 and rounds to 2.53.
// Absent when there is neither base.
std::optional<Decimal> SkontoParser::Tier::discountAmount(const std::optional<Decimal>& amountDue) const
{
    const std::optional<Decimal> base = baseAmount ? baseAmount : amountDue;
    if (!base)
        return std::nullopt;
    const std::optional<Decimal> discount = (*base * percent).dividedBy(Decimal(100));
    if (!discount)
        return std::nullopt;
    return discount->rounded(2, Decimal::Rounding::halfAwayFromZero);
}

// The discount comes off the whole amount due even if it was worked out on a smaller base: with
// 119 due, a base of 100 and 2 %, 119 - 2 = 117.
std::optional<Decimal> SkontoParser::Tier::amountAfterDiscount(const std::optional<Decimal>& amountDue) const
{
    if (!amountDue)
        return std::nullopt;
    const std::optional<Decimal> discount = discountAmount(amountDue);
    if (!discount)
        return std::nullopt;
    return *amountDue - *discount;
}

std::optional<QDate> SkontoParser::Tier::dueDate(const std::optional<QDate>& issueDate) const
{
    if (!issueDate || !issueDate->isValid())
        return std::nullopt;
    qint64 julianDay = 0;
    // The day count comes from the invoice text and can be any 64-bit number, so the addition
    // itself may overflow.
    if (__builtin_add_overflow(issueDate->toJulianDay(), days, &julianDay))
        return std::nullopt;
    // A sum that fits in 64 bits may still lie outside QDate's range, which gives an invalid date.
    const QDate result = QDate::fromJulianDay(julianDay);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// Gives one line more than there are breaks; an empty text is one empty line.
QStringList SkontoParser::lines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i))) {
            result.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    result.append(text.sliced(start));
    return result;
}

bool SkontoParser::isTokenLine(const QString& line)
{
    return trimmedSpaces(line).startsWith(skontoMarker, Qt::CaseInsensitive);
}

// "#SKONTO#TAGE=14#PROZENT=2.00#" splits at "#" into parts, of which "TAGE=14" and "PROZENT=2.00"
// carry a key and value. Parts without "=" and unknown keys are passed over, and order does not
// matter. When a key is repeated, the last one counts, even if its value is unreadable.
std::optional<SkontoParser::Tier> SkontoParser::parseLine(const QString& line)
{
    const QString trimmed = trimmedSpaces(line);
    if (!trimmed.startsWith(skontoMarker, Qt::CaseInsensitive))
        return std::nullopt;
    std::optional<qint64> days;
    std::optional<Decimal> percent;
    std::optional<Decimal> baseAmount;
    for (QStringView part : QStringView(trimmed).split(u'#')) {
        qsizetype keyStart = 0;
        // Leading equals signs are dropped, so "=TAGE=14" still reads as TAGE.
        while (keyStart < part.size() && part.at(keyStart) == u'=')
            ++keyStart;
        part = part.sliced(keyStart);
        const qsizetype equals = part.indexOf(u'=');
        // Skips parts with no equals sign, where indexOf() gives -1, and parts with nothing after
        // it.
        if (equals <= 0 || equals == part.size() - 1)
            continue;
        const QString key = trimmedSpaces(part.first(equals)).toUpper();
        const QString value = trimmedSpaces(part.sliced(equals + 1));
        if (key == u"TAGE")
            days = strictInteger(value);
        else if (key == u"PROZENT")
            percent = parseDecimal(value);
        else if (key == u"BASISBETRAG")
            baseAmount = parseDecimal(value);
    }
    // Days and a percentage above zero are required, while the base amount is optional. Zero days
    // are accepted.
    if (!days || !percent || *percent <= Decimal(0))
        return std::nullopt;
    Tier tier;
    tier.days = *days;
    tier.percent = *percent;
    tier.baseAmount = baseAmount;
    return tier;
}

QList<SkontoParser::Tier> SkontoParser::parse(const EInvoiceDocument& document)
{
    QStringList texts;
    // Payment terms go before the notes, and this order decides which of two equal tiers is kept.
    if (document.paymentTermsText)
        texts.append(*document.paymentTermsText);
    for (const EInvoiceDocument::Note& note : document.notes)
        texts.append(note.text);
    QList<Tier> tiers;
    for (const QString& text : std::as_const(texts)) {
        for (const QString& line : lines(text)) {
            std::optional<Tier> tier = parseLine(line);
            if (!tier)
                continue;
            const bool known
                = std::any_of(tiers.cbegin(), tiers.cend(), [&](const Tier& kept) { return kept.isSameTier(*tier); });
            if (!known)
                tiers.append(std::move(*tier));
        }
    }
    // Stable, so tiers with the same number of days stay in the order of the document.
    std::stable_sort(tiers.begin(), tiers.end(), [](const Tier& a, const Tier& b) { return a.days < b.days; });
    return tiers;
}

std::optional<QString> SkontoParser::removeSkontoLines(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QStringList kept;
    for (const QString& line : lines(*text)) {
        if (!isTokenLine(line))
            kept.append(line);
    }
    // Whatever break ended a line, the kept lines are joined with a plain line feed.
    const QString joined = kept.join(u'\n');
    qsizetype start = 0;
    qsizetype end = joined.size();
    const auto isTrimmed = [](QChar c) { return c.isSpace() || isLineBreak(c); };
    while (start < end && isTrimmed(joined.at(start)))
        ++start;
    while (end > start && isTrimmed(joined.at(end - 1)))
        --end;
    // A text made up of discount lines and blanks alone becomes absent rather than empty.
    if (start == end)
        return std::nullopt;
    return joined.sliced(start, end - start);
}
