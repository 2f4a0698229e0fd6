// The menu bar every window carries.
#include "app/AppMenus.h"

#include "store/LocalizedStrings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

AppMenus::AppMenus(FocusedWindowTracker& focus, const AppServices& services, const Actions& actions, QObject* parent)
    : QObject(parent)
    , m_newItems(focus, actions.openWindow)
    , m_appCommands(focus, services.defaults, [] {})
    , m_companies(focus, services)
    , m_settings(new QAction(LocalizedStrings::text(QStringLiteral("Einstellungen …")), this))
    , m_quit(new QAction(LocalizedStrings::text(QStringLiteral("Quorvel beenden")), this))
    , m_checkForUpdates(new QAction(LocalizedStrings::text(QStringLiteral("Nach Updates suchen …")), this))
    , m_about(new QAction(LocalizedStrings::text(QStringLiteral("Über Quorvel")), this))
{
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settings->setMenuRole(QAction::PreferencesRole);
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);
    m_about->setMenuRole(QAction::AboutRole);
    connect(m_settings, &QAction::triggered, this, actions.showSettings);
    connect(m_quit, &QAction::triggered, this, actions.quit);
    connect(m_about, &QAction::triggered, this, actions.about);
    // Marked place: the update-feed check asks for updates here once the updater exists.
    m_checkForUpdates->setEnabled(false);
    // Marked place: receipt import through an open panel belongs to the receipt intake.
    m_appCommands.importReceipts()->setEnabled(false);
}

AppMenus::~AppMenus() = default;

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
    for (QAction* action : m_appCommands.navigation())
        file->addAction(action);
    file->addSeparator();
    file->addAction(m_settings);
    file->addSeparator();
    file->addAction(m_quit);

    QMenu* view = bar->addMenu(LocalizedStrings::text(QStringLiteral("Ansicht")));
    view->addAction(m_appCommands.increaseTextSize());
    view->addAction(m_appCommands.decreaseTextSize());

    QMenu* company = bar->addMenu(CompanyCommands::title());
    company->setObjectName(QStringLiteral("companyMenu"));
    connect(company, &QMenu::aboutToShow, this, [this, company] { m_companies.fill(company); });
    m_companies.fill(company);

    QMenu* help = bar->addMenu(LocalizedStrings::text(QStringLiteral("Hilfe")));
    help->addAction(m_checkForUpdates);
    help->addSeparator();
    help->addAction(m_about);
}
