// A range of UTF-16 code units in a string, as regular-expression matches and word places give it.
#pragma once

#include <QtGlobal>

#include <algorithm>

namespace Murello {

struct TextRange
{
    // The location of a range that was not found (an optional group that took no part in a match).
    static constexpr qsizetype notFound = -1;

    qsizetype location = notFound;
    qsizetype length = 0;

    bool isFound() const { return location != notFound; }
    qsizetype end() const { return location + length; }
    // The common part of both ranges; its length is 0 when they do not meet.
    TextRange intersection(const TextRange &other) const
    {
        const qsizetype start = std::max(location, other.location);
        const qsizetype stop = std::min(end(), other.end());
        return stop > start ? TextRange { start, stop - start } : TextRange { start, 0 };
    }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

} // namespace Murello
