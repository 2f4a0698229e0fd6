// A list's company-scoped query.
#include "company/CompanyFetchRequest.h"

#include "company/ActiveCompany.h"

#include "store/ObjectContext.h"

CompanyFetchRequest::CompanyFetchRequest(const EntityDescription& entity, QList<SortDescriptor> sortDescriptors,
    std::optional<Predicate> basePredicate, QObject* parent)
    : QObject(parent)
    , m_sortDescriptors(std::move(sortDescriptors))
    , m_basePredicate(std::move(basePredicate))
    , m_controller(entity)
{
    // Passes on the lists the controller delivers later, after store changes or a finished
    // background reading. Its configure() raises no signal, which is why update() emits one
    // itself.
    connect(&m_controller, &CompanyFetchController::resultsChanged, this, &CompanyFetchRequest::resultsChanged);
}

void CompanyFetchRequest::update(const CompanyScope& scope, ObjectContext& context)
{
    // A new company gives a new predicate, so the controller fetches again; the same one costs nothing.
    if (m_controller.configure(
            context, scope.predicate(QStringLiteral("companyID"), m_basePredicate), m_sortDescriptors))
        Q_EMIT resultsChanged();
}

void CompanyFetchRequest::followActiveCompany(ActiveCompany& activeCompany, ObjectContext& context)
{
    // Ends the earlier following first. Without this, a second call would leave both connections
    // alive, and each switch of company would also update the query with the earlier context.
    QObject::disconnect(m_follow);
    m_follow = activeCompany.follow(
        this, context, [this](const CompanyScope& scope, ObjectContext& observed) { update(scope, observed); });
}
