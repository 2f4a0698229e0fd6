// The authority whose claims wait on the counter store's thread: the calling thread keeps turning,
// answers come back to it, a given-up claim answers at once and its late answer is dropped, and
// a database connection serves claims made there and recurrence claims made on the window's thread.
#include "PostgresTestServer.h"

#include "TestSupport.h"
#include "numbering/authority/BackgroundNumberAuthority.h"
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/ConfinedCounterStore.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/authority/PostgresCounterStore.h"

#include <QThread>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using ClaimAnswer = std::variant<qint64, NumberAuthorityError>;

// A server that holds every save until the test lets it go.
class Gate
{
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool someoneWaits()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_waiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};

// Lets the server go before an authority declared earlier waits for it on destruction.
struct GateOpener
{
    Gate& gate;
    ~GateOpener() { gate.open(); }
};

class BackgroundNumberAuthorityTest : public ::testing::Test
{
protected:
    BackgroundNumberAuthorityTest()
    {
        m_memory->setBeforeSave([this](MemoryCounterStore&) {
            m_saveThread = QThread::currentThread();
            m_gate.wait();
        });
    }
    ~BackgroundNumberAuthorityTest() override { m_gate.open(); }

    // Records every answer with the thread it arrived on.
    struct Answers
    {
        QList<ClaimAnswer> values;
        QList<QThread*> threads;
    };
    void claim(BackgroundNumberAuthority& authority, std::shared_ptr<Answers> into)
    {
        authority.claimNext(QStringLiteral("invoice"), 2025, 0, {}, [into](ClaimAnswer answer) {
            into->values.append(answer);
            into->threads.append(QThread::currentThread());
        });
    }

    Gate m_gate;
    std::atomic<QThread*> m_saveThread { nullptr };
    std::shared_ptr<MemoryCounterStore> m_memory = std::make_shared<MemoryCounterStore>();
    std::shared_ptr<ConfinedCounterStore> m_store = std::make_shared<ConfinedCounterStore>(m_memory);
};

TEST_F(BackgroundNumberAuthorityTest, AClaimWaitsOnTheStoreThreadWhileTheCallingThreadKeepsTurning)
{
    BackgroundNumberAuthority authority(m_store, 3);
    const GateOpener opener { m_gate };
    auto answers = std::make_shared<Answers>();
    claim(authority, answers);
    ASSERT_TRUE(m_gate.someoneWaits());
    EXPECT_TRUE(answers->values.isEmpty()) << "the call returned before the server answered";
    EXPECT_EQ(authority.pendingCount(), 1);

    // The event loop of the caller runs its timers while the server holds the save.
    bool ticked = false;
    QTimer::singleShot(20, [&] { ticked = true; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ticked; }, 2000));
    EXPECT_TRUE(answers->values.isEmpty());

    m_gate.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers->values.isEmpty(); }, 5000));
    EXPECT_EQ(answers->values, QList<ClaimAnswer> { qint64(1) });
    EXPECT_EQ(answers->threads.value(0), QThread::currentThread()) << "the answer comes back to the caller's thread";
    EXPECT_NE(m_saveThread.load(), QThread::currentThread()) << "the store was written on its own thread";
    EXPECT_EQ(authority.pendingCount(), 0);
}

TEST_F(BackgroundNumberAuthorityTest, GivingUpAnswersAtOnceAndTheServersLateAnswerIsDropped)
{
    BackgroundNumberAuthority authority(m_store, 3);
    const GateOpener opener { m_gate };
    auto first = std::make_shared<Answers>();
    auto second = std::make_shared<Answers>();
    claim(authority, first);
    ASSERT_TRUE(m_gate.someoneWaits());
    claim(authority, second);

    authority.cancelPending();
    EXPECT_EQ(first->values, QList<ClaimAnswer> { NumberAuthorityError::couldNotClaim });
    EXPECT_EQ(second->values, QList<ClaimAnswer> { NumberAuthorityError::couldNotClaim });
    EXPECT_EQ(authority.pendingCount(), 0);

    m_gate.open();
    auto third = std::make_shared<Answers>();
    claim(authority, third);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !third->values.isEmpty(); }, 5000));
    // The claim the server was working on took 1 and stays a gap; the second was never sent.
    EXPECT_EQ(third->values, QList<ClaimAnswer> { qint64(2) });
    TestSupport::deliverQueued();
    EXPECT_EQ(first->values.size(), 1) << "no second answer after giving up";
    EXPECT_EQ(second->values.size(), 1);
}

TEST_F(BackgroundNumberAuthorityTest, RaisesAndResetsAnswerInTheOrderTheyWereAsked)
{
    m_gate.open();
    BackgroundNumberAuthority authority(m_store, 3);
    QStringList order;
    authority.raise(QStringLiteral("invoice"), 2025, 7, {},
        [&](auto error) { order.append(error ? QStringLiteral("raise failed") : QStringLiteral("raised")); });
    auto answers = std::make_shared<Answers>();
    claim(authority, answers);
    authority.reset(QStringLiteral("invoice"), 2025, 3,
        [&](auto error) { order.append(error ? QStringLiteral("reset failed") : QStringLiteral("reset")); });
    claim(authority, answers);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers->values.size() == 2 && order.size() == 2; }, 5000));
    EXPECT_EQ(order, (QStringList { QStringLiteral("raised"), QStringLiteral("reset") }));
    EXPECT_EQ(answers->values, (QList<ClaimAnswer> { qint64(8), qint64(4) }));
}

TEST(ConfinedCounterStoreTest, AServerConnectionServesClaimsOnItsThreadAndRecurrenceClaimsFromTheWindow)
{
    PostgresTestServer* server = nullptr;
    TALLWICK_REQUIRE_POSTGRES(server);
    auto postgres = std::make_shared<PostgresCounterStore>(server->database(), server->password());
    auto store = std::make_shared<ConfinedCounterStore>(postgres);
    postgres.reset();
    const QString key = QStringLiteral("confined-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    BackgroundNumberAuthority authority(store, 3);
    CasRecurrenceClaimer claims(store, 41, 3);

    QList<ClaimAnswer> answers;
    authority.claimNext(key, 2025, 0, {}, [&](ClaimAnswer answer) { answers.append(answer); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 1; }, 20000));
    // Asked on this thread while the connection was opened on the store's: the same connection answers.
    const auto held = claims.claim(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(std::holds_alternative<bool>(held)) << "the recurrence claim failed";
    EXPECT_FALSE(std::get<bool>(held)) << "this machine holds the occurrence now";
    authority.claimNext(key, 2025, 0, {}, [&](ClaimAnswer answer) { answers.append(answer); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 2; }, 20000));
    EXPECT_EQ(answers, (QList<ClaimAnswer> { qint64(1), qint64(2) }));
}

} // namespace
