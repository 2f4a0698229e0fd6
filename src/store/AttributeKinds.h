// The attribute kinds an entity declaration uses, each with its C++ type and its stored form.
#pragma once

#include "store/Date.h"
#include "store/EntityDescription.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

// An attribute value in an object's row is a QVariant: invalid for an absent value, otherwise
// QString, Date, QUuid, QByteArray, bool, int (32 bit), qlonglong (64 bit) or double.
namespace attr {

template <typename T, AttributeType Type, bool Optional, bool Lazy = false>
struct Plain
{
    using Value = T;
    using Stored = T;
    static constexpr AttributeType type = Type;
    static constexpr bool optional = Optional;
    static constexpr bool lazy = Lazy;
    static Value get(const QVariant &v) { return v.isValid() ? v.value<T>() : T(); }
    static Value get(std::optional<T> v) { return v ? std::move(*v) : T(); }
    static QVariant put(const Value &value) { return QVariant::fromValue(value); }
};

template <typename T, AttributeType Type, bool Lazy = false>
struct Optional
{
    using Value = std::optional<T>;
    using Stored = T;
    static constexpr AttributeType type = Type;
    static constexpr bool optional = true;
    static constexpr bool lazy = Lazy;
    static Value get(const QVariant &v) { return v.isValid() ? Value(v.value<T>()) : std::nullopt; }
    static Value get(std::optional<T> v) { return v; }
    static QVariant put(const Value &value) { return value ? QVariant::fromValue(*value) : QVariant(); }
};

using Text = Plain<QString, AttributeType::String, false>;
using OptText = Optional<QString, AttributeType::String>;
using DateTime = Plain<Date, AttributeType::Date, false>;
using OptDate = Optional<Date, AttributeType::Date>;
using Uuid = Plain<QUuid, AttributeType::UUID, false>;
using OptUuid = Optional<QUuid, AttributeType::UUID>;
using Data = Optional<QByteArray, AttributeType::Binary>;
// Large binary data: kept out of the row, loaded when read, released after each save.
using LargeData = Optional<QByteArray, AttributeType::Binary, true>;
using Bool = Plain<bool, AttributeType::Boolean, false>;
using Int32 = Plain<int, AttributeType::Integer32, false>;
using Int64 = Plain<qlonglong, AttributeType::Integer64, false>;
using Double = Plain<double, AttributeType::Double, false>;
using OptDouble = Optional<double, AttributeType::Double>;
using OptInt32 = Optional<int, AttributeType::Integer32>;

} // namespace attr

// Brings a value into the canonical form of an attribute type; an unconvertible value becomes absent.
QVariant canonicalAttributeValue(AttributeType type, const QVariant &value);
