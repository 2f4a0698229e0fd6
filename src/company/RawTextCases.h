// Reading the closed classifications that are stored by their raw texts: exact match only.
#pragma once

#include <QJsonValue>
#include <QStringView>

#include <optional>

// The case of E whose raw text equals the text exactly (case-sensitive, no trimming).
template <typename E> std::optional<E> rawTextCase(QStringView text)
{
    for (E candidate : E::allCases()) {
        if (text == candidate.rawValue())
            return candidate;
    }
    return std::nullopt;
}

// Coded data holds the raw text, never a number.
template <typename E> std::optional<E> rawTextCaseFromJson(const QJsonValue& value)
{
    return value.isString() ? rawTextCase<E>(QStringView(value.toString())) : std::nullopt;
}
