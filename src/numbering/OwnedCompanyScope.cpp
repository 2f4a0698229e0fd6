// The company scope of a record's detail view.
#include "numbering/OwnedCompanyScope.h"

#include "company/CompanyOwned.h"
#include "numbering/CompanyScopeKey.h"

// Pairs the record's own company scope with the one read at the placement; apply() writes the
// effective one onto the content.
OwnedCompanyScope OwnedCompanyScope::of(const ManagedObject* record, const QObject* placement)
{
    return { CompanyOwned::ownedScope(record), CompanyScopeKey::value(placement) };
}

void OwnedCompanyScope::apply(QObject* content) const
{
    CompanyScopeKey::setValue(content, effectiveScope());
}
