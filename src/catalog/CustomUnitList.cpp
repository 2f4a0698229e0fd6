// A company's own units in stored order.
#include "catalog/CustomUnitList.h"

#include "catalog/UnitVocabulary.h"

#include "model/CompanyProfile.h"

#include <QTextBoundaryFinder>

#include <utility>

namespace {

// Looks up, edits and stores a company's own units of measure. of() reads the list from the
// profile, the editing methods change it in memory, and storeIn() writes it back. Units are
// matched by normalized name or by id. Deleted units and former names stay in the same list with
// isRemoved set, so each method has to decide whether they count. adding() and updating() do not
// validate names; checkName() answers that beforehand.
int perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Counts what a reader sees as one character: "e" followed by a combining accent has a size of
    // 2 but counts as 1. At the end the finder returns -1, which stops the loop.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

CustomUnit::Stored CustomUnitList::stored(const CompanyProfile& profile)
{
    return CustomUnit::decodeStored(profile.customUnitsData());
}

CustomUnitList CustomUnitList::of(const CompanyProfile& profile)
{
    return { CustomUnit::decodeList(profile.customUnitsData()) };
}

void CustomUnitList::storeIn(CompanyProfile& profile) const
{
    // Unreadable data decodes as no units, so storing an empty list over it leaves the bytes as
    // they are, while a non-empty list replaces them. An entry stored without an id gets a new one
    // at each decoding, so a list holding one compares as different and is written, now with its
    // id.
    if (CustomUnit::decodeList(profile.customUnitsData()) == units)
        return;
    profile.setCustomUnitsData(CustomUnit::encodeList(units));
}

QString CustomUnitList::normalizedName(const QString& name)
{
    return UnitVocabulary::normalized(name);
}

QList<CustomUnit> CustomUnitList::activeUnits() const
{
    QList<CustomUnit> active;
    for (const CustomUnit& unit : units) {
        if (!unit.isRemoved)
            active.append(unit);
    }
    return active;
}

QStringList CustomUnitList::names() const
{
    QStringList result;
    for (const CustomUnit& unit : activeUnits())
        result.append(unit.name);
    return result;
}

std::optional<CustomUnit> CustomUnitList::unit(const QString& name) const
{
    const QString wanted = normalizedName(name);
    // Without this, a blank name could match a stored unit whose name normalizes to nothing.
    if (wanted.isEmpty())
        return std::nullopt;
    // Two passes, so that an active unit wins even when a removed one of the same name stands
    // earlier in the list.
    for (const CustomUnit& unit : units) {
        if (!unit.isRemoved && normalizedName(unit.name) == wanted)
            return unit;
    }
    for (const CustomUnit& unit : units) {
        if (normalizedName(unit.name) == wanted)
            return unit;
    }
    return std::nullopt;
}

CustomUnit CustomUnitList::adding(const QString& name, const QString& unitCode)
{
    const QString trimmed = name.trimmed();
    const QString key = normalizedName(trimmed);
    // Drops the removed entries of this name, so that a lookup finds the new unit and its code
    // instead of the old one's.
    units.removeIf([&](const CustomUnit& unit) { return unit.isRemoved && normalizedName(unit.name) == key; });
    CustomUnit unit;
    unit.name = trimmed;
    unit.unitCode = unitCode;
    units.append(unit);
    return unit;
}

std::optional<QString> CustomUnitList::updating(const QUuid& id, const QString& name, const QString& unitCode)
{
    const auto found = std::find_if(units.begin(), units.end(), [&](const CustomUnit& unit) { return unit.id == id; });
    if (found == units.end())
        return std::nullopt;
    // Copied before the entry is overwritten, as the record below needs the old name and code.
    const QString oldName = found->name;
    const QString oldCode = found->unitCode;
    const QString trimmed = name.trimmed();
    found->name = trimmed;
    found->unitCode = unitCode;
    const QString newKey = normalizedName(trimmed);
    if (normalizedName(oldName) != newKey) {
        units.removeIf([&](const CustomUnit& unit) {
            // The id check keeps the edited unit itself, which may be marked as removed and
            // already carries the new name.
            return unit.id != id && unit.isRemoved && normalizedName(unit.name) == newKey;
        });
        // Renaming "Palette" with code "PL" to "Kiste" leaves "Kiste" in its place and appends a
        // removed "Palette" with "PL", so unit("Palette") still finds its code.
        CustomUnit record;
        record.name = oldName;
        record.unitCode = oldCode;
        record.isRemoved = true;
        units.append(record);
        return oldName;
    }
    // The spelling changed but the normalized name did not: lookups still find the unit, so no
    // record is added, yet the old spelling is returned.
    if (oldName != trimmed)
        return oldName;
    return std::nullopt;
}

void CustomUnitList::moving(const QUuid& id, bool up)
{
    // Positions of the active units, so that a move skips over removed ones. With A at 0, a
    // removed unit at 1 and B at 2, the list is [0, 2]; moving B up swaps 2 with 0 and leaves the
    // removed unit at 1.
    QList<qsizetype> activePositions;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!units.at(i).isRemoved)
            activePositions.append(i);
    }
    const auto found = std::find_if(activePositions.cbegin(), activePositions.cend(),
        [&](qsizetype position) { return units.at(position).id == id; });
    if (found == activePositions.cend())
        return;
    const qsizetype index = found - activePositions.cbegin();
    const qsizetype neighbour = up ? index - 1 : index + 1;
    if (neighbour < 0 || neighbour >= activePositions.size())
        return;
    std::swap(units[activePositions.at(index)], units[activePositions.at(neighbour)]);
}

bool CustomUnitList::removing(const QUuid& id)
{
    for (CustomUnit& unit : units) {
        if (unit.id == id) {
            // The entry stays in the list, so unit() can still find it by name; a unit already
            // removed also returns true.
            unit.isRemoved = true;
            return true;
        }
    }
    return false;
}

CustomUnitNameCheck CustomUnitList::checkName(const QString& name, const std::optional<QUuid>& editing) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return { CustomUnitNameCheck::Kind::empty, {} };
    if (perceivedLength(trimmed) > CustomUnitNameCheck::maximumLength)
        return { CustomUnitNameCheck::Kind::tooLong, {} };
    if (const std::optional<QString> fixed = UnitVocabulary::displayName(trimmed))
        return { CustomUnitNameCheck::Kind::conflictsWithFixedUnit, *fixed };
    const QString key = normalizedName(trimmed);
    for (const CustomUnit& unit : units) {
        // With no unit being edited, `editing` is empty and differs from every id, so each active
        // unit is compared. Removed units do not block a name, because adding() and updating()
        // discard them when the name is taken again.
        if (!unit.isRemoved && unit.id != editing && normalizedName(unit.name) == key)
            return { CustomUnitNameCheck::Kind::duplicate, {} };
    }
    return { CustomUnitNameCheck::Kind::available, {} };
}
