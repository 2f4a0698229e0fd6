// The authority the application works with: none while detached, the attached database's after a
// checked attach, and one that refuses everything while attached but unusable.
#include "MapSecretStore.h"
#include "PostgresTestServer.h"

#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/PostgresCounterStore.h"

#include "store/UserDefaults.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Drives AttachedNumberAuthority against a live PostgreSQL server through attaching, claiming,
// checking and detaching, then through refused logins, a lost password and the shared instance.
// The authority keeps its state in the fixture's settings, which sit on a defaults file in a
// temporary folder and on a secret store the tests can look into, so each step is checked from
// both sides. Attach, detach and checks answer by callback on the event loop, and the two helpers
// turn that loop until the answer is there. A null authority means detached; an attached but
// unusable one is present and answers with errors.
class AttachedNumberAuthorityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so none of them may depend on m_server; the
        // tests pass its database and password with each call instead.
        TALLWICK_REQUIRE_POSTGRES(m_server);
    }
    // Waits for the answer of an operation that completes on the event loop.
    template<typename Operation>
    std::optional<QString> await(Operation operation)
    {
        // The outer optional stays empty until the callback has run, the inner one is empty when
        // the operation succeeded. A single optional could not tell success from silence.
        std::optional<std::optional<QString>> answer;
        operation([&](std::optional<QString> failure) { answer = failure; });
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which only a void
        // function allows.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }, 20000));
        // After a timeout this text stands in as a failure, so a caller that expects nullopt does
        // not take silence for success.
        return answer.value_or(QStringLiteral("keine Antwort"));
    }
    // Waits for the claim's answer, which an attached database gives on the event loop.
    static std::optional<NumberAuthorityError> claimFailure(NumberAuthority& authority)
    {
        std::optional<std::variant<qint64, NumberAuthorityError>> answer;
        authority.claimNext(QStringLiteral("attachedTest"), 2025, 0, {}, [&](auto given) { answer = given; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }, 20000));
        // Silence is reported as couldNotClaim. Where a caller expects just that error, the
        // expectation above has still failed the test.
        if (!answer)
            return NumberAuthorityError::couldNotClaim;
        if (const auto* error = std::get_if<NumberAuthorityError>(&*answer))
            return *error;
        // A number was handed out; its value is dropped, as callers only ask whether the claim was
        // granted.
        return std::nullopt;
    }

    PostgresTestServer* m_server = nullptr;
    QTemporaryDir m_folder;
    // Members are initialised in this order and destroyed in reverse: the folder has to exist
    // before the defaults file is placed in it, the settings need both stores, and the authority
    // needs the settings.
    UserDefaults m_defaults { m_folder.filePath(QStringLiteral("defaults.plist")) };
    MapSecretStore m_secrets;
    CounterAuthoritySettings m_settings { m_defaults, m_secrets };
    // The function supplies this machine's token for recurrence claims. With 7, a confirmed
    // occurrence is stored as -7, which the shared-instance test looks for on the server.
    AttachedNumberAuthority m_attached { m_settings, [] { return qint64(7); } };
};

