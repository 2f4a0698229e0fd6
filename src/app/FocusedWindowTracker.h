// Which window the menu commands act on: the active window's state, and whether that window shows
// a sheet (or is one), in which case a command that would change it refuses.
#pragma once

#include <QObject>

class AppState;
class CompanySheetPresenter;
class AppWindow;
class QWidget;

class FocusedWindowTracker : public QObject
{
    Q_OBJECT

public:
    explicit FocusedWindowTracker(QObject* parent = nullptr);
    ~FocusedWindowTracker() override;

    // The application window that is active, or whose sheet is.
    AppWindow* keyWindow() const;
    // The state of the key window; none for the settings window, without a window and while the
    // failure screen shows.
    AppState* focusedAppState() const;
    // The company sheet presenter of the key window; none without a window and while the failure
    // screen shows.
    CompanySheetPresenter* focusedCompanySheetPresenter() const;
    // The active window is a sheet or dialog, or the key window has one open.
    bool keyWindowShowsSheet() const;

    // The top-level widget that has the focus now, also while the focus change is being announced.
    static QWidget* activeTopLevel();

    // A window whose state can change (content built or dropped) tells the tracker.
    void watch(AppWindow* window);

Q_SIGNALS:
    void focusChanged();
};
