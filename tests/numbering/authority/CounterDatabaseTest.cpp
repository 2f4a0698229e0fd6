// The connection options of the counter database.
#include "numbering/authority/CounterDatabase.h"
#include "numbering/authority/PostgresCounterStore.h"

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

TEST(CounterDatabase, ConnectionFailuresAreToldInGermanByCodeOrByTheClientsOwnText)
{
    // A server's refusal is known by its SQLSTATE code, whatever language its words are in; the
    // client's own failures come without a code, in libpq's untranslated wording. The cases a test
    // server cannot easily produce; the others come from a real server in the attaching tests.
    struct Case
    {
        QString state;
        QString text;
        QString meaning;
    };
    const QList<Case> cases = {
        { QString(),
            QStringLiteral("connection to server at \"nummern.example.de\" (192.0.2.7), port 5432 failed: "
                           "server certificate for \"db.example.de\" does not match host name \"nummern.example.de\""),
            QStringLiteral("Das Zertifikat des Servers gilt nicht für den Namen „nummern.example.de“.") },
        { QStringLiteral("53300"), QStringLiteral("FATAL:  53300"), QStringLiteral("Der Server ist voll") },
        { QString(), QStringLiteral("could not translate host name \"nummern.example.de\" to address: Name or service not known"),
            QStringLiteral("Einen Server dieses Namens gibt es nicht.") },
        { QString(), QStringLiteral("connection to server at \"192.0.2.7\", port 5432 failed: timeout expired"),
            QStringLiteral("Der Server antwortet nicht.") },
        { QStringLiteral("28000"), QStringLiteral("FATAL:  28000"),
            QStringLiteral("Der Server lässt diesen Rechner oder Benutzer nicht zu.") },
        { QStringLiteral("57P03"), QStringLiteral("FATAL:  57P03"), QStringLiteral("Der Server startet gerade") },
        // A code without a sentence of its own is named; a French server's words never appear.
        { QStringLiteral("42501"), QStringLiteral("FATAL:  droit refusé pour la base de données"),
            QStringLiteral("Der Server hat die Verbindung abgelehnt (Fehlercode 42501).") },
        { QString(), QStringLiteral("server closed the connection unexpectedly\n\tThis probably means the server terminated"),
            QStringLiteral("Die Verbindung ist fehlgeschlagen (server closed the connection unexpectedly).") },
    };
    for (const Case& c : cases) {
        CounterDatabase database;
        database.host = QStringLiteral("nummern.example.de");
        const QString told = PostgresCounterStore::connectionFailure(c.state, c.text, database);
        EXPECT_TRUE(told.startsWith(QStringLiteral("Keine Verbindung zur Zählerdatenbank: ") + c.meaning))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1Char('\n')));
        EXPECT_FALSE(told.contains(QStringLiteral("refusé")));
    }
}

TEST(CounterDatabase, AChosenCACertificateIsAlwaysCheckedAndQuotedSafely)
{
    CounterDatabase database;
    database.host = QStringLiteral("127.0.0.1");
    database.caCertificateFile = QStringLiteral("/home/erika/Zertifikate/Büro's CA.pem");
    const QStringList options = database.connectOptions().split(QLatin1Char(';'));
    EXPECT_TRUE(options.contains(QStringLiteral("sslmode=verify-full")));
    EXPECT_TRUE(options.contains(QStringLiteral("sslrootcert='/home/erika/Zertifikate/Büro\\'s CA.pem'")))
        << database.connectOptions().toStdString();
    EXPECT_EQ(database.rootCertificateFile(), database.caCertificateFile);

    // A semicolon would end the option and start another: such a path is refused, never passed on.
    database.caCertificateFile = QStringLiteral("/tmp/a.pem;sslmode=disable");
    EXPECT_FALSE(database.hasUsableCertificatePath());
    EXPECT_FALSE(database.connectOptions().contains(QStringLiteral("sslrootcert")));
    EXPECT_FALSE(database.connectOptions().contains(QStringLiteral("sslmode=disable")));
}
