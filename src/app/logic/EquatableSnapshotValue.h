// Lets a field that can be compared but not hashed enter an editor's change snapshot: wrappers
// compare by the wrapped value and all hash alike, so snapshot equality still compares by value.
#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QVariant>

#include <cstddef>
#include <functional>

template <typename T> struct EquatableSnapshotValue
{
    T value;

    bool operator==(const EquatableSnapshotValue& other) const { return value == other.value; }
    bool operator!=(const EquatableSnapshotValue& other) const { return !(*this == other); }

    // The snapshot entry of a field: two entries compare equal exactly when the values do.
    static QVariant wrapped(T value) { return QVariant::fromValue(EquatableSnapshotValue { std::move(value) }); }
};

// Feeds nothing into the hash: every wrapper lands in the same bucket, whatever it holds.
template <typename T> size_t qHash(const EquatableSnapshotValue<T>&, size_t seed = 0) noexcept
{
    return seed;
}

template <typename T> struct std::hash<EquatableSnapshotValue<T>>
{
    size_t operator()(const EquatableSnapshotValue<T>&) const noexcept { return 0; }
};
