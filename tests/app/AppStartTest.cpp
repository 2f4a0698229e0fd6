// The application starts with its store and main window, quits cleanly when asked to and leaves
// every record in the one store file.
#include "ExecutableEnvironment.h"
#include "TestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "store/ObjectContext.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

TEST(AppStart, OpensTheStoreShowsAWindowAndQuitsCleanly)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = executableEnvironment(home);
    const QString store = executableStorePath(home);

    for (int start = 0; start < 2; ++start) {
        QProcess app;
        ASSERT_TRUE(startUntilStoreOpens(app, environment, store));
        // Still running: it waits for the user, with its window open.
        EXPECT_FALSE(app.waitForFinished(500));
        ::kill(pid_t(app.processId()), SIGTERM);
        ASSERT_TRUE(app.waitForFinished(20000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    }
}

TEST(AppStart, AfterQuittingTheStoreFileAloneHoldsEverySavedRecord)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = executableEnvironment(home);
    const QString store = executableStorePath(home);

    QProcess app;
    ASSERT_TRUE(startUntilStoreOpens(app, environment, store));
    // The store is complete once the running application has created its schema.
    UserDefaults defaults(home.filePath(QStringLiteral("test-defaults.ini")));
    std::unique_ptr<PersistenceController> writer;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            writer = std::make_unique<PersistenceController>(false, store, &defaults);
            return !writer->loadState()->error().has_value();
        },
        20000));

    // Records saved while the application runs, by another process as a sync or import would; this
    // process keeps its connection open, so only the application's own exit can write the log back.
    ObjectContext& view = writer->viewContext();
    view.insert<CompanyProfile>()->setCompanyName(QStringLiteral("Muster GmbH"));
    auto* client = view.insert<Client>();
    client->setLastName(QStringLiteral("Kunde Eins"));
    ASSERT_TRUE(view.saveIfChanged().ok());
    ASSERT_GT(QFileInfo(store + QStringLiteral("-wal")).size(), 0);

    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    // Only the one file, as a user copies it to another machine.
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("Tallwick.sqlite"));
    ASSERT_TRUE(QFile::copy(store, copy));
    PersistenceController copied(false, copy, &defaults);
    ASSERT_FALSE(copied.loadState()->error().has_value());
    const QList<CompanyProfile*> profiles = CompanyProfile::fetchAll(copied.viewContext());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first()->companyName(), QStringLiteral("Muster GmbH"));
    const auto clients = copied.viewContext().fetch(FetchRequest(Client::entityDescription()));
    ASSERT_TRUE(clients.ok());
    ASSERT_EQ(clients.value().size(), 1);
    EXPECT_EQ(static_cast<Client*>(clients.value().first())->lastName(), QStringLiteral("Kunde Eins"));
}
