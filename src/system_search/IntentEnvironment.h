// What the actions, answers and queries read and hand on: the view context, whether the store
// loaded, the app lock's setting, the receiving window's unsaved input, the request router, the
// receipt inbox, the net-amount setting and the clock. The application fills it from its shared
// objects; tests fill it with their own.
#pragma once

#include "app/logic/AppRoute.h"
#include "company/scope/CompanyScope.h"
#include "store/Date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ObjectContext;

struct IntentEnvironment
{
    ObjectContext* context = nullptr;
    // The store did not load.
    std::function<bool()> storeFailed;
    // The app lock is switched on (not whether the application is locked now).
    std::function<bool()> appLockEnabled;
    std::function<bool()> hasUnsavedChanges;
    std::function<void(const AppRoute&, const std::optional<CompanyScope>&)> postRoute;
    // Hands received files to the receipt inbox.
    std::function<void(const QStringList& paths)> receiveReceipts;
    // "dashboard.showNetAmounts".
    std::function<bool()> showsNetAmounts;
    std::function<Date()> now;
    // The folder below which received files get their temporary folder; none when it cannot be made.
    std::function<std::optional<QString>()> temporaryFolder;

    // The application's: the shared persistence controller, app lock, router and defaults.
    static IntentEnvironment shared();
};
