// Issuing quotes; order-confirmation and delivery-note numbers; internal numbers of expenses.
#include "IssuingTestSupport.h"
#include "TestSupport.h"

#include "numbering/issuing/IssuingInProgress.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Entities.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>

using Kind = DocumentIssuing::IssueOutcome::Kind;

// Draws numbers for quotes, follow-up documents and expenses, and checks that each series counts
// by itself and passes over numbers already in use. The helpers turn the callback style of
// DocumentIssuing into plain return values, which works only where the answer comes before the
// call returns. The catch-up tests instead wait on the event loop, since that run is cut into
// slices. Results are checked on the live objects, in the store through a fresh context, and on
// the local counter, so a number that was assigned but not saved does not pass unnoticed.
class QuoteIssuingTest : public IssuingTest
{
protected:
    // The draft is saved before it is returned, so later checks for unsaved changes see only what
    // the issuing left behind.
    Quote* draftQuote(const CompanyProfile* company = nullptr)
    {
        Quote* quote = addQuote(QString(), company);
        quote->setStatusRaw(QStringLiteral("draft"));
        EXPECT_TRUE(view().saveIfChanged().ok());
        return quote;
    }
    DocumentIssuing::IssueOutcome issueQuoteNow(DocumentIssuing issuing, Quote& quote)
    {
        std::optional<DocumentIssuing::IssueOutcome> outcome;
        // The quote is issued for the main company whichever company it belongs to, and the
        // callback writes to a local that ends with this method.
        issuing.issueQuote(quote, *m_company, [&](auto result) { outcome = result; });
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(DocumentIssuing::IssueOutcome {});
    }
    std::optional<QString> claimFollowUp(bool deliveryNote, const Date& date, const CompanyProfile& profile)
    {
        // Starts with a text that is no number, so a callback that never ran can be told from one
        // that answered with nothing.
        std::optional<QString> number = QStringLiteral("unanswered");
        issuing().claimFollowUpNumber(deliveryNote, date, profile, [&](std::optional<QString> result) { number = result; });
        return number;
    }
    // Gives nothing when the callback reports failure, even if the expense holds a number.
    std::optional<QString> numberExpense(Expense& expense, std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        std::optional<bool> done;
        issuing(std::move(authority)).assignInternalNumber(expense, [&](bool ok) { done = ok; });
        EXPECT_TRUE(done.has_value());
        return done.value_or(false) ? expense.internalNumber() : std::nullopt;
    }
    // The expense is left unsaved for the caller to save or not. Passing no number leaves it
    // unset, while QString() sets an empty one; the two are separate cases in the tests.
    Expense* expense(const CompanyProfile* company = nullptr, const std::optional<QString>& number = std::nullopt)
    {
        auto* created = view().insert<Expense>();
        if (const auto* additional = ManagedObject::as<AdditionalCompany>(company))
            created->setCompanyID(additional->id());
        created->setInternalNumber(number);
        // An hour old, so the catch-up with its minimum age of 300 seconds includes it unless a
        // test sets another time.
        created->setCreatedAt(m_today.addingSeconds(-3600));
        return created;
    }
};

TEST_F(QuoteIssuingTest, QuoteIssuesWithTheNextFreeNumberOfItsCompany)
{
    AdditionalCompany* other = addCompany();
    // The counter stands at 4, so 5 would be next, but the main company's own quote holds it and 6
    // is drawn. The other company's AN-2025-006 does not stand in the way.
    addSequence(QStringLiteral("quote"), 2025, 4);
    addQuote(QStringLiteral("AN-2025-005"))->setStatusRaw(QStringLiteral("sent"));
    addQuote(QStringLiteral("AN-2025-006"), other)->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    Quote* quote = draftQuote();

    ASSERT_EQ(issueQuoteNow(issuing(), *quote).kind, Kind::issued);
    EXPECT_EQ(storedValue("Quote", quote->id(), "quoteNumber").toString(), QStringLiteral("AN-2025-006"));
    EXPECT_EQ(storedValue("Quote", quote->id(), "statusRaw").toString(), QStringLiteral("sent"));
    EXPECT_FALSE(quote->numberNeedsConfirmation());
    EXPECT_EQ(counter(QStringLiteral("quote"), 2025), 6);
    // Issuing a quote does not build the invoice archive.
    EXPECT_TRUE(m_archive.builtNumbers.isEmpty());
}

