// The counter reset of the numbering settings: offered only while nothing was issued, asked for
// first, and run against the shared counter database while one is in use.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "company/CompanyDirectory.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/authority/views/CounterResetCard.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernActionButton.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using LocalizedStrings::text;

// Fixture for the card that sets the document counters back to 0. Each test starts from one
// company and one saved invoice sequence standing at 12, builds a card over the shared view, and
// drives it through its button, its confirmation box and its note. The sequence is then read to
// see whether the reset took place. Whether an authority is handed to makeCard decides which
// confirmation text appears and whether an outside store has a say in the outcome.
class CounterResetCardTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since view() is used right after it.
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Tischlerei Holm"));
        m_sequence = view().insert<DocumentSequence>();
        m_sequence->setType(QStringLiteral("invoice"));
        m_sequence->setYear(2025);
        m_sequence->setLastNumber(12);
        ASSERT_SAVED(view());
    }

    // The card gets two callbacks instead of values. The first reads m_company when it is called,
    // so a card must not outlive its fixture; the second keeps the authority alive by its own
    // shared pointer. A null authority means a reset of the local counters alone.
    std::unique_ptr<CounterResetCard> makeCard(std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        return std::make_unique<CounterResetCard>(
            view(), [this] { return m_company; }, [authority] { return authority; });
    }

    // Confirms the reset the way a user does and waits for its end.
    static bool confirm(CounterResetCard& card)
    {
        card.resetButton()->click();
        QMessageBox* box = card.confirmation();
        if (!box)
            return false;
        auto* reset = box->findChild<QAbstractButton*>(QStringLiteral("confirmReset"));
        if (!reset)
            return false;
        reset->click();
        // The reset may end after click() returns, so the note is read once the card has stopped
        // running.
        TestSupport::waitUntil([&] { return !card.isRunning(); });
        return card.noteText() == text(QStringLiteral("counterReset.done"));
    }

    CompanyProfile* m_company = nullptr;
    DocumentSequence* m_sequence = nullptr;
};

TEST_F(CounterResetCardTest, ResetsTheLocalCountersAfterTheConfirmation)
{
    auto card = makeCard();
    ASSERT_TRUE(card->resetButton()->isEnabled());
    card->resetButton()->click();
    ASSERT_NE(card->confirmation(), nullptr);
    EXPECT_EQ(card->confirmation()->informativeText(), text(QStringLiteral("counterReset.confirmMessage")));
    // Cancelling changes nothing.
    card->confirmation()->reject();
    TestSupport::spin();
    EXPECT_EQ(m_sequence->lastNumber(), 12);

    EXPECT_TRUE(confirm(*card));
    EXPECT_EQ(m_sequence->lastNumber(), 0);
    // No pending change is left, so the card saved the 0 itself.
    EXPECT_FALSE(view().hasChanges()) << "saved";
    EXPECT_EQ(card->noteText(), text(QStringLiteral("counterReset.done")));
}

TEST_F(CounterResetCardTest, IsNotOfferedOnceTheCompanyIssuedADocument)
{
    auto card = makeCard();
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // The card was built before the quote existed; once events have run it has noticed the saved
    // quote and switched its button off.
    TestSupport::spin();
    EXPECT_FALSE(card->resetButton()->isEnabled());
    EXPECT_EQ(card->noteText(), text(QStringLiteral("counterReset.notAllowed")));
    // Called directly, past the disabled button: the request checks the rule again and opens no
    // box.
    card->requestReset();
    EXPECT_EQ(card->confirmation(), nullptr);
    EXPECT_EQ(m_sequence->lastNumber(), 12);
}

TEST_F(CounterResetCardTest, ResetsAtTheSharedDatabaseAndKeepsEverythingWhenItDoesNotAnswer)
{
    auto store = std::make_shared<MemoryCounterStore>();
    auto card = makeCard(std::make_shared<CasNumberAuthority>(store, 2));
    card->resetButton()->click();
    ASSERT_NE(card->confirmation(), nullptr);
    EXPECT_EQ(card->confirmation()->informativeText(), text(QStringLiteral("counterReset.confirmMessage.shared")));
    card->confirmation()->reject();
    TestSupport::spin();

    store->setOffline(true);
    // confirm() also gives false when no box appears; the note checked below shows that the reset
    // did run and failed.
    EXPECT_FALSE(confirm(*card));
    EXPECT_EQ(m_sequence->lastNumber(), 12) << "nothing changes locally when the database refuses";
    EXPECT_EQ(card->noteText(), text(QStringLiteral("counterReset.failed")));
    EXPECT_TRUE(card->resetButton()->isEnabled()) << "it may be tried again";

    store->setOffline(false);
    EXPECT_TRUE(confirm(*card));
    EXPECT_EQ(m_sequence->lastNumber(), 0);
}

} // namespace
