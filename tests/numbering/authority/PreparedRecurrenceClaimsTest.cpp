// Recurrence claims asked ahead of a run: answers kept per template and day, unasked ones refused,
// the rest not asked once the service failed, and confirmations handed on.
#include "numbering/authority/PreparedRecurrenceClaims.h"
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Noon UTC of a day in March 2025, so noonOf(1) is 2025-03-01 12:00.
QDateTime noonOf(int day)
{
    return QDateTime(QDate(2025, 3, day), QTime(12, 0), Qt::UTC);
}

TEST(PreparedRecurrenceClaims, KeepsTheServicesAnswersAndRefusesWhatWasNotAsked)
{
    auto store = std::make_shared<MemoryCounterStore>();
    CasRecurrenceClaimer other(store, 5, 3);
    CasRecurrenceClaimer mine(store, 6, 3);
    const QUuid id = QUuid::createUuid();
    // False means the day was still free. The other claimer now holds day 1, so the same question
    // from mine must give true.
    ASSERT_FALSE(std::get<bool>(other.claim(id, noonOf(1))));

    QList<QDateTime> confirmed;
    // The first list holds the days to release, the second those to claim; the callback receives
    // confirmations later.
    const auto prepared = PreparedRecurrenceClaims::prepare(mine, { { id, noonOf(3) } },
        { { id, noonOf(1) }, { id, noonOf(2) } }, [&](const QUuid&, const QDateTime& date) { confirmed.append(date); });
    // Another time of the same day is the same occurrence.
    EXPECT_EQ(prepared->claim(id, noonOf(1).addSecs(3600)), (std::variant<bool, NumberAuthorityError>(true)));
    EXPECT_EQ(prepared->claim(id, noonOf(2)), (std::variant<bool, NumberAuthorityError>(false)));
    // Day 4 was in neither list, so the answer is an error and not a guess that the day is free.
    // The unknown template below gets the same.
    EXPECT_EQ(prepared->claim(id, noonOf(4)),
        (std::variant<bool, NumberAuthorityError>(NumberAuthorityError::couldNotClaim)));
    EXPECT_EQ(prepared->claim(QUuid::createUuid(), noonOf(2)),
        (std::variant<bool, NumberAuthorityError>(NumberAuthorityError::couldNotClaim)));
    EXPECT_EQ(prepared->release(id, noonOf(3)), std::nullopt);
    // Day 3 was in the release list, day 5 was not.
    EXPECT_EQ(prepared->release(id, noonOf(5)), NumberAuthorityError::couldNotClaim);

    EXPECT_EQ(prepared->confirm(id, noonOf(2)), std::nullopt);
    EXPECT_EQ(confirmed, QList<QDateTime> { noonOf(2) });
    EXPECT_FALSE(store->record(CasRecurrenceClaimer::recordName(id, noonOf(2)))->value < 0)
        << "the confirmation is only handed on, not sent here";
}

// Counts the loads of the store to show what was really asked.
TEST(PreparedRecurrenceClaims, AfterTheFirstFailureNothingMoreIsAsked)
{
    auto store = std::make_shared<MemoryCounterStore>();
    CasRecurrenceClaimer mine(store, 6, 3);
    const QUuid id = QUuid::createUuid();
    store->setOffline(true);
    const int loadsBefore = store->loads();
    // The release is sent first and meets the offline store. One load in all proves that the claim
    // for day 2 never went out, yet both answers below are errors.
    const auto prepared = PreparedRecurrenceClaims::prepare(mine, { { id, noonOf(1) } }, { { id, noonOf(2) } }, {});
    EXPECT_EQ(store->loads() - loadsBefore, 1) << "the release failed; the claim was not sent";
    EXPECT_EQ(prepared->release(id, noonOf(1)), NumberAuthorityError::couldNotClaim);
    EXPECT_EQ(prepared->claim(id, noonOf(2)),
        (std::variant<bool, NumberAuthorityError>(NumberAuthorityError::couldNotClaim)));
}

} // namespace
