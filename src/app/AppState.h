// The state of one window: its section, onboarding flag, navigation identity, requests and the
// registry of its editors with unsaved input. Every property signals only real changes.
#pragma once

#include "app/logic/AppRoute.h"
#include "app/logic/AppTab.h"
#include "app/logic/NewItem.h"
#include "app/logic/RoutedWindow.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "store/ObjectContext.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppState : public RoutedWindow
{
    Q_OBJECT

public:
    explicit AppState(QObject* parent = nullptr);
    ~AppState() override;

    bool showOnboarding() const { return m_showOnboarding; }
    void setShowOnboarding(bool show);
    // Never none in practice; none shows the dashboard.
    std::optional<AppTab> selectedTab() const { return m_selectedTab; }
    const QUuid& navigationResetID() const { return m_navigationResetID; }
    void setNavigationResetID(const QUuid& id);
    int recurringRunTick() const { return m_recurringRunTick; }
    void setRecurringRunTick(int tick);
    UnsavedChangesRegistry& unsavedChanges() { return m_unsavedChanges; }
    const UnsavedChangesRegistry& unsavedChanges() const { return m_unsavedChanges; }
    bool holdsUnsavedInput() const override { return !m_unsavedChanges.isEmpty(); }
    std::optional<AppTab> pendingTab() const { return m_pendingTab; }
    void setPendingTab(std::optional<AppTab> tab);
    std::optional<NewItem> pendingNewItem() const { return m_pendingNewItem; }
    void setPendingNewItem(std::optional<NewItem> item);
    const std::optional<AppRoute>& pendingRoute() const { return m_pendingRoute; }
    void setPendingRoute(const std::optional<AppRoute>& route);
    ObjectContext* context() const { return m_context; }
    void setContext(ObjectContext* context) { m_context = context; }

    // Selects the section, restarts its navigation and forgets the window's editors (their views are
    // rebuilt right after).
    void select(AppTab tab);
    // Refused (false) while the onboarding shows or an editor of this window holds unsaved input;
    // otherwise selects the item's section and leaves the request for that section's list.
    bool requestNewItem(NewItem item);
    // Shows the onboarding exactly when no company exists; merges duplicate main profiles first.
    void evaluateStartState();

    // The state a window publishes to its widgets, and the one a widget finds from its ancestors.
    static void publish(QWidget* root, AppState* state);
    static AppState* forWidget(const QWidget* widget);

Q_SIGNALS:
    void showOnboardingChanged();
    void selectedTabChanged();
    void navigationResetIDChanged();
    void recurringRunTickChanged();
    void pendingTabChanged();
    void pendingNewItemChanged();
    void pendingRouteChanged();

private:
    bool m_showOnboarding = false;
    std::optional<AppTab> m_selectedTab = AppTab::dashboard;
    QUuid m_navigationResetID = QUuid::createUuid();
    int m_recurringRunTick = 0;
    UnsavedChangesRegistry m_unsavedChanges;
    std::optional<AppTab> m_pendingTab;
    std::optional<NewItem> m_pendingNewItem;
    std::optional<AppRoute> m_pendingRoute;
    QPointer<ObjectContext> m_context;
};
