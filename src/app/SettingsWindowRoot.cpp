// The root of the settings window.
#include "app/SettingsWindowRoot.h"

#include "app/CompanySheetsHost.h"
#include "app/SettingsView.h"

SettingsWindowRoot::SettingsWindowRoot(const AppServices& services, QWidget* parent)
    : WindowRoot(services, parent)
{
    UnsavedChangesRegistry::publish(this, &m_unsavedChanges);
    new CompanySheetsHost(this);
    evaluate();
}

SettingsWindowRoot::~SettingsWindowRoot() = default;

QWidget* SettingsWindowRoot::makeContent()
{
    // Its editors register in this root's own registry.
    return new SettingsView(services(), &companySheets(), this);
}
