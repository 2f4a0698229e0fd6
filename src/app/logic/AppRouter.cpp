// The request router.
#include "app/logic/AppRouter.h"

#include <QTimer>

#include <array>
#include <utility>

namespace {

// Which section's screen takes which route.
constexpr std::array<std::pair<AppRoute::Kind, AppTab::Value>, 5> routeSections = { {
    { AppRoute::Kind::newInvoice, AppTab::invoices },
    { AppRoute::Kind::newQuote, AppTab::quotes },
    { AppRoute::Kind::invoice, AppTab::invoices },
    { AppRoute::Kind::client, AppTab::clients },
    { AppRoute::Kind::captureReceipt, AppTab::dashboard },
} };

} // namespace

// Holds at most one pending request and the list of open windows. open() stores the request,
// announces it with pendingChanged and starts a timer; a window takes it with consume(), and if
// none is registered when the timer fires, the installed opener is called. The windows are held as
// weak pointers, so a destroyed one turns null and is dropped at the next prune.
AppRouter& AppRouter::shared()
{
    static AppRouter* router = new AppRouter;
    return *router;
}

AppRouter::AppRouter(QObject* parent)
    : QObject(parent)
{ }

AppRouter::~AppRouter() = default;

AppTab AppRouter::section(AppRoute::Kind kind)
{
    // A linear search through the table: newInvoice and invoice both give invoices, and a kind
    // without a row would give the dashboard.
    for (const auto& [route, tab] : routeSections) {
        if (route == kind)
            return tab;
    }
    return AppTab::dashboard;
}

void AppRouter::open(const AppRoute& route, const std::optional<CompanyScope>& scope)
{
    // The fresh id makes two requests for the same route differ, so the second is announced as
    // well.
    const AppRouteRequest request { QUuid::createUuid(), route, scope };
    setPending(request);
    QTimer::singleShot(windowWatchdogMs, this, [this, request] { openWindowIfUnclaimed(request); });
}

void AppRouter::setPending(const std::optional<AppRouteRequest>& request)
{
    if (m_pending == request)
        return;
    m_pending = request;
    Q_EMIT pendingChanged();
}

void AppRouter::consume(const AppRouteRequest& request)
{
    // The comparison includes the id, so a window that finishes late with an older request cannot
    // remove a newer one.
    if (m_pending == request)
        setPending(std::nullopt);
}

void AppRouter::openWindowIfUnclaimed(const AppRouteRequest& request)
{
    prune();
    // A registered window takes the request when it can; a taken or replaced one needs nothing.
    if (!m_windows.isEmpty() || m_pending != request)
        return;
    if (m_windowOpener)
        m_windowOpener();
}

bool AppRouter::hasUnsavedChanges() const
{
    RoutedWindow* state = m_current;
    if (!state) {
        const QList<RoutedWindow*> open = windows();
        state = open.isEmpty() ? nullptr : open.first();
    }
    return state && state->holdsUnsavedInput();
}

void AppRouter::prune(const RoutedWindow* also)
{
    m_windows.removeIf([also](const QPointer<RoutedWindow>& entry) { return !entry || entry == also; });
}

void AppRouter::registerWindow(RoutedWindow* state)
{
    // Pruning the window itself first keeps it from being listed twice; registering again moves it
    // to the end.
    prune(state);
    m_windows.append(state);
    if (!m_current)
        m_current = state;
}

void AppRouter::unregisterWindow(RoutedWindow* state)
{
    prune(state);
    // The prune has just removed null entries, so the last one is a live window.
    if (m_current == state)
        m_current = m_windows.isEmpty() ? nullptr : m_windows.last().data();
}

QList<RoutedWindow*> AppRouter::windows() const
{
    QList<RoutedWindow*> open;
    for (const QPointer<RoutedWindow>& entry : m_windows) {
        if (entry)
            open.append(entry);
    }
    return open;
}
