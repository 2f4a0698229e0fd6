// One top-level window of the application: a main or additional window with its own state, or the
// settings window. Closing it asks first while an editor in it holds unsaved input.
#pragma once

#include <QMainWindow>

class AppState;
class UnsavedChangesWindowGuard;
class UnsavedChangesRegistry;
class WindowRoot;

class AppWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum class Kind { main, additional, settings };

    AppWindow(Kind kind, WindowRoot* root, QWidget* parent = nullptr);
    ~AppWindow() override;

    Kind kind() const { return m_kind; }
    WindowRoot& root() const { return *m_root; }
    // The window's state while it shows its content; none for the settings window and while the
    // failure screen shows.
    AppState* appState() const;
    // The registry that guards closing (asking first): the content's, or the settings window's own.
    UnsavedChangesRegistry* unsavedChanges() const;
    // Whether this window or one of its sheets is the active window.
    bool isSceneActive() const { return m_sceneActive; }
    // The smallest size of the kind (800 × 500 for a main window) at the standard text; a larger
    // text that needs more room for the sidebar beside the screen raises it, so that nothing is cut.
    QSize baseMinimumSize() const { return m_baseMinimum; }

Q_SIGNALS:
    // The window (or one of its sheets) became the active window after neither was.
    void sceneActivated();
    void sceneDeactivated();
    void appStateChanged();

protected:
    // Tab and Shift+Tab walk the settings window's controls in reading order.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    void followFocusWindow();
    void followContentMinimum();
    void updateGuard();

    Kind m_kind;
    WindowRoot* m_root;
    bool m_sceneActive = false;
    QSize m_baseMinimum;
    UnsavedChangesWindowGuard* m_guard = nullptr;
};
