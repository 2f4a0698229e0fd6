// Issuing with the compare-and-set authority over a shared counter store: numbers while the store
// answers, the flagged local fallback while it does not, and the reconciliation afterwards.
#include "IssuingTestSupport.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/issuing/NumberingReconciler.h"

#include "model/Entities.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"

using Kind = DocumentIssuing::IssueOutcome::Kind;
using NumberingTestSupport::localNoon;

namespace {

// A shared store of which some records cannot be reached, as when the server refuses them.
class PartlyReachableStore : public CounterStore
{
public:
    // Shares the records with the test, so a counter written through this store can be read back
    // from the memory store directly.
    explicit PartlyReachableStore(std::shared_ptr<MemoryCounterStore> records)
        : m_records(std::move(records))
    { }

    // Holds record names such as "counter-invoice-2025", not sequence keys. A test may change the
    // list between two runs to lose or regain a single counter.
    QStringList unreachable;

    LoadResult load(const QString& recordName) override
    {
        if (unreachable.contains(recordName))
            return CounterStoreError::unavailable;
        return m_records->load(recordName);
    }
    std::optional<CounterStoreError> save(const LoadedCounter& loaded, qint64 value) override
    {
        // Saving is checked on its own, so a counter that was loaded while reachable is still
        // refused once its name is on the list.
        if (unreachable.contains(loaded.key))
            return CounterStoreError::unavailable;
        return m_records->save(loaded, value);
    }

private:
    std::shared_ptr<MemoryCounterStore> m_records;
};

} // namespace

// Gives the tests a shared counter store in memory next to the local database. The store plays the
// part of the server: setOffline cuts it off as a whole, while remote() still reads its records,
// so a test can see what the server holds during an outage. Tests that need a single counter to
// fail put a PartlyReachableStore around the same records.
class SharedCountersTest : public IssuingTest
{
protected:
    // Has to stay above the authority, because members are initialised in the order of their
    // declaration and the authority is built from this store.
    std::shared_ptr<MemoryCounterStore> m_remote = std::make_shared<MemoryCounterStore>();
    std::shared_ptr<CasNumberAuthority> m_authority = std::make_shared<CasNumberAuthority>(m_remote, 5);

    // Gives -1 for a record that does not exist, which keeps a counter never written apart from
    // one that stands at 0.
    qint64 remote(const QString& name) { return m_remote->record(name) ? m_remote->record(name)->value : -1; }
    // Expects the run to report its end even while the store is offline, since a failed
    // confirmation is no reason to leave the caller waiting.
    void reconcile()
    {
        bool finished = false;
        NumberingReconciler(view(), m_authority, [this] { return m_today; }, m_archive.archiving()).run([&] {
            finished = true;
        });
        EXPECT_TRUE(finished);
    }
    // Reads the database and not the object, so a flag changed only in memory does not count.
    bool flaggedInStore(const Invoice* invoice)
    {
        return storedValue("Invoice", invoice->id(), "numberNeedsConfirmation").toBool();
    }
};

TEST_F(SharedCountersTest, OfflineIssuingFallsBackFlaggedAndReconciliationConfirmsIt)
{
    // Another machine has already issued up to 40 this year.
    m_remote->put(QStringLiteral("counter-invoice-2025"), 40);
    // The shared counter decides and not the local one: 40 is taken, so this invoice gets 41. The
    // local counter is moved up to 41 as well, and the fallback below depends on that.
    Invoice* online = draft({ { 1, 100 } });
    EXPECT_EQ(issueNow(issuing(m_authority), *online).kind, Kind::issued);
    EXPECT_EQ(online->invoiceNumber(), QStringLiteral("RE-2025-041"));
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 41);
    EXPECT_FALSE(flaggedInStore(online));

    m_remote->setOffline(true);
    Invoice* offline = draft({ { 1, 50 } });
    // Without an answer from the store no number is chosen, and the invoice stays as it is until
    // someone decides to issue it locally.
    EXPECT_EQ(issueNow(issuing(m_authority), *offline).kind, Kind::uncertain);
    EXPECT_TRUE(offline->invoiceNumber().isEmpty());
    // The local way counts on from 41 and takes 42. The shared counter cannot learn of it yet, so
    // the invoice is flagged.
    ASSERT_TRUE(issuing(m_authority).issueInvoice(*offline, *m_company, false));
    EXPECT_EQ(offline->invoiceNumber(), QStringLiteral("RE-2025-042"));
    EXPECT_TRUE(flaggedInStore(offline));
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 41);

    // Still offline: the flag stays.
    reconcile();
    EXPECT_TRUE(flaggedInStore(offline));

    m_remote->setOffline(false);
    reconcile();
    // The reconciliation raises the shared counter from 41 to 42 before the flag goes. Without the
    // raise the other machine would hand out 42 again.
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 42);
    EXPECT_FALSE(flaggedInStore(offline));

    // The other machine continues after the number taken offline.
    Invoice* next = draft({ { 1, 10 } });
    EXPECT_EQ(issueNow(issuing(m_authority), *next).kind, Kind::issued);
    EXPECT_EQ(next->invoiceNumber(), QStringLiteral("RE-2025-043"));
}

