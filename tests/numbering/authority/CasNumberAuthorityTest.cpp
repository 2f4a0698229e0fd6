// The number authority over an in-memory counter store.
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <gtest/gtest.h>

namespace {

// Checks how CasNumberAuthority gets unique numbers out of a store whose saves fail when another
// writer came first. The tests plant records, switch on store faults or write between a load and
// its save, then compare both the answer and the record left behind. The fixture builds a new
// authority for each call, so what carries over between calls lives in m_store. A record holds the
// last number taken, and the next claim is one above it.
const QString invoice2025 = QStringLiteral("counter-invoice-2025");

class CasNumberAuthorityTest : public ::testing::Test
{
protected:
    std::shared_ptr<MemoryCounterStore> m_store = std::make_shared<MemoryCounterStore>();
    CasNumberAuthority authority(int retries = 3) { return CasNumberAuthority(m_store, retries); }
    // -999 stands for a missing record. No test stores that value, so an absent counter cannot
    // pass for one at 0.
    qint64 stored(const QString& name) { return m_store->record(name) ? m_store->record(name)->value : -999; }
    // Another machine writes just before each of the next n saves lands.
    void interfere(int n)
    {
        // Shared ownership, because the hook goes on using the count after this function has
        // returned.
        auto left = std::make_shared<int>(n);
        m_store->setBeforeSave([left](MemoryCounterStore& store) {
            // Writing here changes the record after the authority has loaded it, so the save in
            // progress conflicts. The count keeps falling below zero afterwards, and the hook then
            // does nothing until the next interfere installs a new one.
            if ((*left)-- > 0)
                store.put(invoice2025, store.record(invoice2025) ? store.record(invoice2025)->value + 1 : 1);
        });
    }
};

TEST_F(CasNumberAuthorityTest, RecordNamesFollowKeyAndPeriod)
{
    // The period is written as a plain number: a year, a day such as 20250301, or 0 for a counter
    // that runs on without periods. These names are the keys of stored records, so another format
    // would no longer find existing counters.
    EXPECT_EQ(CasNumberAuthority::recordName(QStringLiteral("invoice"), 2025), invoice2025);
    EXPECT_EQ(CasNumberAuthority::recordName(QStringLiteral("quote"), 0), QStringLiteral("counter-quote-0"));
    EXPECT_EQ(CasNumberAuthority::recordName(QStringLiteral("deliveryNote"), 20250301),
        QStringLiteral("counter-deliveryNote-20250301"));
}

TEST_F(CasNumberAuthorityTest, ClaimTakesTheHighestOfCounterFloorAndLegacyCounters)
{
    struct Case
    {
        const char* name;
        // Empty means that the record does not exist yet, which is not the same as a counter at 0:
        // only then are the legacy counters considered.
        std::optional<qint64> remote;
        qint64 floor;
        QList<std::pair<qint32, qint64>> legacy;
        qint64 expected;
    };
    // The result is the larger of counter and floor, plus one: 12 and 20 give 21, -5 and 0 give 1.
    // Legacy counters join in only while the own record is missing: 0, 40 and 12 give 41, but an
    // own counter at 3 gives 4 despite the 40.
    const QList<Case> cases {
        { "first claim with a local floor", std::nullopt, 7, {}, 8 },
        { "local floor above the counter", 12, 20, {}, 21 },
        { "counter above the local floor", 30, 20, {}, 31 },
        { "negative counter", -5, 0, {}, 1 },
        { "yearly counters continue in one running counter", std::nullopt, 0, { { 2024, 40 }, { 2025, 12 } }, 41 },
        { "own counter wins over legacy ones", 3, 0, { { 2024, 40 } }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store = std::make_shared<MemoryCounterStore>();
        // Cases with yearly counters claim in the running period 0, the others in 2025.
        const qint32 period = c.legacy.isEmpty() ? 2025 : 0;
        const QString name = CasNumberAuthority::recordName(QStringLiteral("invoice"), period);
        if (c.remote)
            m_store->put(name, *c.remote);
        QList<qint32> periods;
        for (const auto& [year, value] : c.legacy) {
            m_store->put(CasNumberAuthority::recordName(QStringLiteral("invoice"), year), value);
            periods.append(year);
        }
        const auto claimed = authority().claimNext(QStringLiteral("invoice"), period, c.floor, periods);
        ASSERT_TRUE(std::holds_alternative<qint64>(claimed));
        EXPECT_EQ(std::get<qint64>(claimed), c.expected);
        // The store keeps the number just claimed, not the next free one.
        EXPECT_EQ(stored(name), c.expected);
    }
}

TEST_F(CasNumberAuthorityTest, ConflictsAreRetriedUpToTheLimit)
{
    interfere(2);
    const auto third = authority(3).claimNext(QStringLiteral("invoice"), 2025, 0, {});
    ASSERT_TRUE(std::holds_alternative<qint64>(third));
    // Two other machines took 1 and 2 meanwhile.
    EXPECT_EQ(std::get<qint64>(third), 3);
    // Refused saves count as well: two conflicts and the one that landed.
    EXPECT_EQ(m_store->saves(), 3);

    // Three conflicts use up all three attempts, although a fourth would have landed.
    interfere(3);
    EXPECT_EQ(std::get<NumberAuthorityError>(authority(3).claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::couldNotClaim);
    // The limit counts attempts, not repeats after the first, so with a limit of 1 a single
    // conflict ends the claim.
    interfere(1);
    EXPECT_EQ(std::get<NumberAuthorityError>(authority(1).claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::couldNotClaim);
}

TEST_F(CasNumberAuthorityTest, FailuresMapToTheAuthorityErrors)
{
    EXPECT_EQ(std::get<NumberAuthorityError>(authority(0).claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::couldNotClaim);
    // With no attempts allowed, the claim fails before it even reads the store.
    EXPECT_EQ(m_store->loads(), 0);

    m_store->setStorageFull(true);
    EXPECT_EQ(std::get<NumberAuthorityError>(authority().claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::counterStoreFull);
    EXPECT_EQ(authority().raise(QStringLiteral("invoice"), 2025, 5, {}), NumberAuthorityError::counterStoreFull);

    // A failing load is never reported as a full storage.
    m_store->setOffline(true);
    // The storage is still marked full here, so this also shows that the failed load decides the
    // error.
    EXPECT_EQ(std::get<NumberAuthorityError>(authority().claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::couldNotClaim);
    m_store->setOffline(false);
    m_store->setStorageFull(false);

    m_store->setLosesAnswers(true);
    // Without an answer to its save the claim cannot tell whether the number was taken, so it must
    // report failure instead of a number.
    EXPECT_EQ(std::get<NumberAuthorityError>(authority().claimNext(QStringLiteral("invoice"), 2025, 0, {})),
        NumberAuthorityError::couldNotClaim);
}

TEST_F(CasNumberAuthorityTest, LegacyLoadFailureFailsTheClaim)
{
    class FailingLegacy : public MemoryCounterStore
    {
    public:
        LoadResult load(const QString& name) override
        {
            if (name.endsWith(QStringLiteral("-2024")))
                return CounterStoreError::unavailable;
            return MemoryCounterStore::load(name);
        }
    };
    auto store = std::make_shared<FailingLegacy>();
    CasNumberAuthority failing(store, 3);
    // The floor alone would give 6, but the unreadable 2024 counter might be higher, so the claim
    // must not guess.
    EXPECT_EQ(std::get<NumberAuthorityError>(failing.claimNext(QStringLiteral("invoice"), 0, 5, { 2024, 2025 })),
        NumberAuthorityError::couldNotClaim);
    // A record written now would do lasting damage: once the own counter exists, legacy counters
    // are ignored, and the 2024 value would never be taken over.
    EXPECT_FALSE(store->record(QStringLiteral("counter-invoice-0")).has_value());
}

TEST_F(CasNumberAuthorityTest, RaiseNeverLowersAndResetSetsExactly)
{
    m_store->put(invoice2025, 50);
    const int savesBefore = m_store->saves();
    // Raising to 30 below a counter at 50 succeeds without a save, as the counter already covers
    // it.
    EXPECT_EQ(authority().raise(QStringLiteral("invoice"), 2025, 30, {}), std::nullopt);
    EXPECT_EQ(stored(invoice2025), 50);
    EXPECT_EQ(m_store->saves(), savesBefore);
    EXPECT_EQ(authority().raise(QStringLiteral("invoice"), 2025, 60, {}), std::nullopt);
    EXPECT_EQ(stored(invoice2025), 60);

    EXPECT_EQ(authority().raise(QStringLiteral("quote"), 2025, 30, {}), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("counter-quote-2025")), 30);
    // A missing counter already counts as 0, so raising it to 0 creates no record.
    EXPECT_EQ(authority().raise(QStringLiteral("order"), 2025, 0, {}), std::nullopt);
    EXPECT_FALSE(m_store->record(QStringLiteral("counter-order-2025")).has_value());
    m_store->put(QStringLiteral("counter-note-2024"), 9);
    // A missing running counter takes in the legacy ones here too: the larger of 2 and 9 is
    // stored, and the absent 2025 record adds nothing.
    EXPECT_EQ(authority().raise(QStringLiteral("note"), 0, 2, { 2024, 2025 }), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("counter-note-0")), 9);

    // Reset may lower a counter, here from 60 to 0, where raise would have left it alone.
    EXPECT_EQ(authority().reset(QStringLiteral("invoice"), 2025, 0), std::nullopt);
    EXPECT_EQ(stored(invoice2025), 0);
    // Resetting a missing counter to 0 likewise leaves no record behind.
    EXPECT_EQ(authority().reset(QStringLiteral("fresh"), 2025, 0), std::nullopt);
    EXPECT_FALSE(m_store->record(QStringLiteral("counter-fresh-2025")).has_value());
}

TEST_F(CasNumberAuthorityTest, CallbacksAnswerBeforeTheCallReturns)
{
    const std::shared_ptr<NumberAuthority> shared = std::make_shared<CasNumberAuthority>(m_store, 3);
    NumberAuthority& asInterface = *shared;
    std::optional<std::variant<qint64, NumberAuthorityError>> claimed;
    // Nothing turns an event loop in this test, so the callback must run inside the call. The
    // floor of 4 makes the claim 5.
    asInterface.claimNext(QStringLiteral("invoice"), 2025, 4, {}, [&](auto result) { claimed = result; });
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(std::get<qint64>(*claimed), 5);
    bool raised = false;
    asInterface.raise(QStringLiteral("invoice"), 2025, 9, {}, [&](auto error) { raised = !error; });
    EXPECT_TRUE(raised);
    EXPECT_EQ(stored(invoice2025), 9);
}

}
