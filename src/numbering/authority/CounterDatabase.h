// Where the shared counters live: a PostgreSQL server, database and user. The password is not part
// of it when stored; it comes from the desktop keyring.
#pragma once

#include <QString>

struct CounterDatabase
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // Bounds of every connection attempt and every statement, so issuing never hangs on the network.
    int connectTimeoutSeconds = 5;
    // The certificate of the authority that signed the server's certificate (PEM), chosen by the
    // user; empty: the one libpq reads by default (see `rootCertificateFile`).
    QString caCertificateFile;
    int statementTimeoutMilliseconds = 5000;

    bool isComplete() const { return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty(); }
    // A local socket folder or the loopback address: the traffic never leaves the machine.
    bool isLoopback() const;
    // The connection options for the driver: bounded connect time, and for any other host (or any
    // host once a CA certificate is chosen) TLS that checks the server's certificate and name.
    QString connectOptions() const;
    // Whether the connection goes over TLS with the server's certificate and name checked.
    bool verifiesServer() const;
    // The file the server's certificate is checked against: the chosen one, else PGSSLROOTCERT,
    // else ~/.postgresql/root.crt.
    QString rootCertificateFile() const;
    // A chosen file the connection options cannot carry safely (a semicolon ends an option).
    bool hasUsableCertificatePath() const;
};
