// A throw-away PostgreSQL server for the tests: its own cluster in a temporary folder, listening on
// a free loopback port, started once per test program and stopped at its end (or, when the program
// crashes, by a guard process that outlives it). Never the system's cluster.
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
    // Under CI=true a server that cannot start fails the test instead of skipping it.
    static bool mustRun();

    CounterDatabase database() const;
    QString password() const { return m_password; }
    int port() const { return m_port; }
    // The server speaks TLS with a certificate for "localhost" and 127.0.0.1 signed by a CA made for
    // this run (caCertificate); otherCaCertificate is a CA that signed nothing of it.
    QString caCertificate() const { return m_folder->filePath(QStringLiteral("ca.crt")); }
    QString otherCaCertificate() const { return m_folder->filePath(QStringLiteral("other-ca.crt")); }
    QString folder() const { return m_folder->path(); }
    // Runs SQL as the owner of the cluster; false on failure.
    bool execute(const QString& sql) const;

    ~PostgresTestServer();

private:
    PostgresTestServer() = default;
    bool start(QString& failure);
    bool run(const QString& program, const QStringList& arguments, QString& failure, int timeoutMs = 60000) const;
    // The CA, the server's key and certificate, and an unrelated CA, made with openssl.
    bool makeCertificates(QString& failure) const;
    // Starts the process that stops the server and removes its folder once this program is gone.
    bool startGuard(QString& failure) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_binaries;
    QString m_runAs;
    QString m_password;
    int m_port = 0;
    bool m_running = false;
};

// The shared server into `server`, or the end of the test: skipped where PostgreSQL cannot run
// here, failed under CI=true. For SetUp and test bodies.
#define TALLWICK_REQUIRE_POSTGRES(server)                                                                              \
    do {                                                                                                               \
        (server) = PostgresTestServer::shared();                                                                       \
        if (!(server)) {                                                                                               \
            if (PostgresTestServer::mustRun())                                                                         \
                FAIL() << "PostgreSQL server did not start under CI: " << PostgresTestServer::why().toStdString();    \
            else                                                                                                       \
                GTEST_SKIP() << "PostgreSQL server not available: " << PostgresTestServer::why().toStdString();       \
        }                                                                                                              \
    } while (false)