TEST_F(SharedCountersTest, ReconciliationConfirmsEachDocumentByTheCounterOfItsOwnPeriod)
{
    // Both ways to fail act on the same records: m_remote goes offline as a whole, and this store
    // refuses single counters. The fixture's own authority talks to m_remote directly and would
    // bypass the list, hence a second one.
    auto store = std::make_shared<PartlyReachableStore>(m_remote);
    auto authority = std::make_shared<CasNumberAuthority>(store, 5);

    // Issued offline on the last days of 2025 and the first of 2026; the December invoice is dated
    // in January, so only the period kept at issuing tells its counter.
    m_remote->setOffline(true);
    m_today = localNoon(2025, 12, 30);
    Invoice* december = draft({ { 1, 100 } });
    // The number follows the day of issuing, not the invoice date, so this becomes RE-2025-001
    // although it is dated 2026.
    december->setInvoiceDate(localNoon(2026, 1, 5));
    ASSERT_TRUE(issuing(authority).issueInvoice(*december, *m_company, false));
    m_today = localNoon(2026, 1, 2);
    Invoice* january = draft({ { 1, 80 } });
    ASSERT_TRUE(issuing(authority).issueInvoice(*january, *m_company, false));
    ASSERT_EQ(december->invoiceNumber(), QStringLiteral("RE-2025-001"));
    ASSERT_EQ(january->invoiceNumber(), QStringLiteral("RE-2026-001"));
    EXPECT_EQ(storedValue("Invoice", december->id(), "numberPeriod").toInt(), 2025);
    EXPECT_EQ(storedValue("Invoice", january->id(), "numberPeriod").toInt(), 2026);

    // Back online, but the 2025 counter cannot be written: only the January invoice is confirmed.
    m_remote->setOffline(false);
    // With one counter out of reach, its documents have to wait without holding up those of
    // another period.
    store->unreachable = { QStringLiteral("counter-invoice-2025") };
    NumberingReconciler(view(), authority, [this] { return m_today; }, m_archive.archiving()).run();
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2026")), 1);
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), -1);
    EXPECT_FALSE(flaggedInStore(january));
    // Going by the invoice date would have looked at 2026, found that counter confirmed and
    // cleared this flag wrongly.
    EXPECT_TRUE(flaggedInStore(december));

    store->unreachable.clear();
    NumberingReconciler(view(), authority, [this] { return m_today; }, m_archive.archiving()).run();
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 1);
    EXPECT_FALSE(flaggedInStore(december));
}

TEST_F(SharedCountersTest, DocumentFlaggedWithoutAKeptPeriodIsConfirmedByThePeriodOfItsDate)
{
    // As a store written before the period was kept holds it: flagged, dated 2025, no period.
    m_today = localNoon(2025, 11, 3);
    // The local counter at 7 matches the number 007, and the shared counter is to be raised to
    // that value.
    addSequence(QStringLiteral("invoice"), 2025, 7);
    Invoice* older = addInvoice(QStringLiteral("RE-2025-007"));
    older->setInvoiceDate(localNoon(2025, 11, 3));
    older->setNumberNeedsConfirmation(true);
    // Guards the premise: with a kept period the fallback to the date would not be tested at all.
    ASSERT_FALSE(older->numberPeriod().has_value());
    ASSERT_TRUE(view().saveIfChanged().ok());

    // Moves the clock into another year. A reconciler that took today's year would create the 2026
    // counter, and the -1 below shows that it did not.
    m_today = localNoon(2026, 2, 1);
    reconcile();
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 7);
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2026")), -1);
    EXPECT_FALSE(flaggedInStore(older));
}

TEST_F(SharedCountersTest, QuotesOfTwoPeriodsAreConfirmedSeparately)
{
    auto store = std::make_shared<PartlyReachableStore>(m_remote);
    auto authority = std::make_shared<CasNumberAuthority>(store, 5);
    auto quoteDraft = [this] {
        Quote* quote = addQuote(QString());
        quote->setStatusRaw(QStringLiteral("draft"));
        // The check is an EXPECT because an ASSERT returns without a value, which a lambda that
        // returns the quote does not allow.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return quote;
    };
    m_today = localNoon(2025, 12, 31);
    Quote* older = quoteDraft();
    // Issued locally although the store would answer, so both quotes carry a flag without any
    // outage.
    ASSERT_TRUE(issuing(authority).issueQuoteLocally(*older, *m_company));
    m_today = localNoon(2026, 1, 1);
    Quote* newer = quoteDraft();
    ASSERT_TRUE(issuing(authority).issueQuoteLocally(*newer, *m_company));
    EXPECT_EQ(older->numberPeriod(), std::optional<int>(2025));
    EXPECT_EQ(newer->numberPeriod(), std::optional<int>(2026));

    // The name is taken from the authority's own function, so it matches the record that the
    // authority will ask for.
    const QString olderKey = CasNumberAuthority::recordName(SequenceKey::storageKey(QStringLiteral("quote"), m_company), 2025);
    store->unreachable = { olderKey };
    NumberingReconciler(view(), authority, [this] { return m_today; }, m_archive.archiving()).run();
    EXPECT_TRUE(storedValue("Quote", older->id(), "numberNeedsConfirmation").toBool());
    EXPECT_FALSE(storedValue("Quote", newer->id(), "numberNeedsConfirmation").toBool());
    EXPECT_EQ(remote(olderKey), -1);
}
