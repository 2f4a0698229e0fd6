// The one table behind the enumerations that are stored by their raw texts: each case with its raw
// text and the key of its name, and the reading, writing and naming they all share.
#pragma once

#include "store/Error.h"
#include "store/LocalizedStrings.h"
#include "store/Result.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace RawValues {

inline constexpr char errorDomain[] = "Tallwick.Decoding";
// The value is not one of the type's raw texts (or not a string at all).
inline constexpr int dataCorrupted = 4864;

// The error a decoder reports for a value that names no case of the type.
Error corrupted(const QString& typeName, const QJsonValue& value);

} // namespace RawValues

// One case of an enumeration `E` (a class with a nested `enum Value` that converts both ways).
template <typename E> struct RawValueCase
{
    typename E::Value value;
    // The stored text: a storage and backup format, it never changes.
    const char16_t* rawText;
    // The key of the case's name in the string tables, often the German name itself; none when the
    // table names its cases by a key prefix.
    const char16_t* nameKey = nullptr;
};

template <typename E, std::size_t N> class RawValueTable
{
public:
    // `namePrefix`: the names of cases without a key are the texts of prefix + raw text.
    constexpr RawValueTable(const RawValueCase<E> (&cases)[N], const char16_t* namePrefix)
        : m_namePrefix(namePrefix)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_cases[i] = cases[i];
    }

    // In the order of the table.
    QList<E> allCases() const
    {
        QList<E> result;
        result.reserve(qsizetype(N));
        for (const RawValueCase<E>& entry : m_cases)
            result.append(E(entry.value));
        return result;
    }

    // Compared exactly, neither trimmed nor folded; any other text is no case.
    std::optional<E> fromRawValue(QStringView text) const
    {
        for (const RawValueCase<E>& entry : m_cases) {
            if (text == QStringView(entry.rawText))
                return E(entry.value);
        }
        return std::nullopt;
    }
    std::optional<E> fromStored(const std::optional<QString>& text) const
    {
        return text ? fromRawValue(*text) : std::nullopt;
    }
    // Coded data holds the raw text, never a number.
    std::optional<E> fromJson(const QJsonValue& value) const
    {
        return value.isString() ? fromRawValue(value.toString()) : std::nullopt;
    }
    // As `fromJson`, with the error of corrupted data that names the type.
    Result<E> decode(const QJsonValue& value, const QString& typeName) const
    {
        if (const std::optional<E> decoded = fromJson(value))
            return *decoded;
        return RawValues::corrupted(typeName, value);
    }

    QString rawValue(E value) const { return QString::fromUtf16(entry(value).rawText); }
    QStringView rawView(E value) const { return QStringView(entry(value).rawText); }
    // The name in the interface language.
    QString localizedName(E value) const
    {
        const RawValueCase<E>& found = entry(value);
        if (found.nameKey)
            return LocalizedStrings::text(QString::fromUtf16(found.nameKey));
        return LocalizedStrings::text(QString::fromUtf16(m_namePrefix) + QString::fromUtf16(found.rawText));
    }

private:
    // A value outside the table reads as its first case.
    const RawValueCase<E>& entry(E value) const
    {
        for (const RawValueCase<E>& candidate : m_cases) {
            if (candidate.value == typename E::Value(value))
                return candidate;
        }
        return m_cases[0];
    }

    std::array<RawValueCase<E>, N> m_cases {};
    const char16_t* m_namePrefix = nullptr;
};

// The table of `E`, its size taken from the list: `rawValueTable<E>({ { E::a, u"a", u"A" }, … })`.
template <typename E, std::size_t N>
constexpr RawValueTable<E, N> rawValueTable(const RawValueCase<E> (&cases)[N], const char16_t* namePrefix = u"")
{
    return RawValueTable<E, N>(cases, namePrefix);
}

// The functions TALLWICK_RAW_VALUE_TYPE(Class) declares, read from `table`.
#define TALLWICK_DEFINE_RAW_VALUE_TYPE(Class, table)                                                                   \
    const QList<Class>& Class::allCases()                                                                              \
    {                                                                                                                  \
        static const QList<Class> cases = table.allCases();                                                            \
        return cases;                                                                                                  \
    }                                                                                                                  \
    std::optional<Class> Class::fromRawValue(QStringView text)                                                         \
    {                                                                                                                  \
        return table.fromRawValue(text);                                                                               \
    }                                                                                                                  \
    std::optional<Class> Class::fromJson(const QJsonValue& value)                                                      \
    {                                                                                                                  \
        return table.fromJson(value);                                                                                  \
    }                                                                                                                  \
    QString Class::rawValue() const                                                                                    \
    {                                                                                                                  \
        return table.rawValue(*this);                                                                                  \
    }
