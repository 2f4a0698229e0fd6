// The cover of the whole application while the session is locked.
#include "app/AppLockWindowCoordinator.h"

#include "app/logic/AppLockManager.h"
#include "app/AppLockOverlay.h"
#include "app/AppLockScreenView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

// Turns the desktop's lock, sleep, seat and screen-saver signals into a locked application whose
// windows are hidden behind one panel. They lead to lockAndCover(), which locks AppLockManager and
// lets cover() record and hide the windows. The way back starts at the manager's lockedChanged
// signal: once the lock is off, uncover() restores what cover() recorded. Meanwhile an
// application-wide event filter drops input, puts overlays on windows that open and catches
// minimized windows being restored. m_isCovering marks the time in which the window lists are
// valid.
const QString login1 = QStringLiteral("org.freedesktop.login1");

// The floating lock panel: it cannot be closed while the application is locked.
class LockPanel : public QWidget
{
public:
    // The panel has no parent, so hiding the ordinary windows does not hide it too, and the
    // coordinator has to delete it. The custom hints leave a title bar without asking for a close
    // button.
    LockPanel(AppLockManager& lock)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        , m_lock(lock)
    {
        setObjectName(QStringLiteral("appLockPanel"));
        setWindowTitle(QStringLiteral("Quorvel"));
        // The panel is not counted among the windows whose closing decides whether the application
        // quits.
        setAttribute(Qt::WA_QuitOnClose, false);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new AppLockScreenView(AppLockScreenView::Mode::lockScreen, lock, this));
        setFixedSize(420, 380);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // A close request can still come from the window manager, so it is refused here as well.
        // hide() does not pass through this handler, which is how uncover() takes the panel down.
        if (m_lock.isLocked())
            event->ignore();
        else
            QWidget::closeEvent(event);
    }

private:
    AppLockManager& m_lock;
};

// A window the cover orders out: an ordinary top-level window, not a dialog over another window,
// not a popup or tool window.
bool isOrdinaryWindow(const QWidget* window, const QWidget* panel)
{
    // The panel may still be null here, since the first cover collects the windows before it
    // creates the panel.
    if (!window->isWindow() || window == panel)
        return false;
    // windowType() gives the whole type, so dialogs, popups and tool windows, which also contain
    // the Window bit, do not compare equal.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window)
        return false;
    return window->parentWidget() == nullptr;
}

} // namespace

AppLockWindowCoordinator::AppLockWindowCoordinator(AppLockManager& lock, QObject* parent)
    : QObject(parent)
    , m_lock(lock)
{
    // Any change that leaves the application unlocked (an unlock, a switch-off) ends a cover; the
    // menus follow the lock.
    connect(&lock, &AppLockManager::lockedChanged, this, [this](bool locked) {
        // The menus change at once, while uncovering waits for the event loop so that it does not
        // run inside the manager's signal.
        setMenusEnabled(!locked);
        if (!locked)
            QTimer::singleShot(0, this, [this] {
                // The lock may have closed again before the timer fired; uncovering then would
                // bring the content back while locked.
                if (!m_lock.isLocked())
                    uncover();
            });
    });
    // Installed on the application object, the filter sees events before the widgets they are
    // meant for, including those of windows created later.
    qApp->installEventFilter(this);
    // If the lock is already on, no lockedChanged signal announces it. The timer lets windows
    // built before the event loop runs be included, and the state is asked again because it may
    // have changed by then.
    if (lock.isLocked())
        QTimer::singleShot(0, this, [this] { setMenusEnabled(!m_lock.isLocked()); });
}

AppLockWindowCoordinator::~AppLockWindowCoordinator()
{
    // The panel has no parent that would delete it. If it is already gone, the QPointer is null
    // and the delete does nothing.
    delete m_lockPanel.data();
}

AppLockWindowCoordinator& AppLockWindowCoordinator::shared()
{
    // The application object owns the instance and destroys it, so call this only while the
    // QApplication exists.
    static AppLockWindowCoordinator* coordinator = new AppLockWindowCoordinator(AppLockManager::shared(), qApp);
    return *coordinator;
}

