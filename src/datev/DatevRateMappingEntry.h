// One row of a DATEV rate table: the revenue or deposit account of a VAT rate and its BU key.
#pragma once

#include "datev/DatevKontenrahmen.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct DatevRateMappingEntry
{
    QUuid id = QUuid::createUuid();
    // A fraction: 0.19 for 19 %.
    double rate = 0;
    QString revenueAccount;
    std::optional<QString> buKey;
    // DATEV derives the VAT from the account itself, so no BU key is written.
    bool isAutomatik = false;

    bool operator==(const DatevRateMappingEntry&) const = default;

    // 19 %, 7 % and 0 % of the chart, each with a new id; the first two automatic.
    static QList<DatevRateMappingEntry> defaultRevenueEntries(DatevKontenrahmen kontenrahmen);
    static QList<DatevRateMappingEntry> defaultDepositEntries(DatevKontenrahmen kontenrahmen);

    // The stored JSON array: keys "id", "rate", "revenueAccount", "buKey" (left out when absent)
    // and "isAutomatik".
    static QByteArray encodeList(const QList<DatevRateMappingEntry>& entries);
    // All rows or none: anything but an array of objects with the four required keys of the right
    // type is unreadable.
    static std::optional<QList<DatevRateMappingEntry>> decodeList(const QByteArray& json);
};
