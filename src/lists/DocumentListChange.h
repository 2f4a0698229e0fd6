// How a change of the store touches a company's list of live documents of one kind: whether a
// listed kind of document was edited, and whether the list must be fetched again because a
// document came, went, or moved into or out of the trash or the company.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/ObjectContext.h"

#include <QSet>

#include <algorithm>

struct DocumentListChange
{
    bool edited = false;
    bool refetch = false;

    template <typename Document>
    static DocumentListChange of(const ObjectChanges& changes, const QList<Document*>& listed, const CompanyScope& scope)
    {
        const EntityDescription& entity = Document::entityDescription();
        auto touches = [&entity](const QList<ManagedObject*>& objects) {
            return std::any_of(objects.cbegin(), objects.cend(),
                [&entity](const ManagedObject* object) { return &object->entity() == &entity; });
        };
        DocumentListChange change;
        change.edited = touches(changes.updated) || touches(changes.refreshed);
        if (touches(changes.inserted) || touches(changes.deleted)) {
            change.refetch = true;
            return change;
        }
        if (!change.edited)
            return change;
        const QSet<Document*> members(listed.cbegin(), listed.cend());
        for (const QList<ManagedObject*>* objects : { &changes.updated, &changes.refreshed }) {
            for (ManagedObject* object : *objects) {
                auto* document = ManagedObject::as<Document>(object);
                if (!document)
                    continue;
                const bool belongs = !document->isDeleted() && !document->isTrashed()
                    && CompanyScope::fromCompanyID(document->companyID()) == scope;
                if (belongs != members.contains(document)) {
                    change.refetch = true;
                    return change;
                }
            }
        }
        return change;
    }
};