TEST_F(QuoteIssuingTest, QuoteRefusalsAndTheFallback)
{
    Quote* trashed = draftQuote();
    trashed->setTrashedAt(m_today);
    Quote* sent = draftQuote();
    sent->setStatusRaw(QStringLiteral("accepted"));
    Quote* unknown = draftQuote();
    // A status that matches no known one still counts as a draft for the local fallback.
    unknown->setStatusRaw(QStringLiteral("irgendwas"));
    ASSERT_SAVED(view());

    EXPECT_EQ(issueQuoteNow(issuing(), *trashed).kind, Kind::uncertain);
    EXPECT_EQ(issueQuoteNow(issuing(), *sent).kind, Kind::notDraft);
    EXPECT_FALSE(issuing().issueQuoteLocally(*sent, *m_company));
    ASSERT_TRUE(issuing().issueQuoteLocally(*unknown, *m_company));
    // The number is the first of the year, so the refused calls before it used none up.
    EXPECT_EQ(unknown->quoteNumber(), QStringLiteral("AN-2025-001"));
    // A number drawn by the fallback is marked as needing confirmation, unlike the one from a
    // normal issue.
    EXPECT_TRUE(storedValue("Quote", unknown->id(), "numberNeedsConfirmation").toBool());
}

TEST_F(QuoteIssuingTest, QuoteBeingIssuedRefusesItsFallbackAndEndsUncertainWithoutChanges)
{
    auto authority = std::make_shared<ManualAuthority>();
    Quote* quote = draftQuote();
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    // The authority holds the claim, so the call returns with the quote still in progress and the
    // outcome empty.
    issuing(authority).issueQuote(*quote, *m_company, [&](auto result) { outcome = result; });
    EXPECT_TRUE(IssuingInProgress::shared().contains(quote));
    // This is a second DocumentIssuing without an authority, so the refusal has to come from state
    // that the objects share.
    EXPECT_FALSE(issuing().issueQuoteLocally(*quote, *m_company));
    authority->answer(NumberAuthorityError::couldNotClaim);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Kind::uncertain);
    // A claim that fails leaves the draft as it was: no number, and nothing for a later save to
    // write by accident.
    EXPECT_TRUE(quote->quoteNumber().isEmpty());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(QuoteIssuingTest, FollowUpNumbersCountApartAndPerCompany)
{
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    EXPECT_EQ(claimFollowUp(false, m_today, *m_company), QStringLiteral("AB-2025-001"));
    EXPECT_EQ(claimFollowUp(false, m_today, *m_company), QStringLiteral("AB-2025-002"));
    // Delivery notes start at 001 although two order confirmations were just numbered, as each
    // kind has its own series. The other company and the year 2026 start at 001 below for the same
    // reason.
    EXPECT_EQ(claimFollowUp(true, m_today, *m_company), QStringLiteral("LS-2025-001"));
    EXPECT_EQ(claimFollowUp(false, m_today, *other), QStringLiteral("AB-2025-001"));
    EXPECT_EQ(claimFollowUp(false, NumberingTestSupport::localNoon(2026, 1, 3), *m_company),
        QStringLiteral("AB-2026-001"));
    const Result<QString> local = issuing().nextLocalFollowUpNumber(true, m_today, *m_company);
    ASSERT_TRUE(local.ok());
    EXPECT_EQ(local.value(), QStringLiteral("LS-2025-002"));
}

