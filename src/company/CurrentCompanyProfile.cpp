// The profile of the company a view works in.
#include "company/CurrentCompanyProfile.h"

#include "company/ActiveCompany.h"

#include "store/ObjectContext.h"

// Wraps a profile controller and passes its profileChanged() on as its own signal. update() adds
// an emission when configure() returns true, and followActiveCompany() routes the active company's
// scopes into update().
CurrentCompanyProfile::CurrentCompanyProfile(QObject* parent)
    : QObject(parent)
{
    connect(&m_controller, &CompanyProfileController::profileChanged, this, &CurrentCompanyProfile::profileChanged);
}

void CurrentCompanyProfile::update(const CompanyScope& scope, ObjectContext& context)
{
    if (m_controller.configure(context, scope))
        Q_EMIT profileChanged();
}

void CurrentCompanyProfile::followActiveCompany(ActiveCompany& activeCompany, ObjectContext& context)
{
    // Drops the earlier subscription, so a repeated call does not leave two of them driving
    // update(). On the first call the connection is still empty and this does nothing.
    QObject::disconnect(m_follow);
    m_follow = activeCompany.follow(
        this, context, [this](const CompanyScope& scope, ObjectContext& observed) { update(scope, observed); });
}
