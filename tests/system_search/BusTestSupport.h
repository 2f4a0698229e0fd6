// A session bus of the test's own and its command-line clients (gdbus, gapplication, python3),
// run while this process keeps answering on its event loop.
#pragma once

#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct ClientRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A bus daemon of the test's own, ended with its owner; a configuration file may name the folders
// of the services it starts.
class PrivateBus
{
public:
    explicit PrivateBus(const QString& configFile = {})
    {
        QStringList arguments { QStringLiteral("--nofork"), QStringLiteral("--print-address=1") };
        arguments.prepend(configFile.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--config-file=") + configFile);
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        if (m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    QString address;

private:
    QProcess m_daemon;
};

// Runs a client on the bus at the address while this process keeps answering on its event loop.
inline ClientRun runClient(const QString& program, const QStringList& arguments, const QString& busAddress)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}
