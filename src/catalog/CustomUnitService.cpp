// The stored changes of a company's own units.
#include "catalog/CustomUnitService.h"

#include "catalog/CustomUnitList.h"

#include "company/CompanyDirectory.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "model/RecurringInvoice.h"

#include <functional>

namespace {

// The frame of every operation: snapshot, read, change, store, further changes, save; back to the
// snapshot on any failure.
Status changeList(CompanyProfile& profile, ObjectContext& context,
    const std::function<Status(CustomUnitList& list)>& change)
{
    // Read ahead of the snapshot: a refusal for an unreadable list leaves nothing to roll back.
    const CustomUnit::Stored stored = CustomUnitList::stored(profile);
    // Writing over data that cannot be read would lose the codes that issued documents rely on.
    if (stored.unreadable)
        return CustomUnitService::unreadableListError();
    // Must precede the callback, so that a rollback covers what it writes to the profile and to
    // other records.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    // The callback edits this separate list; its changes reach the profile only when it calls
    // storeIn() itself.
    CustomUnitList list { stored.units };
    Status status = change(list);
    if (status)
        status = context.saveIfChanged();
    // Handles a failed callback and a failed save alike. The save is skipped after a failed
    // callback, so the status still carries that first error.
    if (!status)
        context.rollBack(snapshot);
    return status;
}

} // namespace

Error CustomUnitService::unreadableListError()
{
    return Error::rule(LocalizedStrings::text(QStringLiteral("customUnit.unreadable")));
}

// The name is carried out of the callback from the unit that adding() built, and is returned only
// after the save succeeded. Nothing here looks for duplicates, so checkName() has to come first.
Result<QString> CustomUnitService::create(
    const QString& name, const QString& unitCode, CompanyProfile& profile, ObjectContext& context)
{
    QString storedName;
    const Status status = changeList(profile, context, [&](CustomUnitList& list) -> Status {
        storedName = list.adding(name, unitCode).name;
        list.storeIn(profile);
        return {};
    });
    if (!status)
        return status.error();
    return storedName;
}

Status CustomUnitService::update(
    const QUuid& id, const QString& name, const QString& unitCode, CompanyProfile& profile, ObjectContext& context)
{
    return changeList(profile, context, [&](CustomUnitList& list) -> Status {
        const std::optional<QString> oldName = list.updating(id, name, unitCode);
        // Stored even when no old name came back, since the code alone may have changed; in that
        // case only the rewriting of usages is skipped.
        list.storeIn(profile);
        if (!oldName)
            return {};
        // An old name is returned only for a known id, so this search finds its unit. It supplies
        // the name as the list now holds it, not the raw argument.
        const auto unit = std::find_if(
            list.units.cbegin(), list.units.cend(), [&](const CustomUnit& unit) { return unit.id == id; });
        const CompanyScope scope = CompanyDirectory::scope(profile);
        // Runs inside the same frame as the list change, so the new name and the rewritten usages
        // are saved together or rolled back together.
        return renameUsages(*oldName, unit->name, scope.companyID(), context);
    });
}

// An unknown id is not an error: the list stays equal, storeIn() writes nothing and the operation
// goes on to the save as usual.
Status CustomUnitService::remove(const QUuid& id, CompanyProfile& profile, ObjectContext& context)
{
    return changeList(profile, context, [&](CustomUnitList& list) -> Status {
        list.removing(id);
        list.storeIn(profile);
        return {};
    });
}

Status CustomUnitService::move(const QUuid& id, bool up, CompanyProfile& profile, ObjectContext& context)
{
    return changeList(profile, context, [&](CustomUnitList& list) -> Status {
        list.moving(id, up);
        list.storeIn(profile);
        return {};
    });
}

// Changes catalog items first, then recurring templates. If the second fetch fails, the items are
// already changed in memory, so the caller has to roll back, as changeList() does for update().
Status CustomUnitService::renameUsages(
    const QString& oldName, const QString& newName, const std::optional<QUuid>& companyID, ObjectContext& context)
{
    const QString oldKey = CustomUnitList::normalizedName(oldName);
    // An empty key would match records without a unit and give them the new name.
    if (oldKey.isEmpty())
        return {};
    const CompanyScope scope = CompanyScope::fromCompanyID(companyID);
    // With "box" renamed to "Kiste", both "BOX" and " box " match. The second test matters when
    // only the case changes: from "box" to "Box" the key stays "box", so "BOX" is rewritten while
    // "Box" is left untouched.
    auto isOldName = [&](const QString& unit) { return CustomUnitList::normalizedName(unit) == oldKey && unit != newName; };

    // The containment test only narrows the rows; the exact comparison decides.
    FetchRequest items = CatalogItem::fetchRequest();
    // The key "box" also fetches an item with "Boxen", which isOldName() then rejects.
    items.where(scope.predicate(QStringLiteral("companyID"),
        Predicate::contains(QStringLiteral("unit"), oldKey, Predicate::CaseInsensitive)));
    const Result<QList<CatalogItem*>> foundItems = context.fetch<CatalogItem>(items);
    if (!foundItems)
        return foundItems.error();
    for (CatalogItem* item : foundItems.value()) {
        if (isOldName(item->unit()))
            item->setUnit(newName);
    }

    FetchRequest templates = RecurringInvoice::fetchRequest();
    // No filter on the unit here: the units sit in the lines inside each template, so the
    // company's templates are all loaded and searched in memory.
    templates.where(scope.predicate());
    const Result<QList<RecurringInvoice*>> foundTemplates = context.fetch<RecurringInvoice>(templates);
    if (!foundTemplates)
        return foundTemplates.error();
    for (RecurringInvoice* recurring : foundTemplates.value()) {
        QList<RecurringLineItemTemplate> lines = recurring->lineItemTemplates();
        bool changed = false;
        for (RecurringLineItemTemplate& line : lines) {
            if (isOldName(line.unit)) {
                line.unit = newName;
                changed = true;
            }
        }
        // The lines were edited in a local list, so they must be set back to take effect;
        // templates without a match are not written at all.
        if (changed)
            recurring->setLineItemTemplates(lines);
    }
    return {};
}
