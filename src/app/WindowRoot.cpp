// The root of a window.
#include "app/WindowRoot.h"

#include "app/logic/AppLockManager.h"
#include "app/AppLockOverlay.h"
#include "ui/views/SheetDialog.h"
#include "app/StoreLoadFailureView.h"
#include "company/ActiveCompany.h"
#include "Pellaro/views/PellaroView.h"

#include "model/PersistenceController.h"
#include "store/UserDefaults.h"
#include "ui/views/AppTextSizeModifier.h"

#include <QStackedLayout>

// Keeps one of two screens in a stacked layout, the window's content or the store-failure screen,
// and swaps them when the store's load error changes. The constructor connects the signals but
// leaves the first evaluate() to the subclass, because makeContent() is pure virtual and has no
// implementation to run while this base is still being built. Later calls come through
// errorChanged, so a retry that clears the error builds the content anew.
WindowRoot::WindowRoot(const AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_stack(new QStackedLayout(this))
{
    AppTextSizeModifier::apply(this, services.defaults);
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    connect(services.persistence.loadState(), &StoreLoadState::errorChanged, this, &WindowRoot::evaluate);
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &WindowRoot::subtitleChanged);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, &WindowRoot::subtitleChanged);
    // Every window hides its content behind the lock screen while the application is locked.
    AppLockOverlay::attach(this, AppLockManager::shared());
}

WindowRoot::~WindowRoot() = default;

QString WindowRoot::subtitle() const
{
    const ActiveCompany& company = m_services.activeCompany;
    if (company.companies().size() < 2)
        return {};
    // Two companies without an active entry still give an empty subtitle.
    const std::optional<CompanyEntry> entry = company.activeEntry();
    return entry ? entry->name : QString();
}

void WindowRoot::evaluate()
{
    // Both branches also require their screen to be missing, so a second error while the failure
    // screen shows changes nothing and emits nothing.
    const bool failed = m_services.persistence.loadState()->error().has_value();
    if (failed && !m_failureScreen) {
        PersistenceController& persistence = m_services.persistence;
        // The report sheet shows the feedback package's bug-report form.
        m_failureScreen = new StoreLoadFailureView(
            persistence.loadState(), [&persistence] { return persistence.retryLoadingStores(); },
            [] { return new FeedbackReportForm(); }, this);
        m_stack->addWidget(m_failureScreen);
        m_stack->setCurrentWidget(m_failureScreen);
        if (m_content) {
            delete m_content;
            m_content = nullptr;
        }
        // Sent once both pointers are settled, so a listener already gets none from content().
        Q_EMIT contentChanged();
        Q_EMIT appStateChanged();
    } else if (!failed && !m_content) {
        m_content = makeContent();
        m_stack->addWidget(m_content);
        m_stack->setCurrentWidget(m_content);
        if (m_failureScreen) {
            // Deletion is deferred because the retry may have been started from this very screen,
            // whose code could still be on the call stack.
            m_failureScreen->deleteLater();
            m_stack->removeWidget(m_failureScreen);
            m_failureScreen = nullptr;
        }
        Q_EMIT contentChanged();
        Q_EMIT appStateChanged();
    }
}
