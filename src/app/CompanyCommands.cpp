// The company menu.
#include "app/CompanyCommands.h"

#include "app/FocusedWindowTracker.h"
#include "app/SystemBeep.h"
#include "app/UnsavedChangesRegistry.h"

#include "company/ActiveCompany.h"
#include "model/PersistenceController.h"
#include "store/LocalizedStrings.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

CompanyCommands::CompanyCommands(FocusedWindowTracker& focus, const AppServices& services, QObject* parent)
    : QObject(parent)
    , m_focus(focus)
    , m_services(services)
{ }

CompanyCommands::~CompanyCommands() = default;

QString CompanyCommands::title()
{
    return LocalizedStrings::text(QStringLiteral("company.menu"));
}

void CompanyCommands::fill(QMenu* menu)
{
    menu->clear();
    // Marked place: the whole content is disabled while the application is locked.
    CompanyMenuState& state = m_services.activeCompany.menuState();
    for (const CompanyEntry& entry : state.companies()) {
        QAction* action = menu->addAction(entry.name);
        action->setCheckable(true);
        action->setChecked(entry.scope == state.scope());
        connect(action, &QAction::triggered, this, [this, scope = entry.scope] { select(scope); });
    }
    if (!state.companies().isEmpty())
        menu->addSeparator();
    connect(menu->addAction(LocalizedStrings::text(QStringLiteral("company.add.menu"))), &QAction::triggered, this,
        &CompanyCommands::present);
    connect(menu->addAction(LocalizedStrings::text(QStringLiteral("company.manage.menu"))), &QAction::triggered, this,
        &CompanyCommands::present);
}

void CompanyCommands::select(const CompanyScope& scope)
{
    if (scope == m_services.activeCompany.scope())
        return;
    if (m_focus.keyWindowShowsSheet()) {
        SystemBeep::shared().beep();
        return;
    }
    if (UnsavedChangesRegistry::allEditorIDs().isEmpty()) {
        switchTo(scope);
        return;
    }
    auto* alert = new QMessageBox(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("unsavedChanges.title")),
        LocalizedStrings::text(QStringLiteral("unsavedChanges.title")));
    alert->setInformativeText(LocalizedStrings::text(QStringLiteral("company.switch.unsavedMessage")));
    QPushButton* keep = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.keepEditing")), QMessageBox::RejectRole);
    QPushButton* discard = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.discard")), QMessageBox::DestructiveRole);
    alert->setDefaultButton(keep);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::finished, this, [this, alert, discard, scope] {
        if (alert->clickedButton() == discard)
            switchTo(scope);
    });
    alert->open();
}

void CompanyCommands::switchTo(const CompanyScope& scope)
{
    // Stores the choice under "company.active", sets the scope and refreshes; the windows then reset
    // their navigation and empty their registries.
    m_services.activeCompany.select(scope, m_services.persistence.viewContext());
}

void CompanyCommands::present()
{
    // Marked place: the company sheets of the focused window (add, manage) are presented through its
    // sheet presenter once the company views exist; until then no presenter has the focus.
    SystemBeep::shared().beep();
}
