// One of a company's own units of measure and the stored JSON form of the list.
#include "catalog/CustomUnit.h"

#include "store/StoredJSONArray.h"

namespace {

// A null counts as a missing key; any other value must have the key's type.
std::optional<CustomUnit> readUnit(const QJsonObject& object)
{
    // Starts with the defaults of the struct: a new random id, the code "C62" and not removed. The
    // branches below just overwrite them, so a missing key or a null keeps its default.
    CustomUnit unit;
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (id.isString()) {
        unit.id = QUuid::fromString(id.toString());
        // QUuid::fromString() gives a null id for text it cannot parse, so a malformed id is
        // refused instead of being replaced by a new one.
        if (unit.id.isNull())
            return std::nullopt;
    } else if (!id.isUndefined() && !id.isNull()) {
        return std::nullopt;
    }
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isString())
        return std::nullopt;
    unit.name = name.toString();
    const QJsonValue code = object.value(QStringLiteral("unitCode"));
    if (code.isString())
        unit.unitCode = code.toString();
    else if (!code.isUndefined() && !code.isNull())
        return std::nullopt;
    const QJsonValue removed = object.value(QStringLiteral("isRemoved"));
    // No conversion takes place: a 1 or the text "true" refuses the unit.
    if (removed.isBool())
        unit.isRemoved = removed.toBool();
    else if (!removed.isUndefined() && !removed.isNull())
        return std::nullopt;
    return unit;
}

} // namespace

CustomUnit::Stored CustomUnit::decodeStored(const std::optional<QByteArray>& data)
{
    const std::optional<QList<CustomUnit>> units = StoredJSONArray::decode<CustomUnit>(data, readUnit);
    // An absent result stands for unreadable data and is kept apart from an empty list, a
    // difference that decodeList() drops.
    return units ? Stored { *units, false } : Stored { {}, true };
}

QList<CustomUnit> CustomUnit::decodeList(const std::optional<QByteArray>& data)
{
    return decodeStored(data).units;
}

std::optional<QByteArray> CustomUnit::encodeList(const QList<CustomUnit>& units)
{
    return StoredJSONArray::encode(units, [](const CustomUnit& unit) {
        // Writes the four keys readUnit() knows, so other keys in the stored data are lost once
        // the list is encoded again.
        return QJsonObject {
            { QStringLiteral("id"), unit.id.toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("name"), unit.name },
            { QStringLiteral("unitCode"), unit.unitCode },
            { QStringLiteral("isRemoved"), unit.isRemoved },
        };
    });
}
