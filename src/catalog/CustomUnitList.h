// A company's own units in stored order, with the operations that keep names unique and old names
// resolvable.
#pragma once

#include "catalog/CustomUnit.h"
#include "catalog/CustomUnitNameCheck.h"

#include <QList>
#include <QStringList>

#include <optional>

class CompanyProfile;

struct CustomUnitList
{
    QList<CustomUnit> units;

    bool operator==(const CustomUnitList&) const = default;

    // ---- Stored form ------------------------------------------------------------------------
    // The profile's `customUnitsData`.
    static CustomUnit::Stored stored(const CompanyProfile& profile);
    static CustomUnitList of(const CompanyProfile& profile);
    // Writes the list into `customUnitsData` (no save): nothing when the stored list is equal element
    // by element, no data for an empty list.
    void storeIn(CompanyProfile& profile) const;

    // ---- Reading ----------------------------------------------------------------------------
    // Names are compared trimmed, composed and lower-cased.
    static QString normalizedName(const QString& name);
    // The units not marked removed, in stored order.
    QList<CustomUnit> activeUnits() const;
    // The names of the active units, in stored order: what menus and chips offer.
    QStringList names() const;
    // The active unit of that name, else a removed one (the old name of a renamed unit); none for an
    // empty text.
    std::optional<CustomUnit> unit(const QString& name) const;

    // ---- Changes (no duplicate check: callers check the name first) ---------------------------
    // Appends an active unit with a new id, the trimmed name and the code; drops removed records of
    // that name.
    CustomUnit adding(const QString& name, const QString& unitCode);
    // Renames and recodes the unit in place. A real rename keeps a removed record of the old name and
    // code and drops other removed records of the new name. Returns the old name when the text changed
    // (case or blanks included), none otherwise or for an unknown id.
    std::optional<QString> updating(const QUuid& id, const QString& name, const QString& unitCode);
    // Swaps the unit with the active unit above or below it; removed units between them stay put.
    void moving(const QUuid& id, bool up);
    // Marks the first unit of that id removed; false when there is none.
    bool removing(const QUuid& id);

    // ---- Name check -------------------------------------------------------------------------
    // Empty, too long (over 20 user-perceived characters), a word of a built-in unit, the name of
    // another active unit, or available; in this order. `editing` is the unit whose own name passes.
    CustomUnitNameCheck checkName(const QString& name, const std::optional<QUuid>& editing) const;
};
