// The long-lived lookup of one company's profile: fetched once per company and context, matched
// again whenever profiles change in the context.
#pragma once

#include "company/CompanyFetchController.h"
#include "company/scope/CompanyScope.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CompanyProfile;
class ObjectContext;

class CompanyProfileController : public QObject
{
    Q_OBJECT

public:
    explicit CompanyProfileController(QObject* parent = nullptr);
    ~CompanyProfileController() override;

    // The profile of the configured company, or none (before onboarding, or a deleted company).
    CompanyProfile* profile() const { return m_profile; }
    const std::optional<CompanyScope>& scope() const { return m_scope; }

    // Fetches only when the context or the company differ; the profile is in place at return,
    // without a change signal. True when it fetched.
    bool configure(ObjectContext& context, const CompanyScope& scope);

Q_SIGNALS:
    void profileChanged();

private:
    std::unique_ptr<CompanyFetchController> m_fetch;
    QPointer<ObjectContext> m_context;
    std::optional<CompanyScope> m_scope;
    CompanyProfile* m_profile = nullptr;
};
