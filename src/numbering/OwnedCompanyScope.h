// The company scope of a record's detail view: the record's own company, so that a detail of an
// additional company's record works in that company whatever the list around it shows.
#pragma once

#include "company/scope/CompanyScope.h"

#include <optional>

class ManagedObject;
class QObject;

struct OwnedCompanyScope
{
    // The record's company; none when the record is deleted or detached.
    std::optional<CompanyScope> scope;
    // The scope where the view is placed.
    CompanyScope inherited;

    // For a record shown by a view placed below `placement`.
    static OwnedCompanyScope of(const ManagedObject* record, const QObject* placement);

    // The record's company, or the inherited scope for a record that is gone: a detached record
    // does not switch its view to the main company.
    CompanyScope effectiveScope() const { return scope.value_or(inherited); }
    // Sets the effective scope on the content, for it and everything below it.
    void apply(QObject* content) const;
};
