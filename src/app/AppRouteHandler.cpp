// How a screen takes routed requests.
#include "app/AppRouteHandler.h"

#include "app/AppState.h"

#include <QEvent>
#include <QWidget>

namespace {

QList<AppRouteHandler*>& liveHandlers()
{
    static QList<AppRouteHandler*> handlers;
    return handlers;
}

} // namespace

AppRouteHandler::AppRouteHandler(QWidget* screen, QList<AppRoute::Kind> kinds, std::function<bool(const AppRoute&)> handle)
    : QObject(screen)
    , m_screen(screen)
    , m_kinds(std::move(kinds))
    , m_handle(std::move(handle))
{
    screen->installEventFilter(this);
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

bool AppRouteHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Show) {
        AppState* state = AppState::forWidget(m_screen);
        if (state != m_state) {
            if (m_state)
                disconnect(m_state, nullptr, this, nullptr);
            m_state = state;
            if (state)
                connect(state, &AppState::pendingRouteChanged, this, &AppRouteHandler::attempt);
        }
        attempt();
    }
    return false;
}

void AppRouteHandler::attempt()
{
    if (!m_state || !m_state->pendingRoute() || !m_kinds.contains(m_state->pendingRoute()->kind()))
        return;
    const AppRoute route = *m_state->pendingRoute();
    if (m_handle(route) && m_state && m_state->pendingRoute() == route)
        m_state->setPendingRoute(std::nullopt);
}
