// One contract for every counter store, run against the in-memory store and against a real
// PostgreSQL server.
#include "PostgresTestServer.h"

#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/authority/PostgresCounterStore.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a store under test offers the contract: this machine's store, a second machine on the same
// records, one whose server cannot be reached, and ways to make the server refuse writes.
class StoreHarness
{
public:
    // The fixture deletes its harness through this base class, so the destructor must be virtual
    // for PostgresHarness to remove its triggers.
    virtual ~StoreHarness() = default;
    virtual std::shared_ptr<CounterStore> store() = 0;
    virtual std::shared_ptr<CounterStore> otherMachine() = 0;
    virtual std::shared_ptr<CounterStore> unreachable() = 0;
    virtual void setStorageFull(bool full) = 0;
    // The write reaches the server but its success is never confirmed.
    virtual void setWritesUnconfirmed(bool unconfirmed) = 0;
};

// The records live inside the store object, so the second machine has to be the same object. A
// separate MemoryCounterStore would share nothing with the first.
class MemoryHarness : public StoreHarness
{
public:
    std::shared_ptr<CounterStore> store() override { return m_store; }
    std::shared_ptr<CounterStore> otherMachine() override { return m_store; }
    std::shared_ptr<CounterStore> unreachable() override
    {
        // A store of its own, so that taking it offline leaves m_store reachable for the rest of
        // the test.
        auto offline = std::make_shared<MemoryCounterStore>();
        offline->setOffline(true);
        return offline;
    }
    void setStorageFull(bool full) override { m_store->setStorageFull(full); }
    void setWritesUnconfirmed(bool unconfirmed) override { m_store->setLosesAnswers(unconfirmed); }

private:
    std::shared_ptr<MemoryCounterStore> m_store = std::make_shared<MemoryCounterStore>();
};

// Each call for a store makes a new PostgresCounterStore, so two machines meet only in the table.
// Refusals are produced by triggers on that table and therefore hit every store that writes to it.
class PostgresHarness : public StoreHarness
{
public:
    explicit PostgresHarness(PostgresTestServer& server)
        : m_server(server)
    {
    }
    // The triggers live in the server and outlast this object. A test that stops before switching
    // them off would otherwise make the writes of later tests fail.
    ~PostgresHarness() override
    {
        m_server.execute(QStringLiteral("DROP TRIGGER IF EXISTS counter_full ON document_number_counter"));
        m_server.execute(QStringLiteral("DROP TRIGGER IF EXISTS counter_unconfirmed ON document_number_counter"));
    }
    std::shared_ptr<CounterStore> store() override { return make(m_server.database()); }
    std::shared_ptr<CounterStore> otherMachine() override { return make(m_server.database()); }
    std::shared_ptr<CounterStore> unreachable() override
    {
        // Built without make, which would open the store and report the expected failure as a
        // failed test. The contract test meets the refusal in load and save instead.
        CounterDatabase closed = m_server.database();
        closed.port = 1;
        return std::make_shared<PostgresCounterStore>(closed, m_server.password());
    }
    void setStorageFull(bool full) override
    {
        // The server's own "disk full" answer, raised for every written row.
        toggle(full, QStringLiteral("counter_full"), QStringLiteral("BEFORE"), QStringLiteral("disk_full"));
    }
    void setWritesUnconfirmed(bool unconfirmed) override
    {
        // The row is written, then the statement fails: the transaction is rolled back and the
        // client never hears of a success.
        toggle(unconfirmed, QStringLiteral("counter_unconfirmed"), QStringLiteral("AFTER"),
            QStringLiteral("connection_failure"));
    }

private:
    // A failed open is recorded but the store is still returned, so the test goes on and shows
    // what else fails.
    std::shared_ptr<CounterStore> make(const CounterDatabase& database)
    {
        auto store = std::make_shared<PostgresCounterStore>(database, m_server.password());
        const auto failure = store->open();
        EXPECT_FALSE(failure.has_value()) << failure.value_or(QString()).toStdString();
        return store;
    }
    // Switches a trigger that refuses writes on or off. The name serves both trigger and function,
    // when decides whether the row is written before the refusal, and code is the PostgreSQL
    // condition name the client receives.
    void toggle(bool on, const QString& name, const QString& when, const QString& code)
    {
        // Dropped in either case: this is all that switching off needs, and switching on again
        // would otherwise collide with the existing trigger. A failed ASSERT leaves this helper,
        // not the calling test.
        ASSERT_TRUE(m_server.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON document_number_counter").arg(name)));
        if (!on)
            return;
        // The function is not dropped with the trigger, so one from an earlier run may still exist
        // and is replaced.
        ASSERT_TRUE(m_server.execute(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                                    "RAISE EXCEPTION 'refused' USING ERRCODE = '%2'; END $$ LANGUAGE plpgsql")
                                         .arg(name, code)));
        // For the full storage this reads CREATE TRIGGER counter_full BEFORE INSERT OR UPDATE. As
        // a row trigger it fires per affected row, so an UPDATE that matches no row is not refused
        // by it.
        ASSERT_TRUE(m_server.execute(QStringLiteral("CREATE TRIGGER %1 %2 INSERT OR UPDATE ON document_number_counter "
                                                    "FOR EACH ROW EXECUTE FUNCTION %1()")
                                         .arg(name, when)));
    }
    PostgresTestServer& m_server;
};

