// What one commit of an import did.
#pragma once

#include <QString>

#include <optional>

struct ImportSummary
{
    int inserted = 0;
    int updated = 0;
    int skippedDuplicates = 0;
    int skippedInvalid = 0;
    // Included rows not stored because the commit as a whole failed or was cancelled.
    int failed = 0;
    std::optional<QString> failureReason;

    bool operator==(const ImportSummary&) const = default;
};
