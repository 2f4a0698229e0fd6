// The root of the settings window.
#include "app/SettingsWindowRoot.h"

#include "app/CompanySheetsHost.h"
#include "app/UnsavedChangesGuard.h"
#include "company/ActiveCompany.h"
#include "company/views/CompanyProfileView.h"
#include "model/PersistenceController.h"

#include <QLabel>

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
    // Marked place: the settings root screen takes this place once the settings subsystem exists,
    // with the company profile form below as one of its screens; its editors register in this
    // root's own registry.
    auto* profile = new CompanyProfileView(services().persistence.viewContext(), services().activeCompany, {}, this);
    // Embedded, the form has no cancel button; leaving the window with unsaved input asks first.
    auto* guard = new UnsavedChangesGuard(profile, [profile] { profile->cancelEditing(); }, false);
    profile->addHeaderWidget(guard->cancelButton());
    connect(profile, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    return profile;
}
