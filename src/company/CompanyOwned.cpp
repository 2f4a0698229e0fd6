// The seven entities whose records belong to one company.
#include "company/CompanyOwned.h"

#include "model/Entities.h"

const QList<const EntityDescription*>& CompanyOwned::entities()
{
    // Built on the first call and kept, so later calls return the same list; it stores addresses,
    // not copies of the descriptions.
    static const QList<const EntityDescription*> list = {
        &Invoice::entityDescription(),
        &Quote::entityDescription(),
        &Client::entityDescription(),
        &CatalogItem::entityDescription(),
        &Expense::entityDescription(),
        &Supplier::entityDescription(),
        &RecurringInvoice::entityDescription(),
    };
    return list;
}

bool CompanyOwned::isCompanyOwned(const EntityDescription& entity)
{
    for (const EntityDescription* owned : entities()) {
        if (entity.isKindOf(*owned))
            return true;
    }
    return false;
}

std::optional<QUuid> CompanyOwned::companyID(const ManagedObject& record)
{
    // An invalid variant means that no company is set and gives nullopt, which differs from an
    // identifier that is present but null.
    const QVariant value = record.value(u"companyID");
    return value.isValid() ? std::optional<QUuid>(value.toUuid()) : std::nullopt;
}

CompanyScope CompanyOwned::companyScope(const ManagedObject& record)
{
    return CompanyScope::fromCompanyID(companyID(record));
}

std::optional<CompanyScope> CompanyOwned::ownedScope(const ManagedObject* record)
{
    // The null test must stand first, since the others call into the record. Nullopt here means
    // there is no live record to ask; a live record without a company identifier still gets a
    // scope.
    if (!record || record->isDeleted() || !record->isValid() || !record->managedObjectContext())
        return std::nullopt;
    return companyScope(*record);
}
