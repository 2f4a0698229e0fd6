// The guard of a window whose editors may hold unsaved input: the window publishes its registry to
// its editors, and closing it, switching its section or starting a new item asks or refuses while
// an editor of the window holds unsaved input.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class UnsavedChangesRegistry;

class UnsavedChangesWindowGuard : public QObject
{
    Q_OBJECT

public:
    // Lives as a child of the window.
    UnsavedChangesWindowGuard(QWidget* window, UnsavedChangesRegistry* registry);

    UnsavedChangesRegistry* registry() const { return m_registry; }
    bool isGuarded() const;

    // Whether the window may close now; while guarded, closing asks and closes after the discard.
    bool allowsClosing() const { return !isGuarded(); }
    // New items are refused (the caller beeps) while an editor of the window holds unsaved input.
    bool allowsNewItem() const { return !isGuarded(); }
    // Runs switchSection at once, or after the user chose to discard the unsaved input; keep editing
    // leaves the section and the editors as they were. The switch itself empties the registry.
    void requestSectionChange(std::function<void()> switchSection);
    // The confirmation being shown, if any.
    QMessageBox* confirmation() const { return m_confirmation; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm(std::function<void()> discard);

    QPointer<QWidget> m_window;
    QPointer<UnsavedChangesRegistry> m_registry;
    QPointer<QMessageBox> m_confirmation;
};
