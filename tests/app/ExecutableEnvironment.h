// The environment in which the tests start the application executable: offscreen, with its data,
// settings and runtime folders in a temporary home of the test.
#pragma once

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

inline QProcessEnvironment executableEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    return environment;
}

// The store file the executable opens in that home.
inline QString executableStorePath(const QTemporaryDir& home)
{
    return home.filePath(QStringLiteral("data/vorlix/Tallwick/Tallwick.sqlite"));
}

// The application quits cleanly on SIGTERM only once it has installed its handler, which the kernel
// shows in the process's caught-signal mask: waits until it has, or the process has ended.
inline bool waitUntilItHandlesTermination(const QProcess& process)
{
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    return TestSupport::waitUntil(
        [&] {
            if (process.state() == QProcess::NotRunning)
                return true;
            QFile file(status);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
            }
            return false;
        },
        20000)
        && process.state() != QProcess::NotRunning;
}

// Starts the executable in that environment and waits until it has opened the store file.
inline ::testing::AssertionResult startUntilStoreOpens(
    QProcess& process, const QProcessEnvironment& environment, const QString& store)
{
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLWICK_EXECUTABLE), {});
    if (!process.waitForStarted(10000))
        return ::testing::AssertionFailure() << "not started: " << process.errorString().toStdString();
    if (!TestSupport::waitUntil([&] { return QFile::exists(store); }, 20000))
        return ::testing::AssertionFailure() << "no store: " << process.readAllStandardError().toStdString();
    // A store left by an earlier start exists at once.
    const bool handlesTermination = waitUntilItHandlesTermination(process);
    if (!handlesTermination)
        return ::testing::AssertionFailure() << "no termination handler: " << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}
