// The cards of a list over one company-scoped fetch: rebuilt when the fetch brings new results,
// and told of every change in the context, for what the cards show beside the fetched records.
#pragma once

#include "company/CompanyFetchRequest.h"

#include <QAbstractListModel>

class ObjectContext;
struct ObjectChanges;

class CompanyListModel : public QAbstractListModel
{
    Q_OBJECT

Q_SIGNALS:
    // The rows or the empty state changed.
    void contentChanged();

protected:
    CompanyListModel(ObjectContext& context, const EntityDescription& entity, QList<SortDescriptor> sortDescriptors,
        std::optional<Predicate> basePredicate, QObject* parent);

    // Fetches the scope's records and builds the rows; the last step of a list's constructor, once
    // its own members are set.
    void start(const CompanyScope& scope);
    // Builds the rows from the fetch's results.
    virtual void rebuild() = 0;
    virtual void contextChanged(const ObjectChanges& changes) = 0;

    ObjectContext& m_context;
    CompanyFetchRequest m_fetch;
};
