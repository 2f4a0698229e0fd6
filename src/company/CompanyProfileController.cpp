// The long-lived lookup of one company's profile.
#include "company/CompanyProfileController.h"

#include "company/CompanyDirectory.h"

#include "model/CompanyProfile.h"
#include "store/ObjectContext.h"

namespace {

QList<CompanyProfile*> profilesOf(const CompanyFetchedResults& results)
{
    QList<CompanyProfile*> profiles;
    for (ManagedObject* object : results) {
        if (CompanyProfile* profile = ManagedObject::as<CompanyProfile>(object))
            profiles.append(profile);
    }
    return profiles;
}

} // namespace

CompanyProfileController::CompanyProfileController(QObject* parent)
    : QObject(parent)
{ }

CompanyProfileController::~CompanyProfileController() = default;

bool CompanyProfileController::configure(ObjectContext& context, const CompanyScope& scope)
{
    if (m_fetch && m_context == &context && m_scope == scope)
        return false;
    m_context = &context;
    m_scope = scope;
    // The entity differs between the main company and an additional one: a new query each time. The
    // old one goes with its pending callbacks.
    const FetchRequest request = CompanyDirectory::profileFetchRequest(scope);
    m_fetch
        = std::make_unique<CompanyFetchController>(request.entity(), nullptr, QStringLiteral("CurrentCompanyProfile"));
    connect(m_fetch.get(), &CompanyFetchController::resultsChanged, this, [this] {
        m_profile = CompanyDirectory::matchProfile(profilesOf(m_fetch->results()), *m_scope);
        Q_EMIT profileChanged();
    });
    m_fetch->configure(context, request.predicate, request.sortDescriptors);
    m_profile = CompanyDirectory::matchProfile(profilesOf(m_fetch->results()), scope);
    return true;
}
