// The stored changes of a company's own units: create, change, remove and reorder, each saved at once,
// and the carrying over of a new name to the company's catalog items and recurring-invoice lines.
#pragma once

#include "store/Result.h"

#include <QString>
#include <QUuid>

#include <optional>

class CompanyProfile;
class ObjectContext;

class CustomUnitService
{
public:
    // Each operation takes the context's change snapshot, changes the profile's list, saves and, when
    // anything fails, rolls the context back to the snapshot (profile and rewritten records alike)
    // and returns the error. A stored list that cannot be read is never written over: the operations
    // then refuse with unreadableListError() and change nothing.

    // Appends an active unit; returns its stored (trimmed) name.
    static Result<QString> create(const QString& name, const QString& unitCode, CompanyProfile& profile,
        ObjectContext& context);
    // Renames and recodes a unit. A rename keeps the unit's id, leaves a removed record of the old name
    // and rewrites the unit of the company's catalog items and recurring-invoice lines.
    static Status update(const QUuid& id, const QString& name, const QString& unitCode, CompanyProfile& profile,
        ObjectContext& context);
    // Marks the unit removed; lines and items keep the name, which keeps its code.
    static Status remove(const QUuid& id, CompanyProfile& profile, ObjectContext& context);
    // Swaps the unit with the active unit above (up) or below it.
    static Status move(const QUuid& id, bool up, CompanyProfile& profile, ObjectContext& context);

    // Sets the unit of the company's catalog items and recurring-invoice template lines whose unit is
    // the old name (trimmed, any capitals) to the new name; no save. Invoices and quotes are never
    // rewritten. `companyID` is none for the main company. Fails when a fetch fails.
    static Status renameUsages(const QString& oldName, const QString& newName, const std::optional<QUuid>& companyID,
        ObjectContext& context);

    // The refusal while the stored list cannot be read.
    static Error unreadableListError();
};
