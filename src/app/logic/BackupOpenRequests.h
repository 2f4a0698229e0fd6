// Routes a backup file opened with the application to exactly one window, once: the file waits as
// the pending request until the chosen window (the active one, else the one registered last) is
// ready to show a restore and takes it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// One backup archive to restore, as the restore sheet takes it; requests differ by `id`.
struct BackupRestoreItem
{
    QUuid id;
    QString path;
    bool operator==(const BackupRestoreItem&) const = default;
};

class BackupOpenRequests : public QObject
{
    Q_OBJECT

public:
    static BackupOpenRequests& shared();
    BackupOpenRequests() = default;

    // The request no window has taken yet; a new one replaces it.
    const std::optional<BackupRestoreItem>& pending() const { return m_pending; }
    void setPending(std::optional<BackupRestoreItem> item);

    // A window's content appeared: it joins (keeping its place) and becomes the active window.
    void registerWindow(const QUuid& windowID);
    // It went away; the window registered last becomes the active one.
    void unregisterWindow(const QUuid& windowID);
    // A registered window became the key window.
    void markActive(const QUuid& windowID);
    // The pending request when the asking window is the chosen one; it is then no longer pending.
    std::optional<BackupRestoreItem> takePending(const QUuid& windowID);

    const QList<QUuid>& windows() const { return m_windows; }
    const std::optional<QUuid>& activeWindow() const { return m_activeWindow; }

Q_SIGNALS:
    // A new request came or the request was taken.
    void pendingChanged();

private:
    std::optional<BackupRestoreItem> m_pending;
    QList<QUuid> m_windows;
    std::optional<QUuid> m_activeWindow;
};
