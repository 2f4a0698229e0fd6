// The reading and writing that every enumeration stored by its raw text offers. The class names
// TALLWICK_RAW_VALUE_TYPE(Class) after its `enum Value`, its .cpp defines the functions over its
// table with TALLWICK_DEFINE_RAW_VALUE_TYPE(Class, table) from store/RawValueTable.h.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#define TALLWICK_RAW_VALUE_TYPE(Class)                                                                                 \
    static const QList<Class>& allCases();                                                                             \
    /* The raw text compared exactly; any other text, the empty one too, is no case. */                                \
    static std::optional<Class> fromRawValue(QStringView text);                                                        \
    static std::optional<Class> fromJson(const QJsonValue& value);                                                     \
    QString rawValue() const;                                                                                          \
    QString id() const                                                                                                 \
    {                                                                                                                  \
        return rawValue();                                                                                             \
    }                                                                                                                  \
    QJsonValue toJson() const                                                                                          \
    {                                                                                                                  \
        return rawValue();                                                                                             \
    }
