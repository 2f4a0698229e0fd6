// A store with invoices and clients and an environment whose router, inbox, app lock and unsaved
// input the test sees and sets.
#pragma once

#include "ReportsTestSupport.h"

#include "company/ActiveCompany.h"
#include "store/PersistentStore.h"
#include "system_search/IntentEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

// A record's search item identifier, the store's URI of it.
inline QString uri(ObjectContext& context, const ManagedObject* record)
{
    return context.store()->uriRepresentation(record->objectID());
}

// The environment's callbacks capture this fixture and read its members when called, so a test may
// flip storeFailed, unsaved or now after SetUp() and the next call sees the new value. What goes
// out lands in posted and received in call order; received runs the paths of several calls
// together. A copy of the environment must not outlive the fixture.
class IntentsTest : public ReportsTest
{
protected:
    struct Posted
    {
        AppRoute route;
        std::optional<CompanyScope> scope;
    };

    void SetUp() override
    {
        ReportsTest::SetUp();
        environment.context = &view();
        environment.storeFailed = [this] { return storeFailed; };
        environment.appLockEnabled = [this] { return appLockEnabled; };
        environment.hasUnsavedChanges = [this] { return unsaved; };
        environment.postRoute = [this](const AppRoute& route, const std::optional<CompanyScope>& scope) {
            posted.append({ route, scope });
        };
        environment.receiveReceipts = [this](const QStringList& paths) { received.append(paths); };
        environment.showsNetAmounts = [this] { return net; };
        environment.now = [this] { return now; };
        environment.temporaryFolder = [this]() -> std::optional<QString> {
            if (!temporaryUsable)
                return std::nullopt;
            return m_temporary.path();
        };
        // ActiveCompany is one shared object, so without this a scope set by an earlier test in
        // the same process would carry over.
        ActiveCompany::shared().setScope(CompanyScope::main());
    }

    CompanyProfile* mainProfile(const QString& name = QStringLiteral("Sommer Design"), const QString& country = QStringLiteral("DE"))
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        profile->setCountry(country);
        return profile;
    }

    AdditionalCompany* additional(const QString& name, const QString& country = QStringLiteral("DE"))
    {
        auto* company = view().insert<AdditionalCompany>();
        company->setCompanyName(name);
        company->setCountry(country);
        return company;
    }

    Client* client(const QString& firm, const std::optional<QUuid>& companyID = std::nullopt)
    {
        auto* record = view().insert<Client>();
        record->setIsCompany(true);
        record->setCompanyName(firm);
        record->setCompanyID(companyID);
        return record;
    }

    // Call after inserting or changing company records: the save comes first, then the shared
    // ActiveCompany is refreshed from the same context.
    void refreshCompanies()
    {
        ASSERT_SAVED(view());
        ActiveCompany::shared().refresh(view());
    }

    IntentEnvironment environment;
    bool storeFailed = false;
    bool appLockEnabled = false;
    bool unsaved = false;
    bool net = false;
    bool temporaryUsable = true;
    // A fixed date, so that results which depend on the day do not shift with the clock.
    Date now = at(2025, 6, 20);
    QList<Posted> posted;
    QStringList received;
    // QTemporaryDir removes its folder when the fixture is destroyed, so a path handed out is good
    // only during the test.
    QTemporaryDir m_temporary;
};
