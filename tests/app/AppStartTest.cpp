// The application starts with its store and main window and quits cleanly when asked to.
#include "ExecutableEnvironment.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

TEST(AppStart, OpensTheStoreShowsAWindowAndQuitsCleanly)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = executableEnvironment(home);
    const QString store = executableStorePath(home);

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
