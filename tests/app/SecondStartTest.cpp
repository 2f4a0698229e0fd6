// One running application per user: a second start hands its files to the first and ends at once.
#include "ExecutableEnvironment.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

TEST(SecondStart, HandsItsFilesToTheRunningApplicationAndEnds)
{
    QTemporaryDir home;
    QProcessEnvironment environment = executableEnvironment(home);
    environment.insert(
        QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.vorlix.Tallwick.Belegeingang.info=true"));
    const QString store = executableStorePath(home);

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(TALLWICK_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(store); }, 20000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(home.path());
    second.start(
        QStringLiteral(TALLWICK_EXECUTABLE), { QStringLiteral("Beleg.pdf"), QStringLiteral("Sicherung.TWBACKUP") });
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The first one took the receipt (the backup archive goes to the restore request).
    QByteArray log;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            log += first.readAllStandardError();
            return log.contains("Öffnen mit: 1 Dateien");
        },
        10000))
        << log.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
}
