// A request to create an own unit from a line's unit menu; it names the line that gets the new unit.
#pragma once

#include <QUuid>

#include <optional>

struct UnitCreationRequest
{
    // New for every request: each opening of the sheet starts afresh.
    QUuid id = QUuid::createUuid();
    // The line whose unit is set; none where the host has a single unit field.
    std::optional<QUuid> target;

    bool operator==(const UnitCreationRequest&) const = default;
};
