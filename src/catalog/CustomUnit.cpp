// One of a company's own units of measure and the stored JSON form of the list.
#include "catalog/CustomUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

CustomUnit::Stored CustomUnit::decodeStored(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return {};
    const Stored unreadable { {}, true };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return unreadable;
    Stored stored;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return unreadable;
        const QJsonObject object = element.toObject();
        CustomUnit unit;
        // A null counts as a missing key; any other value must have the key's type.
        const QJsonValue id = object.value(QStringLiteral("id"));
        if (id.isString()) {
            unit.id = QUuid::fromString(id.toString());
            if (unit.id.isNull())
                return unreadable;
        } else if (!id.isUndefined() && !id.isNull()) {
            return unreadable;
        }
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (!name.isString())
            return unreadable;
        unit.name = name.toString();
        const QJsonValue code = object.value(QStringLiteral("unitCode"));
        if (code.isString())
            unit.unitCode = code.toString();
        else if (!code.isUndefined() && !code.isNull())
            return unreadable;
        const QJsonValue removed = object.value(QStringLiteral("isRemoved"));
        if (removed.isBool())
            unit.isRemoved = removed.toBool();
        else if (!removed.isUndefined() && !removed.isNull())
            return unreadable;
        stored.units.append(unit);
    }
    return stored;
}

QList<CustomUnit> CustomUnit::decodeList(const std::optional<QByteArray>& data)
{
    return decodeStored(data).units;
}

std::optional<QByteArray> CustomUnit::encodeList(const QList<CustomUnit>& units)
{
    if (units.isEmpty())
        return std::nullopt;
    QJsonArray array;
    for (const CustomUnit& unit : units) {
        array.append(QJsonObject {
            { QStringLiteral("id"), unit.id.toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("name"), unit.name },
            { QStringLiteral("unitCode"), unit.unitCode },
            { QStringLiteral("isRemoved"), unit.isRemoved },
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
