// Issuing with the compare-and-set authority over a shared counter store: numbers while the store
// answers, the flagged local fallback while it does not, and the reconciliation afterwards.
#include "IssuingTestSupport.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/issuing/NumberingReconciler.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

using Kind = DocumentIssuing::IssueOutcome::Kind;

class SharedCountersTest : public IssuingTest
{
protected:
    std::shared_ptr<MemoryCounterStore> m_remote = std::make_shared<MemoryCounterStore>();
    std::shared_ptr<CasNumberAuthority> m_authority = std::make_shared<CasNumberAuthority>(m_remote, 5);

    qint64 remote(const QString& name) { return m_remote->record(name) ? m_remote->record(name)->value : -1; }
    void reconcile()
    {
        bool finished = false;
        NumberingReconciler(view(), m_authority, [this] { return m_today; }, m_archive.archiving()).run([&] {
            finished = true;
        });
        EXPECT_TRUE(finished);
    }
    bool flaggedInStore(const Invoice* invoice)
    {
        return storedValue("Invoice", invoice->id(), "numberNeedsConfirmation").toBool();
    }
};

TEST_F(SharedCountersTest, OfflineIssuingFallsBackFlaggedAndReconciliationConfirmsIt)
{
    // Another machine has already issued up to 40 this year.
    m_remote->put(QStringLiteral("counter-invoice-2025"), 40);
    Invoice* online = draft({ { 1, 100 } });
    EXPECT_EQ(issueNow(issuing(m_authority), *online).kind, Kind::issued);
    EXPECT_EQ(online->invoiceNumber(), QStringLiteral("RE-2025-041"));
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 41);
    EXPECT_FALSE(flaggedInStore(online));

    m_remote->setOffline(true);
    Invoice* offline = draft({ { 1, 50 } });
    EXPECT_EQ(issueNow(issuing(m_authority), *offline).kind, Kind::uncertain);
    EXPECT_TRUE(offline->invoiceNumber().isEmpty());
    ASSERT_TRUE(issuing(m_authority).issueInvoice(*offline, *m_company, false));
    EXPECT_EQ(offline->invoiceNumber(), QStringLiteral("RE-2025-042"));
    EXPECT_TRUE(flaggedInStore(offline));
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 41);

    // Still offline: the flag stays.
    reconcile();
    EXPECT_TRUE(flaggedInStore(offline));

    m_remote->setOffline(false);
    reconcile();
    EXPECT_EQ(remote(QStringLiteral("counter-invoice-2025")), 42);
    EXPECT_FALSE(flaggedInStore(offline));

    // The other machine continues after the number taken offline.
    Invoice* next = draft({ { 1, 10 } });
    EXPECT_EQ(issueNow(issuing(m_authority), *next).kind, Kind::issued);
    EXPECT_EQ(next->invoiceNumber(), QStringLiteral("RE-2025-043"));
}