using HarnessFactory = std::function<std::unique_ptr<StoreHarness>()>;

class CounterStoreContract : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        // The parameter picks the harness: "Memory" needs no server, and any other value leads to
        // PostgreSQL.
        if (GetParam() == "Memory") {
            m_harness = std::make_unique<MemoryHarness>();
        } else {
            PostgresTestServer* server = nullptr;
            TALLWICK_REQUIRE_POSTGRES(server);
            m_harness = std::make_unique<PostgresHarness>(*server);
        }
        m_store = m_harness->store();
        // Every test has records of its own, so runs never see each other's.
        m_name = QStringLiteral("counter-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    // Unwraps a load that is expected to succeed. An error is recorded as a test failure and a
    // default record returned, because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    LoadedCounter load(CounterStore& store)
    {
        const auto loaded = store.load(m_name);
        if (const auto* error = std::get_if<CounterStoreError>(&loaded)) {
            ADD_FAILURE() << "load failed with " << int(*error);
            return {};
        }
        return std::get<LoadedCounter>(loaded);
    }

    // Declared before m_store and so destroyed after it: the fixture lets go of its store before
    // the harness cleans up.
    std::unique_ptr<StoreHarness> m_harness;
    std::shared_ptr<CounterStore> m_store;
    QString m_name;
};

TEST_P(CounterStoreContract, MissingRecordLoadsZeroAndTheFirstSaveCreatesIt)
{
    // The absent version is what marks the record as not yet existing; a save with it is a create,
    // not an update.
    const LoadedCounter missing = load(*m_store);
    EXPECT_EQ(missing.value, 0);
    EXPECT_FALSE(missing.version.has_value());
    EXPECT_EQ(missing.key, m_name);

    EXPECT_EQ(m_store->save(missing, 8), std::nullopt);
    // Read through the other machine, so the value must have reached the shared records and not
    // just m_store.
    const LoadedCounter created = load(*m_harness->otherMachine());
    EXPECT_EQ(created.value, 8);
    EXPECT_TRUE(created.version.has_value());

    // The store does not compare values: a save may lower a counter.
    EXPECT_EQ(m_store->save(created, 3), std::nullopt);
    EXPECT_EQ(load(*m_store).value, 3);
}

TEST_P(CounterStoreContract, OfTwoMachinesCreatingTheSameRecordOnlyOneWins)
{
    auto other = m_harness->otherMachine();
    // Both load before either saves, so both hold a record without a version and both attempt a
    // create. The 5 lands first, the 6 is refused, and 5 remains.
    const LoadedCounter mine = load(*m_store);
    const LoadedCounter theirs = load(*other);
    EXPECT_EQ(other->save(theirs, 5), std::nullopt);
    EXPECT_EQ(m_store->save(mine, 6), CounterStoreError::conflict);
    EXPECT_EQ(load(*m_store).value, 5);
}

TEST_P(CounterStoreContract, SaveLandsOnlyIfTheRecordIsUnchanged)
{
    EXPECT_EQ(m_store->save(load(*m_store), 10), std::nullopt);
    auto other = m_harness->otherMachine();
    // Loaded at 10 and kept while the other machine writes 11. Saving 12 on top of it must fail,
    // whereas the same 12 lands after a fresh load.
    const LoadedCounter stale = load(*m_store);
    EXPECT_EQ(other->save(load(*other), 11), std::nullopt);

    EXPECT_EQ(m_store->save(stale, 12), CounterStoreError::conflict);
    const LoadedCounter fresh = load(*m_store);
    EXPECT_EQ(fresh.value, 11);
    // The version must change with the write, or the stale copy could not be told from the fresh
    // one.
    EXPECT_NE(fresh.version, stale.version);
    EXPECT_EQ(m_store->save(fresh, 12), std::nullopt);
    EXPECT_EQ(load(*other).value, 12);
}

