// The guard of a window with editors.
#include "app/UnsavedChangesWindowGuard.h"

#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QCloseEvent>
#include <QWidget>

UnsavedChangesWindowGuard::UnsavedChangesWindowGuard(QWidget* window, UnsavedChangesRegistry* registry)
    : QObject(window)
    , m_window(window)
    , m_registry(registry)
{
    UnsavedChangesRegistry::publish(window, registry);
    window->installEventFilter(this);
}

bool UnsavedChangesWindowGuard::isGuarded() const
{
    return m_registry && !m_registry->isEmpty();
}

void UnsavedChangesWindowGuard::requestSectionChange(std::function<void()> switchSection)
{
    if (!isGuarded()) {
        switchSection();
        return;
    }
    confirm(std::move(switchSection));
}

bool UnsavedChangesWindowGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && isGuarded()) {
        event->ignore();
        QPointer<QWidget> window = m_window;
        QPointer<UnsavedChangesRegistry> registry = m_registry;
        confirm([window, registry] {
            // The editors of the closing window give their input up.
            if (registry)
                registry->removeAll();
            if (window)
                window->close();
        });
        return true;
    }
    return false;
}

void UnsavedChangesWindowGuard::confirm(std::function<void()> discard)
{
    // One question at a time: a second request while it is open changes nothing.
    if (m_confirmation)
        return;
    m_confirmation = UnsavedChangesGuard::confirmDiscard(m_window, std::move(discard));
    connect(m_confirmation, &QDialog::finished, this, [this] { m_confirmation = nullptr; });
}