TEST_F(AttachedNumberAuthorityTest, AttachingChecksTheConnectionAndDetachingReturnsToLocalNumbering)
{
    EXPECT_FALSE(m_attached.numberAuthority());
    EXPECT_FALSE(m_attached.recurrenceClaims());

    int changed = 0;
    QObject::connect(&m_attached, &AttachedNumberAuthority::changed, [&] { ++changed; });
    ASSERT_EQ(await([&](auto done) { m_attached.attach(m_server->database(), m_server->password(), done); }),
        std::nullopt);
    EXPECT_TRUE(m_settings.isAttached());
    // A lower bound only: attaching may signal more than once.
    EXPECT_GE(changed, 1);
    ASSERT_TRUE(m_attached.numberAuthority());
    // The server is asked off this thread: the call returns before its answer.
    bool answered = false;
    m_attached.numberAuthority()->claimNext(
        QStringLiteral("attachedTest"), 2025, 0, {}, [&](auto) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return answered; }, 20000));
    EXPECT_EQ(claimFailure(*m_attached.numberAuthority()), std::nullopt);
    ASSERT_TRUE(m_attached.recurrenceClaims());
    // A fresh id, so no record left on the server by another run can already hold this occurrence.
    const QUuid templateId = QUuid::createUuid();
    // Unlike claimNext, this returns its answer directly, so the calling thread waits for the
    // server here.
    const auto claimed = m_attached.recurrenceClaims()->claim(templateId, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(std::holds_alternative<bool>(claimed));
    // The bool is easily read the wrong way round: false means go ahead, true means that another
    // machine has the occurrence and this one must skip it.
    EXPECT_FALSE(std::get<bool>(claimed)) << "this machine holds the occurrence";
    EXPECT_EQ(await([&](auto done) { m_attached.checkConnection(done); }), std::nullopt);

    EXPECT_EQ(await([&](auto done) { m_attached.detach(done); }), std::nullopt);
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_FALSE(m_attached.numberAuthority());
    EXPECT_FALSE(m_attached.recurrenceClaims());
    // Detaching has to remove the stored password too, not just the attached state.
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
}

TEST_F(AttachedNumberAuthorityTest, RefusedConnectionKeepsNothingAndSaysWhy)
{
    struct Case
    {
        const char* what;
        // A function instead of a value, because each case alters a copy of the server's working
        // settings.
        std::function<CounterDatabase(CounterDatabase)> database;
        QString password;
        QString meaning;
    };
    // Each case spoils one part of a working login, so its message can be tied to that part: the
    // password, the port or the database name.
    const QList<Case> cases = {
        { "wrong password", [](CounterDatabase db) { return db; }, QStringLiteral("falsch"),
            QStringLiteral("Benutzer oder Passwort sind falsch.") },
        { "nobody listens", [](CounterDatabase db) { db.port = 1; return db; }, m_server->password(),
            QStringLiteral("Der Server nimmt keine Verbindungen an.") },
        { "no such database", [](CounterDatabase db) { db.database = QStringLiteral("gibtesnicht"); return db; },
            m_server->password(), QStringLiteral("Diese Datenbank gibt es auf dem Server nicht.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> failure = await(
            [&](auto done) { m_attached.attach(c.database(m_server->database()), c.password, done); });
        ASSERT_TRUE(failure.has_value());
        // Only the beginning is compared, which leaves room for further detail after the meaning.
        EXPECT_TRUE(failure->startsWith(QStringLiteral("Keine Verbindung zur Zählerdatenbank: ") + c.meaning))
            << failure->toStdString();
        // The second and third case send the real password, so this guards against connection
        // details being copied into the message.
        EXPECT_FALSE(failure->contains(m_server->password()));
        // The settings and the password must not be kept before the connection has been proved;
        // otherwise a refused attach would leave a database attached that cannot be used.
        EXPECT_FALSE(m_settings.isAttached());
        EXPECT_FALSE(m_attached.numberAuthority());
        EXPECT_TRUE(m_secrets.secrets.isEmpty());
    }
}

TEST_F(AttachedNumberAuthorityTest, AttachedDatabaseWithoutItsPasswordRefusesInsteadOfNumberingSilently)
{
    ASSERT_EQ(await([&](auto done) { m_attached.attach(m_server->database(), m_server->password(), done); }),
        std::nullopt);
    // Only the password goes. The settings still say attached, and that contradiction is what the
    // new instance starts from.
    m_secrets.secrets.clear();

    // A later start: the authority exists before the keyring has answered, and keeps refusing after.
    AttachedNumberAuthority restarted(m_settings, [] { return qint64(7); });
    // Null would read as detached and lead back to local numbering, which knows nothing of the
    // numbers other machines took from the database.
    ASSERT_TRUE(restarted.numberAuthority());
    EXPECT_EQ(claimFailure(*restarted.numberAuthority()), NumberAuthorityError::couldNotClaim);
    bool reloaded = false;
    restarted.reload([&] { reloaded = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reloaded; }));
    ASSERT_TRUE(restarted.numberAuthority());
    EXPECT_EQ(claimFailure(*restarted.numberAuthority()), NumberAuthorityError::couldNotClaim);
    std::optional<NumberAuthorityError> raised;
    restarted.numberAuthority()->raise(QStringLiteral("attachedTest"), 2025, 3, {}, [&](auto error) { raised = error; });
    // Read without turning the event loop, so the refusal has to arrive before raise returns.
    EXPECT_EQ(raised, NumberAuthorityError::couldNotClaim) << "nothing may count as confirmed";
    ASSERT_TRUE(restarted.recurrenceClaims());
    // Only an error will do: false would let this machine generate the occurrence, true would pass
    // it off as another machine's.
    EXPECT_TRUE(std::holds_alternative<NumberAuthorityError>(
        restarted.recurrenceClaims()->claim(QUuid::createUuid(), QDateTime::currentDateTimeUtc())));
    EXPECT_FALSE(restarted.failure().isEmpty());
    EXPECT_NE(await([&](auto done) { restarted.checkConnection(done); }), std::nullopt);
}