TEST_F(QuoteIssuingTest, FollowUpNumbersAlreadyUsedAreSkipped)
{
    Quote* confirmed = addQuote(QStringLiteral("AN-1"));
    confirmed->setOrderConfirmationNumber(QStringLiteral("AB-2025-001"));
    // The recording archive reads this data as a list of numbers, so 001 is taken by the field and
    // 002 by the archive. The next claim therefore gives 003, and the counter moves to 3 with it.
    confirmed->setOrderConfirmationArchiveData(QByteArrayLiteral("AB-2025-002"));
    Invoice* delivered = draft({ { 1, 10 } });
    // These numbers are found on an invoice rather than a quote, and no counter has been moved for
    // them; the local number still has to skip both.
    delivered->setDeliveryNotesArchiveData(QByteArrayLiteral("LS-2025-001,LS-2025-002"));
    ASSERT_SAVED(view());

    EXPECT_EQ(claimFollowUp(false, m_today, *m_company), QStringLiteral("AB-2025-003"));
    EXPECT_EQ(counter(QStringLiteral("orderConfirmation"), 2025), 3);
    const Result<QString> local = issuing().nextLocalFollowUpNumber(true, m_today, *m_company);
    ASSERT_TRUE(local.ok());
    EXPECT_EQ(local.value(), QStringLiteral("LS-2025-003"));
}

TEST_F(QuoteIssuingTest, ExpenseNumbersPerCompanyAndYearSkippingTakenOnes)
{
    AdditionalCompany* other = addCompany();
    expense(nullptr, QStringLiteral("ER-2025-0001"));
    Expense* first = expense();
    // An empty number counts as missing, so this expense gets one just like an expense whose
    // number is unset.
    Expense* empty = expense(nullptr, QString());
    Expense* foreign = expense(other);
    ASSERT_SAVED(view());

    EXPECT_EQ(numberExpense(*first), QStringLiteral("ER-2025-0002"));
    EXPECT_EQ(numberExpense(*empty), QStringLiteral("ER-2025-0003"));
    EXPECT_EQ(numberExpense(*foreign), QStringLiteral("ER-2025-0001"));
    EXPECT_EQ(storedValue("Expense", first->id(), "internalNumber").toString(), QStringLiteral("ER-2025-0002"));
    // Asking again for a numbered expense succeeds and keeps its number; the counter stays at 3
    // instead of moving on.
    EXPECT_EQ(numberExpense(*first), QStringLiteral("ER-2025-0002"));
    EXPECT_EQ(counter(QStringLiteral("expense"), 2025), 3);

    // A failing authority falls back to the local counter.
    auto failing = std::make_shared<ManualAuthority>();
    // Without this the authority would hold the claim, its failure would not be delivered, and
    // numberExpense() would find no answer.
    failing->answersAtOnce = true;
    failing->failure = NumberAuthorityError::couldNotClaim;
    Expense* late = expense();
    ASSERT_SAVED(view());
    EXPECT_EQ(numberExpense(*late, failing), QStringLiteral("ER-2025-0004"));
}

TEST_F(QuoteIssuingTest, CatchUpNumbersOnlyExpensesOlderThanTheMinimumAge)
{
    Expense* old = expense();
    // 301 seconds lies just above the minimum age of 300 and 299 just below, so these two fix the
    // limit from both sides.
    old->setCreatedAt(m_today.addingSeconds(-301));
    Expense* fresh = expense();
    fresh->setCreatedAt(m_today.addingSeconds(-299));
    Expense* trashed = expense();
    // Inserted last but the oldest, so it is numbered first: the order follows the creation time.
    // Being in the trash does not exclude an expense.
    trashed->setCreatedAt(m_today.addingSeconds(-400));
    trashed->setTrashedAt(m_today);
    ASSERT_SAVED(view());

    bool finished = false;
    // The DocumentIssuing is a temporary and is gone when a later slice runs, so the run cannot
    // depend on it staying alive.
    issuing().assignMissingExpenseNumbers({ CompanyScope::main() }, m_today, 300, [&] { finished = true; });
    // A slice that ran out of time on a busy machine goes on at the next turn of the event loop.
    TestSupport::waitUntil([&] { return finished; });

    ASSERT_TRUE(finished);
    EXPECT_EQ(trashed->internalNumber(), QStringLiteral("ER-2025-0001"));
    EXPECT_EQ(old->internalNumber(), QStringLiteral("ER-2025-0002"));
    EXPECT_FALSE(fresh->internalNumber().has_value());
}

