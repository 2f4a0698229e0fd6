// How a screen takes routed requests.
#include "app/AppRouteHandler.h"

#include "app/AppState.h"

#include <QEvent>
#include <QWidget>

namespace {

// Hands a window's pending route to the screen that accepts its kind. Constructor and destructor
// keep a process-wide list of handlers, which isHandled() searches for one inside the given
// window.
QList<AppRouteHandler*>& liveHandlers()
{
    static QList<AppRouteHandler*> handlers;
    return handlers;
}

} // namespace

AppRouteHandler::AppRouteHandler(QWidget* screen, QList<AppRoute::Kind> kinds, std::function<bool(const AppRoute&)> handle)
    : ShownScreenState(screen, &AppState::pendingRouteChanged)
    , m_screen(screen)
    , m_kinds(std::move(kinds))
    , m_handle(std::move(handle))
{
    liveHandlers().append(this);
}

AppRouteHandler::~AppRouteHandler()
{
    liveHandlers().removeOne(this);
}

bool AppRouteHandler::isHandled(const QWidget* window, AppRoute::Kind kind)
{
    for (const AppRouteHandler* handler : liveHandlers()) {
        if (handler->m_kinds.contains(kind) && window && window->isAncestorOf(handler->m_screen))
            return true;
    }
    return false;
}

void AppRouteHandler::attempt()
{
    if (!state() || !state()->pendingRoute() || !m_kinds.contains(state()->pendingRoute()->kind()))
        return;
    // Copied because the callback may change the pending route. Afterwards the route is cleared
    // only if it is still the same, so a newer one set meanwhile survives.
    const AppRoute route = *state()->pendingRoute();
    if (m_handle(route) && state() && state()->pendingRoute() == route)
        state()->setPendingRoute(std::nullopt);
}