// Each bus is optional: without the system bus there are no sleep and session signals, without the
// session bus no screen-saver signals, and activation is watched in either case. A second call
// returns early, because repeated connections would run the slots twice.
void AppLockWindowCoordinator::start(const QDBusConnection& system, const QDBusConnection& session)
{
    if (m_started)
        return;
    m_started = true;
    if (system.isConnected()) {
        // connect() is not const, so it needs a copy; the copy refers to the same bus connection.
        QDBusConnection bus = system;
        // The slots are named as strings and looked up at run time, so renaming one or changing
        // its parameters breaks the connection without a compiler error.
        bus.connect(login1, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
        // Lock, unlock and the seat changing hands are signals of this process's own session.
        QDBusInterface manager(login1, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), bus);
        // The calls below block this thread, so each waits at most 1000 milliseconds for an
        // answer.
        manager.setTimeout(1000);
        QDBusReply<QDBusObjectPath> path = manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(getpid()));
        const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
        // A process started outside the login session, such as by the user's service manager, may
        // belong to no session of its own. The environment variable then names the session.
        if (!path.isValid() && !sessionId.isEmpty())
            path = manager.call(QStringLiteral("GetSession"), QString::fromUtf8(sessionId));
        if (path.isValid()) {
            const QString sessionPath = path.value().path();
            const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
            bus.connect(login1, sessionPath, sessionInterface, QStringLiteral("Lock"), this, SLOT(lockAndCover()));
            // Unlocking the desktop session does not unlock the application; it only leads to the
            // application's own prompt.
            bus.connect(login1, sessionPath, sessionInterface, QStringLiteral("Unlock"), this, SLOT(promptIfActive()));
            bus.connect(login1, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    if (session.isConnected()) {
        QDBusConnection bus = session;
        // The desktops' screen savers announce themselves under these names.
        const std::pair<const char*, const char*> savers[] = {
            {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
            {"org.freedesktop.ScreenSaver", "/ScreenSaver"},
            {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
            {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver"},
            {"org.mate.ScreenSaver", "/org/mate/ScreenSaver"},
        };
        // The empty service name accepts the signal from any sender on that path and interface.
        // Pairs the running desktop does not use simply stay silent.
        for (const auto& [interface, path] : savers)
            bus.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(interface),
                QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            promptIfActive();
    });
}

void AppLockWindowCoordinator::onPrepareForSleep(bool starting)
{
    // The signal comes again with false after waking. Nothing is done then, since the lock stays
    // on until the user logs in.
    if (starting)
        lockAndCover();
}

void AppLockWindowCoordinator::onScreenSaverActiveChanged(bool active)
{
    if (active)
        lockAndCover();
    else
        promptIfActive();
}

void AppLockWindowCoordinator::onSessionPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList&)
{
    // The signal is shared by all interfaces of the session object, so changes to the others are
    // dropped first.
    if (interface != QLatin1String("org.freedesktop.login1.Session"))
        return;
    // The seat went to another user's session.
    const auto active = changed.constFind(QStringLiteral("Active"));
    // The map holds only what changed: a missing Active means unchanged, not false. A change of
    // another property alone therefore does not lock.
    if (active != changed.constEnd() && !active->toBool())
        lockAndCover();
}

// The lock has to come before the cover, because the panel's refusal to close and the event filter
// both ask isLocked(). With the application lock switched off, nothing is hidden. Repeated signals
// are harmless: cover() then only brings the panel forward again.
void AppLockWindowCoordinator::lockAndCover()
{
    if (!m_lock.isEnabled())
        return;
    m_lock.lock();
    cover();
}

void AppLockWindowCoordinator::promptIfActive()
{
    // In the background no prompt appears over other programs. It follows when the application
    // becomes active, through the connection made in start().
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_lock.promptForUnlockIfNeeded();
}

QList<QWidget*> AppLockWindowCoordinator::hiddenWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_hiddenWindows)
        if (window)
            windows << window.data();
    return windows;
}

QList<QWidget*> AppLockWindowCoordinator::minimizedWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_minimizedWindows)
        if (window)
            windows << window.data();
    return windows;
}

// The windows are recorded only on the first call. A second scan would find them hidden and take
// the panel for the former active window, and so lose what uncover() needs.
void AppLockWindowCoordinator::cover()
{
    if (!m_isCovering) {
        m_isCovering = true;
        m_previousActiveWindow = QApplication::activeWindow();
        // Qt knows no stacking order; the active window counts as the front-most.
        QList<QWidget*> windows = QApplication::topLevelWidgets();
        // The active window may be a dialog, so its chain of parents is climbed to the outermost
        // window. With a dialog of A active, the list [B, A] becomes [A, B].
        if (QWidget* active = m_previousActiveWindow.data()) {
            QWidget* top = active->window();
            while (top->parentWidget())
                top = top->parentWidget()->window();
            if (windows.removeOne(top))
                windows.prepend(top);
        }
        for (QWidget* window : windows) {
            // Windows that were not visible are left out, otherwise uncover() would open windows
            // the user had not open.
            if (!isOrdinaryWindow(window, m_lockPanel) || !window->isVisible())
                continue;
            if (window->isMinimized()) {
                // Its preview in the task bar shows the overlay; restoring it is watched.
                m_minimizedWindows << window;
                continue;
            }
            m_hiddenWindows << window;
        }
        for (const QPointer<QWidget>& window : std::as_const(m_hiddenWindows))
            window->hide();
        // Dialogs stay open (hiding one would end it); their content is covered.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != m_lockPanel && window->isVisible() && window->windowType() == Qt::Dialog)
                AppLockOverlay::attach(window, m_lock);
    }
    // This runs during a running cover too, so a new lock signal brings the panel back to the
    // front.
    showLockPanel();
}

