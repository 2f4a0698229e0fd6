// The seven entities whose records belong to one company through their `companyID`.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QList>
#include <QUuid>

#include <optional>

class EntityDescription;
class ManagedObject;

class CompanyOwned
{
public:
    CompanyOwned() = delete;

    // Invoice, Quote, Client, CatalogItem, Expense, Supplier, RecurringInvoice, in this order: the
    // entities whose records make a company non-empty.
    static const QList<const EntityDescription*>& entities();
    static bool isCompanyOwned(const EntityDescription& entity);

    // The record's stored `companyID`; none for the main company.
    static std::optional<QUuid> companyID(const ManagedObject& record);
    static CompanyScope companyScope(const ManagedObject& record);

    // The scope a record's view works in: the record's own company, or none once the record is
    // deleted or no longer in a context (the view then falls back to the window's scope).
    static std::optional<CompanyScope> ownedScope(const ManagedObject* record);
};
