// Attaching and detaching the shared counter database: what is kept where, and the authority built
// from it.
#include "MapSecretStore.h"
#include "PostgresTestServer.h"

#include "numbering/authority/CounterAuthoritySettings.h"

#include "store/UserDefaults.h"
#include "TestSupport.h"

#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A connection the server or the client refuses, and what the user is told.
struct RefusalCase
{
    // Streamed into the failed expectations, so a wrong answer in a loop can be traced to its row.
    const char* name;
    CounterDatabase database;
    QString password;
    // The certificate test looks for this text inside the answer, while the French test compares
    // it with the whole answer, prefix included.
    QString told;
};

// Gives each test an empty defaults file and a secret store of its own, so nothing attached in one
// test is seen by the next. The server is reached through a pointer, and what a test changes there
// (roles, settings) does not vanish with the fixture.
class CounterAuthoritySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_server is null until this point, and the tests dereference it without a check of their
        // own.
        TALLWICK_REQUIRE_POSTGRES(m_server);
    }
    // Turns the callback of attach into a return value: nullopt means attached, a text is the
    // reason for the refusal. The callback must run before attach returns, because it writes to a
    // local variable captured by reference.
    std::optional<QString> attach(const CounterDatabase& database, const QString& password)
    {
        // The outer optional tells whether the callback ran, the inner one what it said. A success
        // is therefore an outer value holding nullopt, which is different from no answer at all.
        std::optional<std::optional<QString>> result;
        m_settings.attach(database, password, [&](std::optional<QString> failure) { result = failure; });
        EXPECT_TRUE(result.has_value());
        // A callback that never ran must not look like a success, so it yields a text. Tests that
        // expect a refusal would accept that text, which is why the expectation above reports the
        // missing answer itself.
        return result.value_or(QStringLiteral("no answer"));
    }
    // Reads the raw bytes on disk, so a test can search for a password wherever it might have been
    // written. A file that cannot be opened reads as empty.
    QByteArray defaultsFile()
    {
        // Without the sync, values still held in memory would be missing from the bytes read
        // below.
        m_defaults.sync();
        QFile file(m_folder.filePath(QStringLiteral("defaults.plist")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PostgresTestServer* m_server = nullptr;
    // The order of these members matters: the folder must exist before m_defaults takes a path in
    // it, and both stores before m_settings is built on them. Destruction runs the other way
    // round.
    QTemporaryDir m_folder;
    UserDefaults m_defaults { m_folder.filePath(QStringLiteral("defaults.plist")) };
    MapSecretStore m_secrets;
    CounterAuthoritySettings m_settings { m_defaults, m_secrets };
};

TEST_F(CounterAuthoritySettingsTest, AttachedDatabaseKeepsItsPasswordOnlyInTheSecretStore)
{
    EXPECT_FALSE(m_settings.isAttached());
    ASSERT_EQ(attach(m_server->database(), m_server->password()), std::nullopt);
    EXPECT_TRUE(m_settings.isAttached());
    EXPECT_EQ(m_settings.database().port, m_server->database().port);
    // Exactly one secret is expected, so the first entry below must be the password.
    EXPECT_EQ(m_secrets.secrets.size(), 1);
    EXPECT_EQ(m_secrets.secrets.cbegin().value(), m_server->password());
    const QByteArray stored = defaultsFile();
    // Finding the host proves that the file was written and read. Otherwise the search for the
    // password below would also succeed on an empty file.
    EXPECT_TRUE(stored.contains("127.0.0.1"));
    EXPECT_FALSE(stored.contains(m_server->password().toUtf8()));

    std::shared_ptr<CasNumberAuthority> authority;
    m_settings.makeAuthority([&](auto made, const QString&) { authority = made; });
    ASSERT_TRUE(authority);
    // The first number is not fixed, since the record may already have been counted up in this
    // database. What is checked is the step: after n the next claim gives n + 1.
    const auto first = authority->claimNext(QStringLiteral("settingsTest"), 2025, 0, {});
    ASSERT_TRUE(std::holds_alternative<qint64>(first));
    EXPECT_EQ(std::get<qint64>(authority->claimNext(QStringLiteral("settingsTest"), 2025, 0, {})),
        std::get<qint64>(first) + 1);

    bool detached = false;
    // The flag starts as false, so a callback that never runs fails the test just as a reported
    // failure does.
    m_settings.detach([&](std::optional<QString> failure) { detached = !failure; });
    EXPECT_TRUE(detached);
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    // authority still holds the object made before detaching, so it becomes null only if the
    // callback runs and hands over nothing.
    m_settings.makeAuthority([&](auto made, const QString&) { authority = made; });
    EXPECT_FALSE(authority);
}

TEST_F(CounterAuthoritySettingsTest, FailedAttachKeepsNothing)
{
    // Three refusals follow in turn: a wrong password, a port that takes no connection, and a
    // secret store that cannot be reached. The state is checked once after all of them, so
    // something left behind by any of them shows.
    EXPECT_NE(attach(m_server->database(), QStringLiteral("falsch")), std::nullopt);
    CounterDatabase closed = m_server->database();
    closed.port = 1;
    EXPECT_NE(attach(closed, m_server->password()), std::nullopt);
    // The database and password are right this time, so the refusal comes from the secret store
    // alone. The settings must still not count as attached.
    m_secrets.reachable = false;
    EXPECT_NE(attach(m_server->database(), m_server->password()), std::nullopt);
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    EXPECT_FALSE(defaultsFile().contains(m_server->password().toUtf8()));
}

TEST_F(CounterAuthoritySettingsTest, MissingPasswordGivesNoAuthorityAndSaysWhy)
{
    ASSERT_EQ(attach(m_server->database(), m_server->password()), std::nullopt);
    // Removes the password behind the back of the settings, which still have their database in the
    // defaults. makeAuthority must then answer with a null authority and a reason.
    m_secrets.secrets.clear();
    std::shared_ptr<CasNumberAuthority> authority;
    QString why;
    m_settings.makeAuthority([&](auto made, const QString& failure) {
        authority = made;
        why = failure;
    });
    EXPECT_FALSE(authority);
    EXPECT_FALSE(why.isEmpty());
}

}

// Over TLS with the server's certificate and name checked (verify-full), against the run's own CA:
// each way of failing is told apart in German.
TEST_F(CounterAuthoritySettingsTest, TheServerIsCheckedAgainstTheChosenCACertificate)
{
    CounterDatabase trusted = m_server->database();
    trusted.caCertificateFile = m_server->caCertificate();
    // A precondition for the rest: without verify-full the connections below would succeed without
    // proving anything about the certificate.
    ASSERT_TRUE(trusted.connectOptions().contains(QStringLiteral("sslmode=verify-full")));
    EXPECT_EQ(CounterAuthoritySettings::check(trusted, m_server->password()), std::nullopt);
    CounterDatabase byName = trusted;
    // verify-full also compares the host name with the certificate, so the certificate has to
    // cover this name as well as the host used above.
    byName.host = QStringLiteral("localhost");
    EXPECT_EQ(CounterAuthoritySettings::check(byName, m_server->password()), std::nullopt);
    ASSERT_EQ(attach(trusted, m_server->password()), std::nullopt);
    EXPECT_EQ(m_settings.database().caCertificateFile, m_server->caCertificate());

    // Each of these copies differs from the working connection in a single field, so each refusal
    // has one cause.
    CounterDatabase other = trusted;
    other.caCertificateFile = m_server->otherCaCertificate();
    CounterDatabase missing = trusted;
    // Nothing creates this file in the temporary folder, so the path is well formed but leads
    // nowhere.
    missing.caCertificateFile = m_folder.filePath(QStringLiteral("fehlt.crt"));
    CounterDatabase closed = trusted;
    closed.port = 1;
    const QList<RefusalCase> cases {
        { "untrusted", other, m_server->password(),
            QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig: Die Zertifizierungsstelle in „%1“ hat "
                           "es nicht unterschrieben.")
                .arg(m_server->otherCaCertificate()) },
        { "missing file", missing, m_server->password(),
            QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(missing.caCertificateFile) },
        { "wrong password", trusted, QStringLiteral("falsch"), QStringLiteral("Benutzer oder Passwort sind falsch.") },
        { "no connection", closed, m_server->password(), QStringLiteral("Der Server nimmt keine Verbindungen an.") },
    };
    for (const RefusalCase& c : cases) {
        const std::optional<QString> failure = CounterAuthoritySettings::check(c.database, c.password);
        // Stops before the dereferences below, which would be undefined on an empty optional.
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_TRUE(failure->startsWith(QStringLiteral("Keine Verbindung zur Zählerdatenbank: "))) << qPrintable(*failure);
        EXPECT_TRUE(failure->contains(c.told)) << c.name << ": " << qPrintable(*failure);
        EXPECT_FALSE(failure->contains(m_server->password())) << c.name;
    }
}