TEST_F(AttachedNumberAuthorityTest, SharedInstanceIsWhatIssuingAndTheSchedulerTake)
{
    EXPECT_FALSE(AttachedNumberAuthority::currentNumberAuthority());
    {
        // Lives in an inner block so that it is destroyed while still shared, which the last
        // expectation depends on.
        AttachedNumberAuthority installed(m_settings, [] { return qint64(7); });
        AttachedNumberAuthority::setShared(&installed);
        ASSERT_EQ(await([&](auto done) { installed.attach(m_server->database(), m_server->password(), done); }),
            std::nullopt);
        EXPECT_EQ(AttachedNumberAuthority::currentNumberAuthority(), installed.numberAuthority());
        EXPECT_EQ(AttachedNumberAuthority::currentRecurrenceClaims(), installed.recurrenceClaims());

        // A run's claims are asked off this thread; its confirmation is sent on later.
        const QUuid templateId = QUuid::createUuid();
        // Taken once and reused: the record name contains the UTC day, so asking the clock again
        // around midnight could name another record.
        const QDateTime day = QDateTime::currentDateTimeUtc();
        std::shared_ptr<RecurrenceClaiming> prepared;
        AttachedNumberAuthority::prepareRecurrenceClaims({}, { { templateId, day } },
            [&](std::shared_ptr<RecurrenceClaiming> answers) { prepared = std::move(answers); });
        EXPECT_FALSE(prepared) << "answered only once the server did";
        ASSERT_TRUE(TestSupport::waitUntil([&] { return prepared != nullptr; }, 20000));
        // The same template and day as prepared above; false says that this machine holds the
        // occurrence.
        EXPECT_EQ(prepared->claim(templateId, day), (std::variant<bool, NumberAuthorityError>(false)));
        // Success here does not yet mean that the server has the confirmation, hence the polling
        // below.
        EXPECT_EQ(prepared->confirm(templateId, day), std::nullopt);
        // Once confirmed, the occurrence is no other machine's to take, however late it comes.
        PostgresCounterStore direct(m_server->database(), m_server->password());
        const QString record = CasRecurrenceClaimer::recordName(templateId, day);
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                const CounterStore::LoadResult loaded = direct.load(record);
                // The type is checked first, since std::get throws if the load gave an error. An
                // unconfirmed hold reads 7 and keeps the wait going; the confirmation turns it
                // into -7.
                return std::holds_alternative<LoadedCounter>(loaded) && std::get<LoadedCounter>(loaded).value == -7;
            },
            20000))
            << "the confirmation reached the server";
        EXPECT_EQ(await([&](auto done) { installed.detach(done); }), std::nullopt);
        // The instance is still shared at this point, but being detached it has no claims to
        // offer.
        EXPECT_FALSE(AttachedNumberAuthority::currentRecurrenceClaims());
    }
    EXPECT_FALSE(AttachedNumberAuthority::shared()) << "a destroyed instance is no longer shared";
}

} // namespace
