// Recurrence claims over an in-memory counter store.
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Plays several machines competing for the same occurrence: claimers with different tokens share
// one in-memory store and a clock that the tests move by hand. The record's value carries the
// state: a token is a hold, its negative a confirmed generation, 0 a released occurrence. Claim
// answers false when the caller holds the occurrence and may generate it, true when another
// machine has it. Holds lapse with time, confirmations do not, and only the owner can release
// either.
const QUuid templateId = QUuid(QStringLiteral("{6f1c2b3a-4d5e-4f60-8a9b-0c1d2e3f4a5b}"));

class RecurrenceClaimTest : public ::testing::Test
{
protected:
    RecurrenceClaimTest()
    {
        // The store takes its time from m_clock, so a test ages a hold by adding seconds instead
        // of waiting.
        m_store->setClock([this] { return m_clock; });
    }
    CasRecurrenceClaimer machine(qint64 token, int retries = 3)
    {
        // The last argument is the lifetime of an unconfirmed hold in seconds; the expiry test
        // steps right up to it.
        return CasRecurrenceClaimer(m_store, token, retries, 3600);
    }
    QDateTime m_date = QDateTime(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    QString name() const { return CasRecurrenceClaimer::recordName(templateId, m_date); }
    std::shared_ptr<MemoryCounterStore> m_store = std::make_shared<MemoryCounterStore>();
    double m_clock = 1'000'000;
};

TEST_F(RecurrenceClaimTest, RecordNameUsesUpperCaseIdAndUtcDay)
{
    // QUuid prints lower case, so the claimer has to convert. Machines only meet on the same
    // record if they spell its name alike.
    const QString id = QStringLiteral("6F1C2B3A-4D5E-4F60-8A9B-0C1D2E3F4A5B");
    struct Case
    {
        QDateTime date;
        qint64 day;
    };
    const QTimeZone berlin("Europe/Berlin");
    // The day counts from 1 January 1970 in UTC. A minute before that date must give -1, so the
    // division rounds down; cutting off towards zero would give 0 and merge two days.
    const QList<Case> cases {
        { QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()), 0 },
        { QDateTime(QDate(2025, 3, 1), QTime(0, 30), berlin), 20147 }, // still 28 February in UTC
        { QDateTime(QDate(2025, 2, 28), QTime(23, 30), QTimeZone::utc()), 20147 },
        { QDateTime(QDate(1969, 12, 31), QTime(23, 59), QTimeZone::utc()), -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CasRecurrenceClaimer::recordName(templateId, c.date),
            QStringLiteral("recurrence-%1-%2").arg(id).arg(c.day))
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(RecurrenceClaimTest, OnlyOneOfTwoMachinesGeneratesAnOccurrence)
{
    // The second machine loads the free record, then the first writes before it saves.
    m_store->setBeforeSave([this](MemoryCounterStore&) {
        // Removed first, because the claim below saves too and would otherwise run this hook again
        // without end.
        m_store->setBeforeSave(nullptr);
        EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    });
    // Machine 9 saw a free record, but its save conflicts with the 7 written meanwhile; on the
    // next load it finds the hold and skips.
    EXPECT_TRUE(std::get<bool>(machine(9).claim(templateId, m_date)));
    EXPECT_EQ(m_store->record(name())->value, 7);

    // The holder may claim again (after a crash) without writing.
    const int saves = m_store->saves();
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    EXPECT_EQ(m_store->saves(), saves);
}

TEST_F(RecurrenceClaimTest, ReleaseFreesOnlyOwnHolds)
{
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    // Releasing another machine's hold counts as success but changes nothing.
    EXPECT_EQ(machine(9).release(templateId, m_date), std::nullopt);
    EXPECT_EQ(m_store->record(name())->value, 7);
    EXPECT_EQ(machine(7).release(templateId, m_date), std::nullopt);
    // The record stays and is set to 0, which the next claim takes as free.
    EXPECT_EQ(m_store->record(name())->value, 0);
    EXPECT_FALSE(std::get<bool>(machine(9).claim(templateId, m_date)));

    const int saves = m_store->saves();
    const QDateTime never = m_date.addDays(5);
    // An occurrence nobody claimed has nothing to release, so neither a save nor a record results.
    EXPECT_EQ(machine(9).release(templateId, never), std::nullopt);
    EXPECT_EQ(m_store->saves(), saves);
    EXPECT_FALSE(m_store->record(CasRecurrenceClaimer::recordName(templateId, never)).has_value());
}

TEST_F(RecurrenceClaimTest, HoldOfAMachineThatIsGoneExpires)
{
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    // One second short of the 3600, the hold still stands.
    m_clock += 3599;
    EXPECT_TRUE(std::get<bool>(machine(9).claim(templateId, m_date)));
    m_clock += 1;
    // At exactly 3600 seconds the hold has lapsed, so the limit itself already counts as expired.
    EXPECT_FALSE(std::get<bool>(machine(9).claim(templateId, m_date)));
    EXPECT_EQ(m_store->record(name())->value, 9);
    // The taken-over hold is fresh again: the first machine now skips it.
    EXPECT_TRUE(std::get<bool>(machine(7).claim(templateId, m_date)));
}

TEST_F(RecurrenceClaimTest, AConfirmedGenerationNeverExpires)
{
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    EXPECT_EQ(machine(7).confirm(templateId, m_date), std::nullopt);
    EXPECT_EQ(m_store->record(name())->value, -7);
    // 400 days, far beyond the lifetime of a plain hold.
    m_clock += 400 * 24 * 3600.0;
    EXPECT_TRUE(std::get<bool>(machine(9).claim(templateId, m_date))) << "another machine never takes it over";
    EXPECT_EQ(m_store->record(name())->value, -7);
    // The machine that generated it still holds it; confirming again changes nothing.
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    EXPECT_EQ(machine(7).confirm(templateId, m_date), std::nullopt);
    EXPECT_EQ(machine(9).release(templateId, m_date), std::nullopt);
    EXPECT_EQ(m_store->record(name())->value, -7);
    // Its draft went to the trash: the release frees the occurrence.
    EXPECT_EQ(machine(7).release(templateId, m_date), std::nullopt);
    // Had the release failed to clear the -7, machine 9 would get true here, as it did above.
    EXPECT_FALSE(std::get<bool>(machine(9).claim(templateId, m_date)));
}

TEST_F(RecurrenceClaimTest, AConfirmationDoesNotTakeOverAnotherMachinesHold)
{
    EXPECT_FALSE(std::get<bool>(machine(7).claim(templateId, m_date)));
    m_clock += 3600;
    EXPECT_FALSE(std::get<bool>(machine(9).claim(templateId, m_date)));
    // Machine 7 confirms after its hold has lapsed and passed to 9. The call reports no error, yet
    // the record must keep 9, or the new holder would lose its occurrence.
    EXPECT_EQ(machine(7).confirm(templateId, m_date), std::nullopt);
    EXPECT_EQ(m_store->record(name())->value, 9);
}

TEST_F(RecurrenceClaimTest, FailuresAreReported)
{
    EXPECT_EQ(std::get<NumberAuthorityError>(machine(7, 0).claim(templateId, m_date)),
        NumberAuthorityError::couldNotClaim);
    EXPECT_EQ(m_store->loads(), 0);
    m_store->setStorageFull(true);
    EXPECT_EQ(std::get<NumberAuthorityError>(machine(7).claim(templateId, m_date)),
        NumberAuthorityError::counterStoreFull);
    // Cleared again so that the next failure can only come from the store being offline.
    m_store->setStorageFull(false);
    m_store->setOffline(true);
    EXPECT_EQ(std::get<NumberAuthorityError>(machine(7).claim(templateId, m_date)),
        NumberAuthorityError::couldNotClaim);
    // Release has no error of its own; an unreachable store is reported with the same value as for
    // a claim.
    EXPECT_EQ(machine(7).release(templateId, m_date), NumberAuthorityError::couldNotClaim);
}

}
