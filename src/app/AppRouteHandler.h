// How a screen takes routed requests of its window: when the screen is shown, and whenever the
// window's route changes afterwards, a route of one of the screen's kinds is handed to `handle`;
// a route it took (true) is cleared, one it declined stays for another screen.
#pragma once

#include "app/ShownScreenState.h"
#include "app/logic/AppRoute.h"

#include <QList>

#include <functional>

class QWidget;

class AppRouteHandler : public ShownScreenState
{
    Q_OBJECT

public:
    // Lives as a child of the screen; the window's state is found when the screen is shown.
    AppRouteHandler(QWidget* screen, QList<AppRoute::Kind> kinds, std::function<bool(const AppRoute&)> handle);
    ~AppRouteHandler() override;

    // Whether a screen of the window holding `widget` takes routes of the kind.
    static bool isHandled(const QWidget* window, AppRoute::Kind kind);

    void attempt();

protected:
    void stateChanged() override { attempt(); }

private:
    QWidget* m_screen;
    QList<AppRoute::Kind> m_kinds;
    std::function<bool(const AppRoute&)> m_handle;
};
