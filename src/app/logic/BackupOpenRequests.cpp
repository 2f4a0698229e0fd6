// The router of opened backup files.
#include "app/logic/BackupOpenRequests.h"

// Keeps one waiting backup request and the ids of the windows that could take it, in order of
// registration. Listeners learn of a new request through pendingChanged and call takePending(),
// which answers only the chosen window.
BackupOpenRequests& BackupOpenRequests::shared()
{
    static BackupOpenRequests* requests = new BackupOpenRequests;
    return *requests;
}

void BackupOpenRequests::setPending(std::optional<BackupRestoreItem> item)
{
    // Only the ids are compared: an item with the same id but another path is stored without a
    // signal.
    const bool changed = (item ? std::optional<QUuid>(item->id) : std::nullopt) != (m_pending ? std::optional<QUuid>(m_pending->id) : std::nullopt);
    m_pending = std::move(item);
    if (changed)
        Q_EMIT pendingChanged();
}

void BackupOpenRequests::registerWindow(const QUuid& windowID)
{
    if (!m_windows.contains(windowID))
        m_windows.append(windowID);
    m_activeWindow = windowID;
}

void BackupOpenRequests::unregisterWindow(const QUuid& windowID)
{
    m_windows.removeAll(windowID);
    if (m_activeWindow == windowID)
        m_activeWindow = m_windows.isEmpty() ? std::nullopt : std::optional<QUuid>(m_windows.last());
}

void BackupOpenRequests::markActive(const QUuid& windowID)
{
    if (m_windows.contains(windowID))
        m_activeWindow = windowID;
}

std::optional<BackupRestoreItem> BackupOpenRequests::takePending(const QUuid& windowID)
{
    std::optional<QUuid> target;
    if (m_activeWindow && m_windows.contains(*m_activeWindow))
        target = m_activeWindow;
    else if (!m_windows.isEmpty())
        target = m_windows.last();
    // With windows A and B registered and B active, A gets none and the request goes on waiting
    // for B.
    if (!m_pending || target != windowID)
        return std::nullopt;
    // Cleared before the signal, so a listener asking again finds nothing left to take.
    std::optional<BackupRestoreItem> item = std::exchange(m_pending, std::nullopt);
    Q_EMIT pendingChanged();
    return item;
}
