// What the stored originals take: how many there are and how many bytes they hold, in all and in the
// trash. Two aggregates computed by the store; no original's bytes are loaded. Any context, on its own
// thread; the settings page measures on a private-queue context.
#pragma once

#include "store/Predicate.h"

#include <optional>

class ObjectContext;

struct ExpenseStorageUsage
{
    qint64 documentCount = 0;
    qint64 totalBytes = 0;
    // Originals whose expense is in the trash; a locked expense never counts as trashed.
    qint64 trashedBytes = 0;

    struct Totals
    {
        qint64 count = 0;
        qint64 bytes = 0;
        bool operator==(const Totals&) const = default;
    };

    // Count and byte sum of the originals the predicate selects (none: all); absent when the fetch fails
    // or gives no row.
    static std::optional<Totals> totals(const std::optional<Predicate>& matching, ObjectContext& context);
    // Every original in the store, of every company; an absent total counts as 0.
    static ExpenseStorageUsage measure(ObjectContext& context);

    bool operator==(const ExpenseStorageUsage&) const = default;
};