TEST_F(QuoteIssuingTest, LongCatchUpRunsInSlicesAndNumbersEveryExpenseOnce)
{
    // Many years of unnumbered expenses: the run hands the thread back between slices instead of
    // numbering them all in one go (or one call inside the other), and still gives each its own number
    // in the order they were captured.
    constexpr int count = 3000;
    QList<Expense*> expenses;
    for (int i = 0; i < count; ++i) {
        Expense* created = expense();
        // The ages fall from 3400 seconds for the first to 401 for the last. All are above the
        // minimum, and no two are equal, so the expense at index i must get number i + 1.
        created->setCreatedAt(m_today.addingSeconds(-400.0 - (count - i)));
        expenses.append(created);
    }
    ASSERT_SAVED(view());

    bool finished = false;
    QList<qsizetype> reported;
    issuing().assignMissingExpenseNumbers(
        { CompanyScope::main() }, m_today, 300, [&] { finished = true; },
        [&](qsizetype handled, qsizetype total) {
            EXPECT_EQ(total, count);
            reported.append(handled);
        });
    // Checked before the event loop has had a turn, so at least one slice must still be waiting.
    EXPECT_FALSE(finished) << "the whole run held the caller's thread";
    TestSupport::waitUntil([&] { return finished; });

    ASSERT_TRUE(finished);
    ASSERT_GE(reported.size(), 2);
    EXPECT_TRUE(std::is_sorted(reported.cbegin(), reported.cend()));
    // Progress counts upwards over the whole run, not per slice, and its last report covers every
    // expense.
    EXPECT_EQ(reported.last(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(expenses.at(i)->internalNumber(), QStringLiteral("ER-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    // The run saves what it assigns; nothing is left for the caller to save.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(counter(QStringLiteral("expense"), 2025), count);
}

// The catch-up reads each counter once per slice and draws on from there: a number an expense
// holds already, saved or among the context's unsaved changes, is passed over all the same.
TEST_F(QuoteIssuingTest, CatchUpPassesOverNumbersHeldSavedOrUnsaved)
{
    const auto catchUp = [this] {
        bool finished = false;
        issuing().assignMissingExpenseNumbers({ CompanyScope::main() }, m_today, 300, [&] { finished = true; });
        // The wait also keeps the local flag alive until the callback has set it.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return finished; }));
    };
    const auto number = [](int n) { return QStringLiteral("ER-2025-%1").arg(n, 4, 10, QLatin1Char('0')); };
    expense(nullptr, number(2));
    // These three have the same creation time, so the expected numbers also fix that ties go in
    // the order of insertion. With 2 taken, they get 1, 3 and 4.
    QList<Expense*> first { expense(), expense(), expense() };
    ASSERT_SAVED(view());
    catchUp();
    EXPECT_EQ(first.at(0)->internalNumber(), number(1));
    EXPECT_EQ(first.at(1)->internalNumber(), number(3));
    EXPECT_EQ(first.at(2)->internalNumber(), number(4));
    EXPECT_EQ(counter(QStringLiteral("expense"), 2025), 4);

    QList<Expense*> second { expense(), expense() };
    ASSERT_SAVED(view());
    // Typed in this window and not saved yet.
    expense(nullptr, number(5));
    // The counter stands at 4 and the unsaved expense holds 5, so the two new ones get 6 and 7. A
    // search of the saved rows alone would give 5 out twice.
    catchUp();
    EXPECT_EQ(second.at(0)->internalNumber(), number(6));
    EXPECT_EQ(second.at(1)->internalNumber(), number(7));
    EXPECT_EQ(counter(QStringLiteral("expense"), 2025), 7);
}

TEST_F(QuoteIssuingTest, CatchUpOnABackgroundContextAndTheInterfaceThreadNeverShareANumber)
{
    // The start numbers old expenses on a context of its own while the user saves new ones on the
    // interface thread: both draw from the one counter, so the issuing lock has to keep the two
    // threads apart as it keeps processes apart.
    constexpr int count = 1500;
    for (int i = 0; i < count; ++i)
        expense()->setCreatedAt(m_today.addingSeconds(-400.0 - i));
    ASSERT_SAVED(view());

    std::unique_ptr<ObjectContext> background = controller().container().newBackgroundContext();
    ObjectContext* context = background.get();
    std::atomic<bool> finished = false;
    std::atomic<int> batches = 0;
    std::atomic<bool> ranOnItsThread = true;
    // The background gets its own copy of the day and does not read the fixture from another
    // thread.
    const Date today = m_today;
    std::atomic<bool>* done = &finished;
    std::atomic<int>* numbered = &batches;
    std::atomic<bool>* onItsThread = &ranOnItsThread;
    // The context's work has to run on its own thread, so the issuing object is also created
    // inside perform().
    context->perform([done, numbered, onItsThread, context, today] {
        DocumentIssuing(*context, false, nullptr, [today] { return today; })
            .assignMissingExpenseNumbers(
                { CompanyScope::main() }, today, 300, [done] { *done = true; },
                [numbered, onItsThread, context](qsizetype, qsizetype) {
                    // The callback records a wrong thread in a flag, which the test checks on its
                    // own thread after the run.
                    if (!context->isOnOwnThread())
                        *onItsThread = false;
                    ++*numbered;
                });
    });
    // New expenses are numbered here between and during the background's batches: a few after each
    // batch it reports, until it has finished.
    int fresh = 0;
    while (fresh < 20 && !finished) {
        for (int i = 0; i < 4 && fresh < 20; ++i, ++fresh) {
            Expense* created = expense();
            // With an age of zero these stay below the minimum of 300 seconds, so the background
            // run leaves them to this thread.
            created->setCreatedAt(m_today);
            ASSERT_SAVED(view());
            ASSERT_TRUE(numberExpense(*created).has_value());
        }
        // The count is read after a group of four is numbered; the wait ends with a later batch or
        // with the end of the run. This spreads the new expenses over the run instead of numbering
        // them all at its start.
        const int seen = batches;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return finished || batches > seen; }, 60000));
    }
    // The loop can end at 20 new expenses while the run goes on. The background context must stay
    // alive until it has finished, so it is released only after this wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bool(finished); }, 60000));
    EXPECT_TRUE(ranOnItsThread);
    background.reset();

    // What the store holds, read afresh: every expense has its own number, without a gap.
    view().refreshAllObjects();
    const Result<QList<Expense*>> all = view().fetch<Expense>(Expense::fetchRequest());
    ASSERT_TRUE(all.ok());
    QStringList numbers;
    for (Expense* each : all.value())
        numbers.append(storedValue("Expense", each->id(), "internalNumber").toString());
    // Sorting as text matches the numeric order because the numbers are padded to four digits, and
    // there are at most 1520 of them.
    numbers.sort();
    ASSERT_EQ(numbers.size(), count + fresh);
    // After sorting, position i must hold i + 1. A number given twice or left out would shift the
    // ones behind it and show up here.
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers.at(i).toStdString(), QStringLiteral("ER-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0')).toStdString());
    // Both threads moved the same counter, so it ends at the total, for example 1520 when all 20
    // new expenses were made.
    EXPECT_EQ(counter(QStringLiteral("expense"), 2025), count + fresh);
}
