// The root of the settings window.
#include "app/SettingsWindowRoot.h"

#include "app/CompanySheetsHost.h"
#include "app/SettingsView.h"
#include "company/ActiveCompany.h"

SettingsWindowRoot::SettingsWindowRoot(const AppServices& services, QWidget* parent)
    : WindowRoot(services, parent)
{
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &SettingsWindowRoot::subtitleChanged);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, &SettingsWindowRoot::subtitleChanged);
    UnsavedChangesRegistry::publish(this, &m_unsavedChanges);
    new CompanySheetsHost(this);
    evaluate();
}

SettingsWindowRoot::~SettingsWindowRoot() = default;

QString SettingsWindowRoot::subtitle() const
{
    const ActiveCompany& company = services().activeCompany;
    if (company.companies().size() < 2)
        return {};
    const std::optional<CompanyEntry> entry = company.activeEntry();
    return entry ? entry->name : QString();
}

QWidget* SettingsWindowRoot::makeContent()
{
    // Its editors register in this root's own registry.
    return new SettingsView(services(), &companySheets(), this);
}
