// The default rate rows of both charts and the stored JSON form of a rate table.
#include "datev/DatevRateMappingEntry.h"

#include "datev/DatevAccountMapping.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds the default rate rows of a chart and turns rate tables into JSON and back. The revenue
// and the deposit defaults share one row layout and differ only in the accounts they take from the
// chart's defaults. What encodeList writes, decodeList must accept, so a change of a key or a
// value type has to be made in both.
QList<DatevRateMappingEntry> standardRows(const QString& account19, const QString& account7, const QString& account0)
{
    // No default row carries a BU key, so the 0 % row is neither automatic nor keyed. The new ids
    // make the lists of two calls unequal under operator==, even for the same chart.
    return {
        { QUuid::createUuid(), 0.19, account19, std::nullopt, true },
        { QUuid::createUuid(), 0.07, account7, std::nullopt, true },
        { QUuid::createUuid(), 0.0, account0, std::nullopt, false },
    };
}

} // namespace

QList<DatevRateMappingEntry> DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen kontenrahmen)
{
    const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(kontenrahmen);
    return standardRows(chart.revenue19, chart.revenue7, chart.revenue0);
}

QList<DatevRateMappingEntry> DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen kontenrahmen)
{
    const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(kontenrahmen);
    return standardRows(chart.deposit19, chart.deposit7, chart.deposit0);
}

QByteArray DatevRateMappingEntry::encodeList(const QList<DatevRateMappingEntry>& entries)
{
    QJsonArray array;
    for (const DatevRateMappingEntry& entry : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("id"), entry.id.toString(QUuid::WithoutBraces).toUpper());
        object.insert(QStringLiteral("rate"), entry.rate);
        object.insert(QStringLiteral("revenueAccount"), entry.revenueAccount);
        // An empty but present key is still written, so it comes back as an empty text and not as
        // absent.
        if (entry.buKey)
            object.insert(QStringLiteral("buKey"), *entry.buKey);
        object.insert(QStringLiteral("isAutomatik"), entry.isAutomatik);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<DatevRateMappingEntry>> DatevRateMappingEntry::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An empty array passes and gives an empty table, which callers can tell from the nullopt of
    // unreadable data.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<DatevRateMappingEntry> entries;
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        const QJsonValue rate = object.value(QStringLiteral("rate"));
        const QJsonValue account = object.value(QStringLiteral("revenueAccount"));
        const QJsonValue buKey = object.value(QStringLiteral("buKey"));
        const QJsonValue automatik = object.value(QStringLiteral("isAutomatik"));
        const QUuid uuid = QUuid::fromString(id.toString());
        // A value that is no string reads as empty text and so gives a null id. One bad row
        // rejects the whole table, so no caller works with a partial one.
        if (!id.isString() || uuid.isNull() || !rate.isDouble() || !account.isString() || !automatik.isBool())
            return std::nullopt;
        // A missing key and a JSON null both mean no BU key; a number such as 9 makes the table
        // unreadable.
        if (!buKey.isUndefined() && !buKey.isNull() && !buKey.isString())
            return std::nullopt;
        entries.append({ uuid, rate.toDouble(), account.toString(),
            buKey.isString() ? std::optional<QString>(buKey.toString()) : std::nullopt, automatik.toBool() });
    }
    return entries;
}
