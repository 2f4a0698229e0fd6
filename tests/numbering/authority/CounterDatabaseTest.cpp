// The connection options of the counter database.
#include "numbering/authority/CounterDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(CounterDatabase, RemoteHostsRequireAVerifiedServerAndEveryConnectionIsBounded)
{
    struct Case
    {
        const char* host;
        bool loopback;
    };
    const QList<Case> cases {
        { "localhost", true },
        { "127.0.0.1", true },
        { "::1", true },
        { "/run/postgresql", true },
        { "db.example.de", false },
        { "192.168.1.20", false },
        { "127.example.de", false },
    };
    for (const Case& c : cases) {
        CounterDatabase database;
        database.host = QString::fromLatin1(c.host);
        database.connectTimeoutSeconds = 0;
        const QStringList options = database.connectOptions().split(QLatin1Char(';'));
        EXPECT_EQ(database.isLoopback(), c.loopback) << c.host;
        EXPECT_EQ(options.contains(QStringLiteral("sslmode=verify-full")), !c.loopback) << c.host;
        // Even a timeout of 0 (which the driver reads as "wait for ever") is bounded.
        EXPECT_TRUE(options.contains(QStringLiteral("connect_timeout=1"))) << c.host;
    }
}
