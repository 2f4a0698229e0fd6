/*
 * Binds the environment to the application's shared objects. The context is a plain pointer into
 * the persistence controller, which must therefore outlive it. The other members set here are
 * closures that ask their object at each call, so a changed setting or store state is seen without
 * building the environment anew.
 */
#include "system_search/IntentEnvironment.h"

#include "app/logic/AppLockManager.h"
#include "app/logic/AppRouter.h"
#include "export/TemporaryFolders.h"
#include "model/PersistenceController.h"
#include "store/StoreLoadState.h"
#include "store/UserDefaults.h"

#include <QDir>

IntentEnvironment IntentEnvironment::shared()
{
    IntentEnvironment environment;
    PersistenceController& persistence = PersistenceController::shared();
    environment.context = &persistence.viewContext();
    environment.storeFailed = [&persistence] { return persistence.loadState()->error().has_value(); };
    environment.appLockEnabled = [] { return AppLockManager::shared().isEnabled(); };
    environment.hasUnsavedChanges = [] { return AppRouter::shared().hasUnsavedChanges(); };
    environment.postRoute = [](const AppRoute& route, const std::optional<CompanyScope>& scope) {
        AppRouter::shared().open(route, scope);
    };
    environment.showsNetAmounts = [] { return UserDefaults::standard().boolValue(QStringLiteral("dashboard.showNetAmounts")); };
    environment.now = [] { return Date::now(); };
    environment.temporaryFolder = []() -> std::optional<QString> {
        const std::optional<QString> base = TemporaryFolders::privateFolder();
        if (!base)
            return std::nullopt;
        const QString exports = QDir(*base).filePath(QLatin1String(TemporaryFolders::exports));
        // mkpath also succeeds when the folder already exists, so repeated calls are fine. None
        // means that the private folder or its subfolder could not be had.
        if (!QDir().mkpath(exports))
            return std::nullopt;
        return exports;
    };
    return environment;
}
