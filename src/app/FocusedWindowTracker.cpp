// Which window the menu commands act on.
#include "app/FocusedWindowTracker.h"

#include "app/AppWindow.h"
#include "ui/views/SheetDialog.h"
#include "app/WindowRoot.h"

#include <QApplication>
#include <QWindow>

// Works out the active window afresh from Qt on every query and stores none. The focusChanged
// signal carries no window; it only says that the answers may differ now, so a receiver has to
// query again.
FocusedWindowTracker::FocusedWindowTracker(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusedWindowTracker::focusChanged);
}

FocusedWindowTracker::~FocusedWindowTracker() = default;

void FocusedWindowTracker::watch(AppWindow* window)
{
    connect(window, &AppWindow::appStateChanged, this, &FocusedWindowTracker::focusChanged);
    // Queued, because destroyed is emitted from within the window's destruction; receivers then
    // query once that has finished.
    connect(window, &QObject::destroyed, this, &FocusedWindowTracker::focusChanged, Qt::QueuedConnection);
}

QWidget* FocusedWindowTracker::activeTopLevel()
{
    if (QWindow* focus = QGuiApplication::focusWindow()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == focus)
                return widget;
        }
    }
    return QApplication::activeWindow();
}

AppWindow* FocusedWindowTracker::keyWindow() const
{
    // Climbs the parents, so a sheet resolves to the window it was opened on.
    for (QWidget* widget = activeTopLevel(); widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<AppWindow*>(widget))
            return window;
    }
    return nullptr;
}

AppState* FocusedWindowTracker::focusedAppState() const
{
    AppWindow* window = keyWindow();
    return window ? window->appState() : nullptr;
}

CompanySheetPresenter* FocusedWindowTracker::focusedCompanySheetPresenter() const
{
    AppWindow* window = keyWindow();
    if (!window || window->root().showsFailureScreen())
        return nullptr;
    return &window->root().companySheets();
}

bool FocusedWindowTracker::keyWindowShowsSheet() const
{
    QWidget* active = activeTopLevel();
    if (!active)
        return false;
    // An active top level of another type counts as a sheet, even without an AppWindow among its
    // parents.
    if (!qobject_cast<AppWindow*>(active))
        return true;
    return QApplication::activeModalWidget() != nullptr || SheetDialog::hasSheet(active);
}
