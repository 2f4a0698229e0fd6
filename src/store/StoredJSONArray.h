// Reading and writing the lists a record stores as a compact JSON array of objects (a company's
// units, a client's contacts).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace StoredJSONArray {

// The elements read by `read` (an object to std::optional<T>, none when the object is unreadable).
// No data or empty data is an empty list; data that is no JSON array, an element that is no object
// or an object `read` refuses makes the whole list unreadable: none.
template <typename T, typename Read>
std::optional<QList<T>> decode(const std::optional<QByteArray>& data, Read read)
{
    if (!data || data->isEmpty())
        return QList<T>();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<T> elements;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<T> value = read(element.toObject());
        if (!value)
            return std::nullopt;
        elements.append(std::move(*value));
    }
    return elements;
}

// The compact array of the objects `write` gives for the elements; none for no elements.
template <typename T, typename Write>
std::optional<QByteArray> encode(const QList<T>& elements, Write write)
{
    if (elements.isEmpty())
        return std::nullopt;
    QJsonArray array;
    for (const T& element : elements)
        array.append(write(element));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace StoredJSONArray
