// Decoding of the vocabulary's enumerations from their encoded raw strings.
#pragma once

#include "store/Error.h"
#include "store/Result.h"

#include <QJsonValue>
#include <QString>

namespace VocabularyDecoding {

inline constexpr char errorDomain[] = "Tallwick.Decoding";
// The value is not one of the type's raw texts (or not a string at all).
inline constexpr int dataCorrupted = 4864;

// The error a decoder reports for a value that names no case of the type.
Error corrupted(const QString& typeName, const QJsonValue& value);

template <typename T> Result<T> decode(const QJsonValue& value, const QString& typeName)
{
    if (value.isString()) {
        if (const auto decoded = T::fromRawValue(value.toString()))
            return *decoded;
    }
    return corrupted(typeName, value);
}

} // namespace VocabularyDecoding
