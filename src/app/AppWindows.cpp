// The windows of the process.
#include "app/AppWindows.h"

#include "app/MainWindowRoot.h"
#include "app/SettingsWindowRoot.h"
#include "company/ActiveCompany.h"
#include "model/PersistenceController.h"

#include "store/LocalizedStrings.h"

#include <QMenuBar>

AppWindows::AppWindows(const AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_frames(new WindowFrames(services.defaults, this))
{ }

QString AppWindows::frameName(AppWindow::Kind kind)
{
    // Every main and additional window is a window of the one main group.
    return kind == AppWindow::Kind::settings ? QStringLiteral("SettingsWindowRoot") : QStringLiteral("MainWindowRoot");
}

AppWindows::~AppWindows()
{
    for (AppWindow* window : std::exchange(m_windows, {}))
        delete window;
}

void AppWindows::setMenuBarBuilder(std::function<void(QMenuBar*)> builder)
{
    m_menuBarBuilder = std::move(builder);
    for (AppWindow* window : windows())
        m_menuBarBuilder(window->menuBar());
}

AppWindow* AppWindows::openMainWindow()
{
    return open(AppWindow::Kind::main);
}

AppWindow* AppWindows::openAdditionalWindow()
{
    return open(AppWindow::Kind::additional);
}

AppWindow* AppWindows::showSettingsWindow()
{
    for (AppWindow* window : windows()) {
        if (window->kind() == AppWindow::Kind::settings) {
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    return open(AppWindow::Kind::settings);
}

AppWindow* AppWindows::open(AppWindow::Kind kind)
{
    // Every window works in the active company, which follows the companies stored (one deleted
    // elsewhere gives way to the main company) from the first window on, whichever kind it is.
    m_services.activeCompany.observe(m_services.persistence.viewContext());
    WindowRoot* root = kind == AppWindow::Kind::settings ? static_cast<WindowRoot*>(new SettingsWindowRoot(m_services))
                                                         : static_cast<WindowRoot*>(new MainWindowRoot(m_services));
    auto* window = new AppWindow(kind, root);
    // The company's name goes into the title bar, where the desktop shows a window's subtitle. The
    // platform ends every title with the product's name ("Atelier Grünfeld GmbH — Quorvel"): a main
    // window's own title names only what it shows, so that the product is named once.
    const auto updateTitle = [window, root, kind] {
        const QString subtitle = root->subtitle();
        if (kind == AppWindow::Kind::settings) {
            const QString title = LocalizedStrings::text(QStringLiteral("Einstellungen"));
            window->setWindowTitle(subtitle.isEmpty() ? title : title + QStringLiteral(" – ") + subtitle);
        } else {
            window->setWindowTitle(subtitle.isEmpty() ? QStringLiteral("Quorvel") : subtitle);
        }
    };
    connect(root, &WindowRoot::subtitleChanged, window, updateTitle);
    updateTitle();
    if (m_menuBarBuilder)
        m_menuBarBuilder(window->menuBar());
    m_frames->manage(window, frameName(kind));
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this](QObject* closed) {
        if (!m_windows.removeOne(static_cast<AppWindow*>(closed)))
            return;
        if (windows().isEmpty())
            Q_EMIT lastWindowClosed();
    });
    window->show();
    Q_EMIT windowOpened(window);
    return window;
}

QList<AppWindow*> AppWindows::windows() const
{
    return m_windows;
}

QList<AppWindow*> AppWindows::contentWindows() const
{
    QList<AppWindow*> content;
    for (AppWindow* window : windows()) {
        if (window->kind() != AppWindow::Kind::settings)
            content.append(window);
    }
    return content;
}

bool AppWindows::closeAll()
{
    for (AppWindow* window : windows()) {
        if (!window->close())
            return false;
    }
    return true;
}
