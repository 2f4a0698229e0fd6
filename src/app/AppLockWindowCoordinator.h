// Covers the whole application when the session is locked, the screen saver starts, the machine goes
// to sleep or another user takes the seat: it locks the application lock, hides every ordinary
// window behind one lock panel and, after a successful unlock, brings them back in their former
// order with the former active window.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class AppLockManager;

class AppLockWindowCoordinator : public QObject
{
    Q_OBJECT

public:
    AppLockWindowCoordinator(AppLockManager& lock, QObject* parent = nullptr);
    ~AppLockWindowCoordinator() override;

    static AppLockWindowCoordinator& shared();

    // Listens to the system's lock, screen-saver, sleep and seat signals on the given buses and to the
    // application's own activation; called once at start.
    void start(const QDBusConnection& system = QDBusConnection::systemBus(),
               const QDBusConnection& session = QDBusConnection::sessionBus());

    bool isCovering() const { return m_isCovering; }
    QList<QWidget*> hiddenWindows() const;
    QList<QWidget*> minimizedWindows() const;
    // Created on the first cover and kept.
    QWidget* lockPanel() const { return m_lockPanel; }

public Q_SLOTS:
    void lockAndCover();
    void promptIfActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onPrepareForSleep(bool starting);
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void cover();
    void uncover();
    void showLockPanel();
    void setMenusEnabled(bool enabled);
    // Whether input to this object may pass while locked (the lock screens and the login prompt).
    bool passesWhileLocked(QObject* receiver) const;
    void windowRestored(QWidget* window);

    AppLockManager& m_lock;
    QPointer<QWidget> m_lockPanel;
    QList<QPointer<QWidget>> m_hiddenWindows;
    QList<QPointer<QWidget>> m_minimizedWindows;
    bool m_isCovering = false;
    bool m_started = false;
    QPointer<QWidget> m_previousActiveWindow;
};