TEST_P(CounterStoreContract, FullStorageIsReportedAndChangesNothing)
{
    EXPECT_EQ(m_store->save(load(*m_store), 4), std::nullopt);
    m_harness->setStorageFull(true);
    EXPECT_EQ(m_store->save(load(*m_store), 5), CounterStoreError::quotaExceeded);
    // Written by hand in the form a load gives for an absent record. Together with the save above,
    // this covers both an update and a create against a full storage.
    const LoadedCounter missing { 0, std::nullopt, m_name + QStringLiteral("-new"), std::nullopt };
    EXPECT_EQ(m_store->save(missing, 1), CounterStoreError::quotaExceeded);
    m_harness->setStorageFull(false);
    EXPECT_EQ(load(*m_store).value, 4);
}

TEST_P(CounterStoreContract, ConflictWinsOverFullStorage)
{
    // A stale update and a create of an existing record both meet a full storage.
    const LoadedCounter missing = load(*m_store);
    // missing is used twice: here it creates the record, and further down the same copy without a
    // version has become a create of something that exists.
    EXPECT_EQ(m_store->save(missing, 1), std::nullopt);
    const LoadedCounter stale = load(*m_store);
    auto other = m_harness->otherMachine();
    EXPECT_EQ(other->save(load(*other), 2), std::nullopt);

    m_harness->setStorageFull(true);
    // stale was loaded at 1 while 2 is stored. Answering quotaExceeded would hide from the caller
    // that its copy is out of date.
    EXPECT_EQ(m_store->save(stale, 3), CounterStoreError::conflict);
    EXPECT_EQ(m_store->save(missing, 3), CounterStoreError::conflict);
    m_harness->setStorageFull(false);
    EXPECT_EQ(load(*m_store).value, 2);
}

TEST_P(CounterStoreContract, UnreachableServerIsUnavailable)
{
    auto unreachable = m_harness->unreachable();
    const auto loaded = unreachable->load(m_name);
    ASSERT_TRUE(std::holds_alternative<CounterStoreError>(loaded));
    EXPECT_EQ(std::get<CounterStoreError>(loaded), CounterStoreError::unavailable);
    EXPECT_EQ(unreachable->save(LoadedCounter { 0, std::nullopt, m_name, std::nullopt }, 1),
        CounterStoreError::unavailable);
    // Seen from the reachable store the record is still absent, so the failed save left nothing
    // behind.
    EXPECT_EQ(load(*m_store).value, 0);
}

TEST_P(CounterStoreContract, UnconfirmedWriteIsNeverSuccess)
{
    EXPECT_EQ(m_store->save(load(*m_store), 1), std::nullopt);
    m_harness->setWritesUnconfirmed(true);
    // The error says nothing about what is stored: the record may hold 1 or 2 afterwards. The last
    // save therefore counts on from the loaded value instead of expecting a fixed number.
    EXPECT_EQ(m_store->save(load(*m_store), 2), CounterStoreError::unavailable);
    EXPECT_EQ(m_store->save(LoadedCounter { 0, std::nullopt, m_name + QStringLiteral("-new"), std::nullopt }, 1),
        CounterStoreError::unavailable);
    m_harness->setWritesUnconfirmed(false);
    // After an unconfirmed write the caller loads again and continues from what is really stored.
    const LoadedCounter after = load(*m_store);
    EXPECT_EQ(m_store->save(after, after.value + 1), std::nullopt);
}

TEST_P(CounterStoreContract, RecordAgeGrowsFromTheLastWrite)
{
    // A record that was never written has no age, which is different from an age of zero.
    EXPECT_FALSE(load(*m_store).ageSeconds.has_value());
    EXPECT_EQ(m_store->save(load(*m_store), 1), std::nullopt);
    const LoadedCounter written = load(*m_store);
    ASSERT_TRUE(written.ageSeconds.has_value());
    EXPECT_GE(*written.ageSeconds, 0.0);
    // A generous bound: it catches an age counted from the wrong moment or in the wrong unit
    // without failing on a slow machine.
    EXPECT_LT(*written.ageSeconds, 60.0);
}

// The second argument appends the parameter to each test name, so a failure shows which store
// broke the contract.
INSTANTIATE_TEST_SUITE_P(Stores, CounterStoreContract, ::testing::Values("Memory", "Postgres"),
    [](const auto& info) { return info.param; });

}
