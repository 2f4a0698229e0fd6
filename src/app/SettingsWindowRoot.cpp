// The root of the settings window.
#include "app/SettingsWindowRoot.h"

#include "company/ActiveCompany.h"

#include <QLabel>

SettingsWindowRoot::SettingsWindowRoot(const AppServices& services, QWidget* parent)
    : WindowRoot(services, parent)
{
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &SettingsWindowRoot::subtitleChanged);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, &SettingsWindowRoot::subtitleChanged);
    UnsavedChangesRegistry::publish(this, &m_unsavedChanges);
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
    // Marked place: the settings root screen (with the company sheets) takes this place once the
    // settings subsystem exists; its editors register in this root's own registry.
    auto* placeholder = new QLabel(QStringLiteral("Einstellungen"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    return placeholder;
}