void AppLockWindowCoordinator::showLockPanel()
{
    if (!m_lockPanel) {
        m_lockPanel = new LockPanel(m_lock);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The position is set only when the panel is created, so later covers leave it where
            // the user moved it. On a free area of 1920 by 1080 the 420 by 380 panel starts at
            // 750, 350.
            QRect frame(QPoint(), m_lockPanel->size());
            frame.moveCenter(screen->availableGeometry().center());
            m_lockPanel->move(frame.topLeft());
        }
    }
    m_lockPanel->show();
    m_lockPanel->raise();
    m_lockPanel->activateWindow();
}

void AppLockWindowCoordinator::uncover()
{
    if (m_lockPanel)
        m_lockPanel->hide();
    // A lock that was set without a cover has hidden nothing, so there is nothing to restore.
    if (!m_isCovering)
        return;
    // This is cleared before any window is shown: showing raises events that pass through the
    // filter, and windowRestored() must not hide a window again now.
    m_isCovering = false;
    // Minimized windows were never hidden, so forgetting them is enough and they stay minimized.
    m_minimizedWindows.clear();
    // Back to front, so that the former front-most window ends in front.
    for (auto it = m_hiddenWindows.crbegin(); it != m_hiddenWindows.crend(); ++it) {
        if (QWidget* window = it->data()) {
            window->show();
            window->raise();
        }
    }
    QWidget* active = m_previousActiveWindow.data();
    // If the former active window is gone or not visible, the first surviving entry takes its
    // place, which is the front-most of the hidden windows.
    if (!active || !active->isVisible()) {
        active = nullptr;
        for (const QPointer<QWidget>& window : std::as_const(m_hiddenWindows))
            if (window) {
                active = window.data();
                break;
            }
    }
    if (active) {
        active->raise();
        active->activateWindow();
    }
    // The list is emptied last, since the search for a window to activate still reads it.
    m_hiddenWindows.clear();
    m_previousActiveWindow.clear();
}

void AppLockWindowCoordinator::windowRestored(QWidget* window)
{
    // removeOne() fails for windows not recorded as minimized, so state changes of any others are
    // ignored here.
    if (!m_isCovering || !m_minimizedWindows.removeOne(window))
        return;
    // From now on the window counts as hidden, so uncover() shows it again. Being appended, it
    // comes back behind those that were open.
    m_hiddenWindows << window;
    // Restoring shows the window right after its state changes; it is ordered out after that.
    QPointer<QWidget> restored(window);
    QTimer::singleShot(0, this, [this, restored] {
        // The lock may have been opened before the timer fired. The window then stays visible and
        // the panel stays away.
        if (restored && m_isCovering)
            restored->hide();
        if (m_isCovering)
            showLockPanel();
    });
}

// menuWidget() is asked and not menuBar(), because menuBar() would create an empty bar in a window
// that has none.
void AppLockWindowCoordinator::setMenusEnabled(bool enabled)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(window))
            if (QMenuBar* bar = main->menuWidget() ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr)
                bar->setEnabled(enabled);
}

bool AppLockWindowCoordinator::passesWhileLocked(QObject* receiver) const
{
    // The whole chain of parents is searched, so a button inside the lock screen passes as the
    // screen itself does. Setting the appLockPrompt property on an object admits everything below
    // it, so it belongs only on the login prompt.
    for (QObject* object = receiver; object; object = object->parent()) {
        if (qobject_cast<AppLockScreenView*>(object) || object == m_lockPanel)
            return true;
        if (object->property("appLockPrompt").toBool())
            return true;
    }
    return false;
}

bool AppLockWindowCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // Any change that leaves a top-level window not minimized arrives here, maximizing
        // included; windowRestored() picks out those recorded as minimized.
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow() && !window->isMinimized())
            windowRestored(window);
        break;
    case QEvent::Show:
        // A window or dialog that opens while locked shows the lock screen, not its content.
        if (m_lock.isLocked()) {
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow() && window != m_lockPanel
                && !passesWhileLocked(window)
                && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                AppLockOverlay::attach(window, m_lock);
            // setMenusEnabled() reached only the windows that existed when the lock closed, so a
            // main window shown later is handled here.
            if (auto* main = qobject_cast<QMainWindow*>(watched); main && main->menuWidget())
                main->menuWidget()->setEnabled(false);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // While locked only the lock screens and the login prompt take input; menu shortcuts and
        // clicks into anything else are dropped.
        // The native window hands them on to its widgets, where they are judged.
        if (m_lock.isLocked() && !watched->isWindowType() && !passesWhileLocked(watched))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
