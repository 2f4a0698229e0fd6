// The application starts with its store and main window and quits cleanly when asked to.
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

TEST(AppStart, OpensTheStoreShowsAWindowAndQuitsCleanly)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    const QString store = home.filePath(QStringLiteral("data/vorlix/Tallwick/Tallwick.sqlite"));

    for (int start = 0; start < 2; ++start) {
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(TALLWICK_EXECUTABLE), {});
        ASSERT_TRUE(app.waitForStarted(10000));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(store); }, 20000));
        // Still running: it waits for the user, with its window open.
        EXPECT_FALSE(app.waitForFinished(500));
        ::kill(pid_t(app.processId()), SIGTERM);
        ASSERT_TRUE(app.waitForFinished(20000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    }
}
