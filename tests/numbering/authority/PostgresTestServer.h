// A throw-away PostgreSQL server for the tests: its own cluster in a temporary folder, listening on
// a free loopback port, started once per test program and stopped at its end. Never the system's
// cluster.
#pragma once

#include "numbering/authority/CounterDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class PostgresTestServer
{
public:
    // The running server, started on first use; none when it cannot run here (why() says why).
    static PostgresTestServer* shared();
    static QString why();
    static void stopShared();

    CounterDatabase database() const;
    QString password() const { return m_password; }
    // Runs SQL as the owner of the cluster; false on failure.
    bool execute(const QString& sql) const;

    ~PostgresTestServer();

private:
    PostgresTestServer() = default;
    bool start(QString& failure);
    bool run(const QString& program, const QStringList& arguments, QString& failure, int timeoutMs = 60000) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_binaries;
    QString m_runAs;
    QString m_password;
    int m_port = 0;
    bool m_running = false;
};
