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
    int statementTimeoutMilliseconds = 5000;

    bool isComplete() const { return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty(); }
    // A local socket folder or the loopback address: the traffic never leaves the machine.
    bool isLoopback() const;
    // The connection options for the driver: bounded connect time, and for any other host TLS that
    // checks the server's certificate and name.
    QString connectOptions() const;
};
