// The profile of the company a view works in: the active company's, or the company of the record a
// detail view shows.
#pragma once

#include "company/CompanyProfileController.h"
#include "company/scope/CompanyScope.h"

#include <QMetaObject>
#include <QObject>

class ActiveCompany;
class CompanyProfile;
class ObjectContext;

class CurrentCompanyProfile : public QObject
{
    Q_OBJECT

public:
    explicit CurrentCompanyProfile(QObject* parent = nullptr);

    // Brings the lookup to the scope and context the view sees now.
    void update(const CompanyScope& scope, ObjectContext& context);
    // Works in the active company: updates now and again whenever it switches.
    void followActiveCompany(ActiveCompany& activeCompany, ObjectContext& context);

    CompanyProfile* profile() const { return m_controller.profile(); }
    CompanyProfileController& controller() { return m_controller; }

Q_SIGNALS:
    void profileChanged();

private:
    CompanyProfileController m_controller;
    QMetaObject::Connection m_follow;
};
