// The state of one window.
#include "app/AppState.h"

#include "ui/views/WindowEnvironment.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "store/ObjectContext.h"

// Holds one window's state behind setters that compare first and signal only a real change, so
// setting the same value again cannot start a chain of updates. select() ties section, navigation
// id and editor registry together, and requestNewItem() builds on it. evaluateStartState() derives
// the onboarding flag from the store.
AppState::AppState(QObject* parent)
    : RoutedWindow(parent)
{ }

AppState::~AppState() = default;

void AppState::setShowOnboarding(bool show)
{
    if (m_showOnboarding == show)
        return;
    m_showOnboarding = show;
    Q_EMIT showOnboardingChanged();
}

void AppState::setNavigationResetID(const QUuid& id)
{
    if (m_navigationResetID == id)
        return;
    m_navigationResetID = id;
    Q_EMIT navigationResetIDChanged();
}

void AppState::setRecurringRunTick(int tick)
{
    if (m_recurringRunTick == tick)
        return;
    m_recurringRunTick = tick;
    Q_EMIT recurringRunTickChanged();
}

void AppState::setPendingTab(std::optional<AppTab> tab)
{
    if (m_pendingTab == tab)
        return;
    m_pendingTab = tab;
    Q_EMIT pendingTabChanged();
}

void AppState::setPendingNewItem(std::optional<NewItem> item)
{
    if (m_pendingNewItem == item)
        return;
    m_pendingNewItem = item;
    Q_EMIT pendingNewItemChanged();
}

void AppState::setPendingRoute(const std::optional<AppRoute>& route)
{
    if (m_pendingRoute == route)
        return;
    m_pendingRoute = route;
    Q_EMIT pendingRouteChanged();
}

void AppState::select(AppTab tab)
{
    if (m_selectedTab != tab) {
        m_selectedTab = tab;
        Q_EMIT selectedTabChanged();
    }
    // A fresh id every time makes choosing the current section again restart its navigation,
    // although selectedTabChanged is not emitted then.
    setNavigationResetID(QUuid::createUuid());
    m_unsavedChanges.removeAll();
}

bool AppState::requestNewItem(NewItem item)
{
    if (m_showOnboarding)
        return false;
    if (!m_unsavedChanges.editorIDs().isEmpty())
        return false;
    // The section is selected first, so that pendingNewItemChanged is emitted when the item's
    // section is already the current one.
    select(item.section());
    setPendingNewItem(item);
    return true;
}

namespace {
constexpr char stateProperty[] = "tallwickAppState";
} // namespace

void AppState::publish(QWidget* root, AppState* state)
{
    WindowEnvironment::publish(root, stateProperty, state);
}

AppState* AppState::forWidget(const QWidget* widget)
{
    return WindowEnvironment::nearest<AppState>(widget, stateProperty);
}

void AppState::evaluateStartState()
{
    // Without a context nothing can be counted, and the flag keeps its value.
    if (!m_context)
        return;
    // A company-profile count covers the additional companies too; only main profiles have duplicates.
    const Result<int> mainProfiles = m_context->count(FetchRequest(CompanyProfile::entityDescription()));
    const Result<int> additionalCompanies = m_context->count(FetchRequest(AdditionalCompany::entityDescription()));
    // A failed count is treated like an empty store. The failure checks come first, so value() is
    // read only from successful results.
    if (!mainProfiles || !additionalCompanies || mainProfiles.value() + additionalCompanies.value() == 0) {
        setShowOnboarding(true);
        return;
    }
    // Merging runs before the flag is lowered, so listeners of showOnboardingChanged find it
    // already done.
    if (mainProfiles.value() > 1)
        CompanyProfile::mergeDuplicates(*m_context);
    setShowOnboarding(false);
}
