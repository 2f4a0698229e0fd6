// One top-level window of the application.
#include "app/AppWindow.h"

#include "app/FocusedWindowTracker.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "app/UnsavedChangesWindowGuard.h"
#include "app/WindowRoot.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/WindowCloseKeys.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QWindow>

AppWindow::AppWindow(Kind kind, WindowRoot* root, QWidget* parent)
    : QMainWindow(parent)
    , m_kind(kind)
    , m_root(root)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(root);
    if (kind == Kind::settings) {
        m_baseMinimum = QSize(600, 500);
        // Room for the list of settings screens beside the two columns of the company profile form.
        resize(1200, 780);
        // A window beside the content: it closes as a sheet does.
        WindowCloseKeys::markSecondary(*this);
    } else {
        m_baseMinimum = QSize(800, 500);
        resize(1100, 700);
    }
    setMinimumSize(m_baseMinimum);
    connect(root, &WindowRoot::appStateChanged, this, &AppWindow::appStateChanged);
    connect(root, &WindowRoot::contentChanged, this, &AppWindow::updateGuard);
    updateGuard();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AppWindow::followFocusWindow);
}

AppWindow::~AppWindow() = default;

bool AppWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest)
        followContentMinimum();
    return handled;
}

void AppWindow::followContentMinimum()
{
    // The sidebar grows with the text and the screen beside it keeps its own least width: the window
    // follows their sum instead of cutting one of them.
    const QSize needed = layout() ? layout()->minimumSize() : QSize();
    const QSize minimum = m_baseMinimum.expandedTo(needed);
    if (minimum != minimumSize())
        setMinimumSize(minimum);
}

bool AppWindow::focusNextPrevChild(bool next)
{
    // The settings window's screens are rebuilt and pushed as the user goes: the order they were
    // created in is no order to walk. The content windows keep the order their screens give.
    if (m_kind == Kind::settings) {
        if (ReadingOrder::step(centralWidget(), next))
            return true;
        if (ReadingOrder::focusFirst(centralWidget(), next ? Qt::TabFocusReason : Qt::BacktabFocusReason))
            return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

AppState* AppWindow::appState() const
{
    return m_root->appState();
}

UnsavedChangesRegistry* AppWindow::unsavedChanges() const
{
    return m_root->unsavedChanges();
}

void AppWindow::updateGuard()
{
    delete m_guard;
    m_guard = nullptr;
    if (UnsavedChangesRegistry* registry = unsavedChanges())
        m_guard = new UnsavedChangesWindowGuard(this, registry);
}

void AppWindow::followFocusWindow()
{
    // A sheet of this window keeps the window's scene active.
    bool active = false;
    for (QWidget* widget = FocusedWindowTracker::activeTopLevel(); widget; widget = widget->parentWidget()) {
        if (widget == this) {
            active = true;
            break;
        }
    }
    if (active == m_sceneActive)
        return;
    m_sceneActive = active;
    if (active)
        Q_EMIT sceneActivated();
    else
        Q_EMIT sceneDeactivated();
}
