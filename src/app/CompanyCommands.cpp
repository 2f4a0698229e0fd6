// The company menu.
#include "app/CompanyCommands.h"

#include "app/logic/AppLockManager.h"
#include "app/FocusedWindowTracker.h"
#include "app/SystemBeep.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "company/ActiveCompany.h"
#include "company/CompanySheetPresenter.h"
#include "company/CompanySwitch.h"
#include "store/LocalizedStrings.h"
#include "model/PersistenceController.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// Fills the company menu and carries out its entries. A chosen company passes through select(),
// which checks the lock, open sheets and unsaved input before switchTo() changes the active
// company; adding and managing go through present() to the focused window's presenter. Both check
// the lock again themselves, apart from the disabled entries.
CompanyCommands::CompanyCommands(
    FocusedWindowTracker& focus, const AppServices& services, AppLockManager& lock, QObject* parent)
    : QObject(parent)
    , m_focus(focus)
    , m_services(services)
    , m_lock(lock)
{
    // Screens that switch the company ask the same question while any editor holds unsaved input.
    CompanySwitch::setUnsavedInputProbe([] { return !UnsavedChangesRegistry::allEditorIDs().isEmpty(); });
}

CompanyCommands::~CompanyCommands() = default;

QString CompanyCommands::title()
{
    return LocalizedStrings::text(QStringLiteral("company.menu"));
}

CompanyMenuState& CompanyCommands::menuState() const
{
    return m_services.activeCompany.menuState();
}

// Rebuilds the menu from nothing. Clearing deletes the actions the menu owns, so no pointer to an
// entry may be kept across calls.
void CompanyCommands::fill(QMenu* menu)
{
    menu->clear();
    CompanyMenuState& state = m_services.activeCompany.menuState();
    // Ctrl+1 to Ctrl+0 choose the sections; the companies take Ctrl+Alt with their digit.
    static constexpr Qt::Key digits[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
        Qt::Key_7, Qt::Key_8, Qt::Key_9 };
    for (qsizetype index = 0; index < state.companies().size(); ++index) {
        const CompanyEntry& entry = state.companies().at(index);
        // Company names are shown as stored: no character is taken as a mnemonic.
        QAction* action = menu->addAction(QString(entry.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("company-") + entry.scope.storedValue());
        action->setCheckable(true);
        action->setChecked(entry.scope == state.scope());
        // Index 0 gets Ctrl+Alt+1 and index 8 Ctrl+Alt+9; a tenth company, index 9, is listed
        // without a shortcut.
        if (index < qsizetype(std::size(digits)))
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | digits[index]));
        // The scope is captured by value, since the entry belongs to a list that may change before
        // the click. Qt has already toggled the tick when this runs, so another company's tick is
        // taken back until a switch really happens.
        connect(action, &QAction::triggered, this, [this, action, scope = entry.scope] {
            // Choosing the marked company leaves its mark.
            action->setChecked(scope == m_services.activeCompany.menuState().scope());
            // Comes after the tick is set, because a switch can lead to fill(), which removes this
            // action.
            select(scope);
        });
    }
    if (!state.companies().isEmpty())
        menu->addSeparator();
    QAction* add = menu->addAction(LocalizedStrings::text(QStringLiteral("company.add.menu")));
    add->setObjectName(QStringLiteral("companyAdd"));
    connect(add, &QAction::triggered, this, [this] { present(CompanySheet::add); });
    QAction* manage = menu->addAction(LocalizedStrings::text(QStringLiteral("company.manage.menu")));
    manage->setObjectName(QStringLiteral("companyManage"));
    connect(manage, &QAction::triggered, this, [this] { present(CompanySheet::manage); });
    // While locked nothing in the menu acts, its shortcuts included.
    for (QAction* action : menu->actions())
        action->setEnabled(!m_lock.isLocked());
}

// The active company is tested first, so choosing it stays silent even while locked.
void CompanyCommands::select(const CompanyScope& scope)
{
    if (scope == m_services.activeCompany.scope())
        return;
    if (m_lock.isLocked() || m_focus.keyWindowShowsSheet()) {
        SystemBeep::shared().beep();
        return;
    }
    // Editors of every window count here, because all windows share the one active company.
    if (UnsavedChangesRegistry::allEditorIDs().isEmpty()) {
        switchTo(scope);
        return;
    }
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("unsavedChanges.title")),
        LocalizedStrings::text(QStringLiteral("unsavedChanges.title")));
    alert->setInformativeText(LocalizedStrings::text(QStringLiteral("company.switch.unsavedMessage")));
    QPushButton* keep = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.keepEditing")), QMessageBox::RejectRole);
    QPushButton* discard = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.discard")), QMessageBox::DestructiveRole);
    alert->setDefaultButton(keep);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Runs however the alert closes; only the discard button switches, so Escape keeps the input.
    // The scope is copied because select() has returned by the time the answer comes.
    connect(alert, &QMessageBox::finished, this, [this, alert, discard, scope] {
        if (alert->clickedButton() == discard)
            switchTo(scope);
    });
    alert->open();
}

// Makes no checks of its own: select() must have settled the lock, sheets and unsaved input
// before.
void CompanyCommands::switchTo(const CompanyScope& scope)
{
    // Stores the choice under "company.active", sets the scope and refreshes; the windows then reset
    // their navigation and empty their registries.
    m_services.activeCompany.select(scope, m_services.persistence.viewContext());
}

void CompanyCommands::present(CompanySheet sheet)
{
    // Null when no window's presenter has the focus, so it is tested before use.
    CompanySheetPresenter* presenter = m_focus.focusedCompanySheetPresenter();
    if (!presenter || m_lock.isLocked() || m_focus.keyWindowShowsSheet()) {
        SystemBeep::shared().beep();
        return;
    }
    presenter->present(sheet);
}
