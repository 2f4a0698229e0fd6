// The window's side of the request router: takes the pending request when this window is the one
// that should, switching to the request's company first, and hands the route to the section's screen.
// Unsaved input is never dropped silently: a switch asks first about the input of every window, and a
// request that cannot be carried out says so.
#pragma once

#include "app/logic/AppRouteRequest.h"
#include "app/AppServices.h"

#include <QObject>
#include <QPointer>

#include <optional>

class AppRouter;
class AppState;
class QMessageBox;
class QWidget;

class AppRouteReceiver : public QObject
{
    Q_OBJECT

public:
    AppRouteReceiver(AppRouter& router, AppState& state, const AppServices& services, QWidget* window);
    ~AppRouteReceiver() override;

    // Takes the pending request when this window may: run when the window is first shown, when a
    // request is posted, when the onboarding closes and after a company switch.
    void consumePendingRoute();

    // The question or notice shown for the last request, while it is open.
    QMessageBox* alert() const { return m_alert; }
    // Texts of the notices of requests that cannot be carried out.
    static QString companyUnavailableText();
    static QString routeNotTakenText();

private:
    void deliver(const AppRouteRequest& request);
    void switchCompany(const AppRouteRequest& request);
    void inform(const QString& text);
    void checkTaken(const AppRoute& route);

    AppRouter& m_router;
    AppState& m_state;
    AppServices m_services;
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_alert;
    // The request whose question is open: it is not asked about twice.
    std::optional<QUuid> m_asking;
};
