// The menu bar every window carries.
#include "app/AppMenus.h"

#include "app/EditorMenu.h"
#include "app/logic/AppLockManager.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/ReceiptImportSources.h"
#include "store/LocalizedStrings.h"
#include "ui/views/MenuMnemonics.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/SymbolIcon.h"
#include "company/CompanyMenuState.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

// Creates one set of actions and command groups and lays them out in each menu bar it is given.
// The constructor builds and wires the four actions owned here, while the new-item, navigation and
// company actions come from member objects. fill() adds the shared action objects themselves
// rather than copies, so enabling or disabling one shows in every bar at once. The edit and
// company menus are created per bar and filled from live state: both when they open, the company
// menu also when companies, scope or lock change.
AppMenus::AppMenus(FocusedWindowTracker& focus, const AppServices& services, AppLockManager& lock,
    const Actions& actions, QObject* parent)
    : QObject(parent)
    , m_newItems(focus, lock, actions.openWindow)
    , m_appCommands(focus, services.defaults, [] { ReceiptImportSources::presentOpenPanel(ReceiptInbox::shared()); })
    , m_companies(focus, services, lock)
    , m_lock(lock)
    , m_settings(new QAction(LocalizedStrings::text(QStringLiteral("Einstellungen …")), this))
    , m_quit(new QAction(LocalizedStrings::text(QStringLiteral("Quorvel beenden")), this))
    , m_checkForUpdates(new QAction(LocalizedStrings::text(QStringLiteral("Nach Updates suchen …")), this))
    , m_about(new QAction(LocalizedStrings::text(QStringLiteral("Über Quorvel")), this))
{
    const QColor ink = QApplication::palette().color(QPalette::Text);
    m_settings->setIcon(SymbolIcon::icon(QStringLiteral("gear"), ink));
    m_quit->setIcon(SymbolIcon::icon(QStringLiteral("power"), ink));
    m_checkForUpdates->setIcon(SymbolIcon::icon(QStringLiteral("arrow.clockwise"), ink));
    m_about->setIcon(SymbolIcon::icon(QStringLiteral("info.circle"), ink));
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // On macOS Qt moves an action to the application menu by its role. Without an explicit role it
    // guesses from the action's text, which is localized here.
    m_settings->setMenuRole(QAction::PreferencesRole);
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);
    m_about->setMenuRole(QAction::AboutRole);
    connect(m_settings, &QAction::triggered, this, actions.showSettings);
    connect(m_quit, &QAction::triggered, this, actions.quit);
    connect(m_about, &QAction::triggered, this, actions.about);
    // This callback may be empty, and calling an empty std::function throws
    // std::bad_function_call. It is then left unconnected and the item is disabled. The other
    // three callbacks are connected without a check, so they must be set.
    if (actions.checkForUpdates)
        connect(m_checkForUpdates, &QAction::triggered, this, actions.checkForUpdates);
    m_checkForUpdates->setEnabled(bool(actions.checkForUpdates));
    // Receipts are imported through an open dialog into the inbox, except while the application is locked.
    m_appCommands.importReceipts()->setEnabled(!lock.isLocked());
    // The signal reports only changes, so the starting state is set separately before it. The
    // action itself is the receiver, which ends the connection together with the action.
    connect(&lock, &AppLockManager::lockedChanged, m_appCommands.importReceipts(),
        [action = m_appCommands.importReceipts()](bool locked) { action->setEnabled(!locked); });
}

AppMenus::~AppMenus() = default;

// Appends five menus without clearing the bar, so it is meant to run once per bar; a second call
// would add a second set. The bar owns the menus created here, but adding an action to a menu does
// not hand over its ownership.
void AppMenus::fill(QMenuBar* bar)
{
    QMenu* file = bar->addMenu(LocalizedStrings::text(QStringLiteral("Datei")));
    file->addAction(m_newItems.newInvoice());
    file->addAction(m_newItems.newQuote());
    file->addAction(m_newItems.newClient());
    file->addSeparator();
    file->addAction(m_newItems.newWindow());
    file->addSeparator();
    file->addAction(m_appCommands.importReceipts());
    file->addSection(LocalizedStrings::text(QStringLiteral("Navigation")));
    file->addAction(m_appCommands.find());
    for (QAction* action : m_appCommands.navigation())
        file->addAction(action);
    file->addSeparator();
    file->addAction(m_settings);
    file->addSeparator();
    file->addAction(m_quit);

    // The keys of the editor or inside view shown, under their names: the menu bar tells them.
    QMenu* edit = bar->addMenu(LocalizedStrings::text(QStringLiteral("Bearbeiten")));
    edit->setObjectName(QStringLiteral("editMenu"));
    // The active window is looked up each time the menu opens, not when the bar is built. The
    // local pointer `edit` is captured by value because fill() has long returned by then.
    connect(edit, &QMenu::aboutToShow, this, [edit] { EditorMenu::fill(*edit, QApplication::activeWindow()); });
    // The first fill passes no window, so the initial entries do not depend on what happens to be
    // active while the bar is being built.
    EditorMenu::fill(*edit, nullptr);

    QMenu* view = bar->addMenu(LocalizedStrings::text(QStringLiteral("Ansicht")));
    view->addAction(m_appCommands.increaseTextSize());
    view->addAction(m_appCommands.decreaseTextSize());

    QMenu* company = bar->addMenu(CompanyCommands::title());
    company->setObjectName(QStringLiteral("companyMenu"));
    // Only the active company carries a tick, as in the pickers' pop-ups.
    MenuPickerBox::applyMenuStyle(company);
    connect(company, &QMenu::aboutToShow, this, [this, company] { m_companies.fill(company); });
    // The shortcuts of the company items hold while the menu is closed, so it follows every change.
    CompanyMenuState& state = m_companies.menuState();
    // The menu is the context object here, because the state outlives a single bar: once the bar
    // and its menu are destroyed, the connection goes too and the lambda cannot touch a dead
    // `company`. The aboutToShow connections need no such care, as there the menu is the sender.
    connect(&state, &CompanyMenuState::companiesChanged, company, [this, company] { m_companies.fill(company); });
    connect(&state, &CompanyMenuState::scopeChanged, company, [this, company] { m_companies.fill(company); });
    connect(&m_lock, &AppLockManager::lockedChanged, company, [this, company] { m_companies.fill(company); });
    // The connections above react only to later events, so without this call the company shortcuts
    // of a new bar would be missing until the menu was opened or something changed.
    m_companies.fill(company);

    QMenu* help = bar->addMenu(LocalizedStrings::text(QStringLiteral("Hilfe")));
    help->addAction(m_checkForUpdates);
    help->addSeparator();
    help->addAction(m_about);
    MenuMnemonics::apply(*bar);
}
