// The one day that stands for the time of supply of an invoice.
#include "tax/ServiceDate.h"

#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// A day key "yyyy-MM-dd" (blanks around it allowed, empty pieces between dashes dropped) at 12:00
// of that local day; nothing for a day that does not exist.
std::optional<Date> noonOfDayKey(QStringView key)
{
    const QString trimmed = TextTrimming::trimmedBlanks(key);
    const QStringList pieces = trimmed.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        QString piece = pieces.at(i);
        if (piece.startsWith(QLatin1Char('+')))
            piece.remove(0, 1);
        const bool allDigits = !piece.isEmpty()
            && std::all_of(piece.cbegin(), piece.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = false;
        numbers[i] = piece.toInt(&ok, 10);
        if (!allDigits || !ok)
            return std::nullopt;
    }
    const QDate day(numbers[0], numbers[1], numbers[2]);
    if (!day.isValid())
        return std::nullopt;
    const QDateTime noon(day, QTime(12, 0), Qt::LocalTime);
    if (!noon.isValid())
        return std::nullopt;
    return Date::fromDateTime(noon);
}

// The latest day of the stored service days ("2024-03-04/2024-03-06,2024-03-11"); pieces that do
// not read are skipped. Merging overlapping entries never moves the latest end, so the latest
// readable day is the end of the last entry.
std::optional<Date> latestServiceDay(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    std::optional<Date> latest;
    for (const QString& piece : stored->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList keys = piece.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (keys.isEmpty())
            continue;
        const std::optional<Date> first = noonOfDayKey(keys.at(0));
        if (!first)
            continue;
        std::optional<Date> second = first;
        if (keys.size() > 1) {
            // Everything after the first key's "/" is the second key.
            const qsizetype slash = piece.indexOf(QLatin1Char('/'), piece.indexOf(keys.at(0)) + keys.at(0).size());
            second = noonOfDayKey(QStringView(piece).mid(slash + 1));
            if (!second)
                continue;
        }
        const Date end = std::max(*first, *second);
        if (!latest || end > *latest)
            latest = end;
    }
    return latest;
}

} // namespace

Date serviceDate(std::optional<Date> deliveryDate, std::optional<Date> servicePeriodStart,
    std::optional<Date> servicePeriodEnd, const std::optional<QString>& serviceDaysData, Date invoiceDate)
{
    if (deliveryDate)
        return *deliveryDate;
    if (servicePeriodStart && servicePeriodEnd)
        return std::max(*servicePeriodStart, *servicePeriodEnd);
    if (const std::optional<Date> day = latestServiceDay(serviceDaysData))
        return *day;
    return invoiceDate;
}
