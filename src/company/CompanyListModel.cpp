// The wiring of a list over one company-scoped fetch.
#include "company/CompanyListModel.h"

#include "store/ObjectContext.h"

CompanyListModel::CompanyListModel(ObjectContext& context, const EntityDescription& entity,
    QList<SortDescriptor> sortDescriptors, std::optional<Predicate> basePredicate, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_fetch(entity, std::move(sortDescriptors), std::move(basePredicate))
{ }

// Kept apart from the constructor because rebuild() and contextChanged() are pure virtual: while
// this base is being constructed, the derived versions cannot be reached.
void CompanyListModel::start(const CompanyScope& scope)
{
    // Connected before the update, so that the signal it raises already reaches rebuild().
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &CompanyListModel::rebuild);
    connect(&m_context, &ObjectContext::objectsDidChange, this, &CompanyListModel::contextChanged);
    m_fetch.update(scope, m_context);
    rebuild();
}
