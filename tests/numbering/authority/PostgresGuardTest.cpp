// The throw-away PostgreSQL server of the tests does not outlive a test program that crashes.
#include "PostgresTestServer.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Run only by the test below, in a child process: starts the server, names it, and dies.
TEST(PostgresGuard, DISABLED_CrashWithARunningServer)
{
    PostgresTestServer* server = nullptr;
    TALLWICK_REQUIRE_POSTGRES(server);
    std::printf("server %d %s\n", server->port(), qPrintable(server->folder()));
    std::fflush(stdout);
    std::abort();
}

TEST(PostgresGuard, ACrashedProgramLeavesNoServerBehind)
{
    PostgresTestServer* ours = nullptr;
    TALLWICK_REQUIRE_POSTGRES(ours);
    QProcess child;
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=PostgresGuard.DISABLED_CrashWithARunningServer") });
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = output.indexOf(QStringLiteral("server "));
    ASSERT_GE(at, 0) << qPrintable(output);
    const QStringList named = output.mid(at).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
    ASSERT_EQ(named.size(), 3);
    const int port = named.at(1).toInt();
    const QString folder = named.at(2);

    // The guard notices within about a second; give it a generous while on a busy machine.
    const auto serverGone = [&] {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        const bool listening = probe.waitForConnected(500);
        return !listening && !QFileInfo::exists(folder);
    };
    EXPECT_TRUE(TestSupport::pollUntil(serverGone, 30000, 250)) << "port " << port << ", folder " << qPrintable(folder);
}
