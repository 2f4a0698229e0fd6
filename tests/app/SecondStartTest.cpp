// One running application per user session and display: a second start hands its files to the first
// and ends; a start on another display runs on its own.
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
    ASSERT_TRUE(startUntilStoreOpens(first, environment, store));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(home.path());
    second.start(
        QStringLiteral(TALLWICK_EXECUTABLE), { QStringLiteral("Beleg.pdf"), QStringLiteral("Sicherung.TWBACKUP") });
    ASSERT_TRUE(second.waitForFinished(20000))
        << "second: " << second.readAllStandardError().toStdString() << "\nfirst: " << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardOutput()).startsWith(QStringLiteral("Quorvel läuft bereits")));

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

TEST(SecondStart, AStartOnAnotherDisplayIsNotTakenByTheRunningApplication)
{
    QTemporaryDir home;
    QProcessEnvironment environment = executableEnvironment(home);
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":71"));
    const QString store = executableStorePath(home);

    QProcess first;
    ASSERT_TRUE(startUntilStoreOpens(first, environment, store));

    // Another display of the same user (an Xvfb, say): its start is a first start of its own.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":72"));
    QProcess other;
    other.setProcessEnvironment(environment);
    other.start(QStringLiteral(TALLWICK_EXECUTABLE), {});
    ASSERT_TRUE(other.waitForStarted(10000));
    EXPECT_FALSE(other.waitForFinished(3000)) << "the start on the other display ended: "
                                              << other.readAllStandardError().toStdString();

    for (QProcess* process : { &other, &first }) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // On a busy machine a start may not yet have set up its clean quit three seconds on.
        ASSERT_TRUE(waitUntilItHandlesTermination(*process));
        ::kill(pid_t(process->processId()), SIGTERM);
        ASSERT_TRUE(process->waitForFinished(20000));
        EXPECT_EQ(process->exitCode(), 0);
    }
}