TEST_F(CounterAuthoritySettingsTest, AFullServerAndALockedTableAreToldApart)
{
    // A user the server admits no connection of: as when every slot is taken.
    ASSERT_TRUE(m_server->execute(QStringLiteral("DROP ROLE IF EXISTS buero; "
                                                 "CREATE ROLE buero LOGIN PASSWORD 'geheim' CONNECTION LIMIT 0")));
    // The password is the right one, so the login passes authentication and fails on the
    // connection limit, not as a wrong password.
    CounterDatabase full = m_server->database();
    full.user = QStringLiteral("buero");
    const std::optional<QString> fullFailure = CounterAuthoritySettings::check(full, QStringLiteral("geheim"));
    ASSERT_TRUE(fullFailure.has_value());
    EXPECT_TRUE(fullFailure->contains(QStringLiteral("Der Server ist voll"))) << qPrintable(*fullFailure);

    // Another machine holds the table locked while this one checks it.
    ASSERT_EQ(CounterAuthoritySettings::check(m_server->database(), m_server->password()), std::nullopt);
    // Qt keeps connections in a registry under their names, so the same name has to be given to
    // removeDatabase at the end.
    const QString name = QStringLiteral("locking-machine");
    {
        // The connection and its query live in this inner block because both must be destroyed
        // before removeDatabase. Qt warns about a connection that is still in use at that point.
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const CounterDatabase target = m_server->database();
        locker.setHostName(target.host);
        locker.setPort(target.port);
        locker.setDatabaseName(target.database);
        locker.setUserName(target.user);
        locker.setPassword(m_server->password());
        ASSERT_TRUE(locker.open());
        ASSERT_TRUE(locker.transaction());
        QSqlQuery lock(locker);
        // This mode conflicts with every other table lock, even that of a plain SELECT. It is held
        // until the transaction ends, hence the explicit transaction above.
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE document_number_counter IN ACCESS EXCLUSIVE MODE")));
        CounterDatabase waiting = m_server->database();
        // The lock is released on this same thread after the check returns, so a check that waited
        // without limit would never come back.
        waiting.statementTimeoutMilliseconds = 300;
        const std::optional<QString> locked = CounterAuthoritySettings::check(waiting, m_server->password());
        // Rolled back before the assertions, so that a failing one cannot leave the table locked
        // by an open transaction.
        locker.rollback();
        locker.close();
        ASSERT_TRUE(locked.has_value());
        EXPECT_TRUE(locked->contains(QStringLiteral("gerade von einem anderen Rechner gesperrt"))) << qPrintable(*locked);
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(CounterAuthoritySettingsTest, AServerSpeakingFrenchIsToldInGermanByItsCodes)
{
    // The server writes its refusals in its own language; what the user reads depends on their
    // SQLSTATE codes alone, whatever the server or the session speaks.
    if (!m_server->execute(QStringLiteral("ALTER SYSTEM SET lc_messages = 'fr_FR.UTF-8'"))) {
        // Where the server tests are mandatory a missing locale is a failure; elsewhere the test
        // is skipped.
        if (PostgresTestServer::mustRun())
            FAIL() << "the server knows no fr_FR.UTF-8 locale (scripts/setup.sh generates it)";
        GTEST_SKIP() << "the server knows no fr_FR.UTF-8 locale";
    }
    // The destructor restores the language on every way out, including a failed ASSERT, which
    // returns from the test early. ALTER SYSTEM cannot run inside a transaction block, so the two
    // statements are sent separately.
    struct Reset
    {
        PostgresTestServer* server;
        ~Reset()
        {
            server->execute(QStringLiteral("ALTER SYSTEM RESET lc_messages"));
            server->execute(QStringLiteral("SELECT pg_reload_conf()"));
        }
    } reset { m_server };
    // ALTER SYSTEM only writes the configuration; a running server takes it up on a reload.
    ASSERT_TRUE(m_server->execute(QStringLiteral("SELECT pg_reload_conf()")));
    // The reload is asynchronous, so the new language has to be waited for.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            // execute tells success from failure but returns no rows, so the block raises an error
            // for as long as the setting is still the old one.
            return m_server->execute(QStringLiteral("DO $$ BEGIN IF current_setting('lc_messages') <> 'fr_FR.UTF-8' "
                                                    "THEN RAISE EXCEPTION 'pas encore'; END IF; END $$"));
        },
        20000));
    // The two roles fail at different stages: buero is refused when connecting, while gast gets in
    // and is refused when a table is needed. That is why the message for gast lacks the connection
    // prefix.
    ASSERT_TRUE(m_server->execute(QStringLiteral("DROP ROLE IF EXISTS buero; "
                                                 "CREATE ROLE buero LOGIN PASSWORD 'geheim' CONNECTION LIMIT 0; "
                                                 "DROP ROLE IF EXISTS gast; CREATE ROLE gast LOGIN PASSWORD 'gast'")));
    CounterDatabase full = m_server->database();
    full.user = QStringLiteral("buero");
    CounterDatabase missing = m_server->database();
    missing.database = QStringLiteral("gibtesnicht");
    CounterDatabase guest = m_server->database();
    guest.user = QStringLiteral("gast");
    const QList<RefusalCase> cases {
        { "wrong password", m_server->database(), QStringLiteral("falsch"),
            QStringLiteral("Keine Verbindung zur Zählerdatenbank: Benutzer oder Passwort sind falsch.") },
        { "no such database", missing, m_server->password(),
            QStringLiteral("Keine Verbindung zur Zählerdatenbank: Diese Datenbank gibt es auf dem Server nicht.") },
        { "no free slot", full, QStringLiteral("geheim"),
            QStringLiteral("Keine Verbindung zur Zählerdatenbank: Der Server ist voll: Er nimmt gerade keine weitere "
                           "Verbindung an. Bitte später noch einmal versuchen oder den Betreiber fragen.") },
        { "no right to the table", guest, QStringLiteral("gast"),
            QStringLiteral("Der Benutzer darf in dieser Datenbank keine Tabelle anlegen.") },
    };
    for (const RefusalCase& c : cases) {
        const std::optional<QString> failure = CounterAuthoritySettings::check(c.database, c.password);
        ASSERT_TRUE(failure.has_value()) << c.name;
        // Compared as a whole, so a French word appended to the right sentence would fail too.
        EXPECT_EQ(*failure, c.told) << c.name;
    }
}
