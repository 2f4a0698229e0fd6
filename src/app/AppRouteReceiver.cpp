// The window's side of the request router.
#include "app/AppRouteReceiver.h"

#include "app/AppRouteHandler.h"
#include "app/logic/AppRouter.h"
#include "app/AppState.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/UnsavedChangesGuard.h"

#include "company/ActiveCompany.h"
#include "model/PersistenceController.h"
#include "store/LocalizedStrings.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// Carries the router's pending request into one window. consumePendingRoute() decides whether this
// window may act: a request for its own company goes to deliver(), one for another company to
// switchCompany(). A successful switch leaves the request pending, so that a later
// consumePendingRoute() finds the scopes equal and delivers it. m_asking holds the id of the
// request whose question is open, and keeps it from being asked twice.
AppRouteReceiver::AppRouteReceiver(AppRouter& router, AppState& state, const AppServices& services, QWidget* window)
    : QObject(window)
    , m_router(router)
    , m_state(state)
    , m_services(services)
    , m_window(window)
{ }

AppRouteReceiver::~AppRouteReceiver()
{
    if (m_alert)
        m_alert->deleteLater();
}

QString AppRouteReceiver::companyUnavailableText()
{
    return LocalizedStrings::text(
        QStringLiteral("Die Firma dieses Eintrags ist archiviert oder existiert nicht mehr. Er kann nicht geöffnet werden."));
}

QString AppRouteReceiver::routeNotTakenText()
{
    return LocalizedStrings::text(QStringLiteral("Dieser Eintrag kann hier noch nicht geöffnet werden."));
}

void AppRouteReceiver::consumePendingRoute()
{
    const std::optional<AppRouteRequest> pending = m_router.pending();
    // An empty m_asking equals no id, so this turns away only the request whose question is open.
    if (!pending || m_asking == pending->id)
        return;
    // Without a current window any receiver may take the request.
    if (RoutedWindow* current = m_router.current(); current && current != &m_state)
        return;
    // Nothing has been consumed yet, so the request stays pending and can be taken once the
    // onboarding closes.
    if (m_state.showOnboarding())
        return;
    const CompanyScope windowScope = m_services.activeCompany.scope();
    // A request without a scope counts as one for the window's company. It therefore never reaches
    // switchCompany(), which dereferences the scope unchecked.
    const CompanyScope requested = pending->scope.value_or(windowScope);
    if (requested == windowScope) {
        // Consumed before the question is asked: if the user keeps the input, the request is gone
        // and does not come back. The lambda below works on its own copy.
        m_router.consume(*pending);
        if (m_state.unsavedChanges().isEmpty()) {
            deliver(*pending);
            return;
        }
        // The window's editor keeps its input unless the user lets it go for the request.
        m_asking = pending->id;
        m_alert = UnsavedChangesGuard::confirmDiscard(m_window, [this, request = *pending] {
            m_state.unsavedChanges().removeAll();
            deliver(request);
        });
        connect(m_alert, &QDialog::finished, this, [this] { m_asking.reset(); });
        return;
    }
    switchCompany(*pending);
}

void AppRouteReceiver::switchCompany(const AppRouteRequest& request)
{
    bool known = false;
    for (const CompanyEntry& entry : m_services.activeCompany.companies())
        known = known || entry.scope == *request.scope;
    if (!known) {
        m_router.consume(request);
        inform(companyUnavailableText());
        return;
    }
    const auto select = [this, request] {
        // Every window shows the new company and takes the request again after its navigation reset.
        if (m_router.pending() != request)
            return;
        m_services.activeCompany.select(*request.scope, m_services.persistence.viewContext());
    };
    // The switch rebuilds every window: input in any of them is asked about first.
    if (UnsavedChangesRegistry::allEditorIDs().isEmpty()) {
        select();
        return;
    }
    m_asking = request.id;
    m_alert = UnsavedChangesGuard::confirmDiscard(
        m_window,
        [this, select] {
            // Reset before select(), since the switch can lead back into consumePendingRoute(),
            // which would turn away this still pending request while its id is marked as being
            // asked about.
            m_asking.reset();
            for (RoutedWindow* window : m_router.windows()) {
                if (auto* state = qobject_cast<AppState*>(window))
                    state->unsavedChanges().removeAll();
            }
            // Clears the editors that no AppState of a routed window lists, such as those in the
            // settings window's own registry.
            for (const QUuid& editor : UnsavedChangesRegistry::allEditorIDs())
                UnsavedChangesRegistry::setEditorAnywhere(editor, false);
            select();
        },
        [this, request] { m_router.consume(request); });
    connect(m_alert, &QDialog::finished, this, [this] { m_asking.reset(); });
}

void AppRouteReceiver::deliver(const AppRouteRequest& request)
{
    m_state.select(AppRouter::section(request.route.kind()));
    m_state.setPendingRoute(request.route);
    // The section's screen takes the route as it is built; one that does not says so.
    QTimer::singleShot(0, this, [this, route = request.route] { checkTaken(route); });
}

void AppRouteReceiver::checkTaken(const AppRoute& route)
{
    // A screen that takes the route does so once it is shown.
    if (m_state.pendingRoute() != route || AppRouteHandler::isHandled(m_window, route.kind()))
        return;
    // Removed so that a screen shown later does not open an entry the user has already been told
    // cannot be opened.
    m_state.setPendingRoute(std::nullopt);
    inform(routeNotTakenText());
}

void AppRouteReceiver::inform(const QString& text)
{
    if (!m_window)
        return;
    m_alert = new HouseAlert(QMessageBox::Information, LocalizedStrings::text(QStringLiteral("Quorvel")), text,
        QMessageBox::Ok, m_window);
    m_alert->setObjectName(QStringLiteral("routeNotice"));
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->open();
}
