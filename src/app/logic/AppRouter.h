// The one request router of the process: carries a request from outside any window (the desktop's
// search, the single-instance channel, shortcuts) to exactly one window, the one the user works in,
// or to a new window when none is open.
#pragma once

#include "app/logic/AppRouteRequest.h"
#include "app/logic/AppTab.h"
#include "app/logic/RoutedWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AppRouter : public QObject
{
    Q_OBJECT

public:
    // How long a request may wait for a window before one is opened for it.
    static constexpr int windowWatchdogMs = 900;

    static AppRouter& shared();
    explicit AppRouter(QObject* parent = nullptr);
    ~AppRouter() override;

    // The sidebar section whose screen takes a route; one table for every route.
    static AppTab section(AppRoute::Kind kind);

    // Posts a request; it replaces one not yet taken. With no window registered 0.9 seconds later,
    // a window is opened, which takes the request when it is first shown.
    void open(const AppRoute& route, const std::optional<CompanyScope>& scope = std::nullopt);
    const std::optional<AppRouteRequest>& pending() const { return m_pending; }
    // Removes the request when it is still the pending one.
    void consume(const AppRouteRequest& request);

    // Whether the window that would take a request holds unsaved input.
    bool hasUnsavedChanges() const;

    void registerWindow(RoutedWindow* state);
    void unregisterWindow(RoutedWindow* state);
    // The window that takes requests: the last one that became active.
    RoutedWindow* current() const { return m_current; }
    void setCurrent(RoutedWindow* state) { m_current = state; }
    // The registered windows that still exist, in order of registration.
    QList<RoutedWindow*> windows() const;

    // Opens a window the way "Neues Fenster" does; installed by the application.
    void setWindowOpener(std::function<void()> opener) { m_windowOpener = std::move(opener); }

Q_SIGNALS:
    void pendingChanged();

private:
    void setPending(const std::optional<AppRouteRequest>& request);
    void openWindowIfUnclaimed(const AppRouteRequest& request);
    void prune(const RoutedWindow* also = nullptr);

    std::optional<AppRouteRequest> m_pending;
    QList<QPointer<RoutedWindow>> m_windows;
    QPointer<RoutedWindow> m_current;
    std::function<void()> m_windowOpener;
};
