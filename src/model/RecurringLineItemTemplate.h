// One line of a recurring template, as stored in the template's `lineItemsJSON` array.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct RecurringLineItemTemplate
{
    QUuid id;
    int position = 0;
    QString name;
    std::optional<QString> itemDescription;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;
    double vatRate = 0;
    std::optional<QUuid> catalogItemID;
    std::optional<QString> itemType;
    std::optional<double> discountValue;
    std::optional<bool> discountIsPercentage;
    std::optional<bool> isLaborCost;
    std::optional<QString> vatCategoryRaw;

    bool operator==(const RecurringLineItemTemplate&) const = default;

    // The stored array; empty data, anything that is not an array of line objects, a line without
    // one of its required keys or a value of the wrong type makes the whole array read as no lines.
    static QList<RecurringLineItemTemplate> decodeList(const QByteArray& json);
    // Compact JSON; UUIDs in upper case, absent optional fields left out. None when a number is not
    // finite, which JSON cannot hold.
    static std::optional<QByteArray> encodeList(const QList<RecurringLineItemTemplate>& lines);
};
