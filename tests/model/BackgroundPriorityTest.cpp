// The background contexts run below the interface thread and still hand their work to it.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/BackgroundPriority.h"
#include "store/BackgroundReading.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"

#include <algorithm>
#include <optional>

namespace {

// Checks that background store work runs at a lowered thread priority while its results still
// reach the interface side. Work handed to a reading or a background context records the nice
// value of the thread it runs on, and the test compares that with a value taken beforehand on its
// own thread. Since delivery is asynchronous, each test first waits for the result to arrive and
// only then checks the priorities.
struct NumbersRead
{
    QStringList numbers;
    int nice = 0;
};

class BackgroundPriorityTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        for (int i = 1; i <= 3; ++i)
            view().insert<Invoice>()->setInvoiceNumber(QStringLiteral("RE-%1").arg(i));
        ASSERT_SAVED(view());
    }

    // Nice values end at 19 on Linux, so the expectation is capped there: a test run started at
    // nice 19 still expects 19, not 19 plus niceSteps.
    static int backgroundNice(int interfaceNice) { return std::min(19, interfaceNice + BackgroundPriority::niceSteps); }
};

} // namespace

TEST_F(BackgroundPriorityTest, AReadingRunsBelowTheInterfaceThreadAndDeliversItsRows)
{
    const int interfaceNice = BackgroundPriority::currentNice();
    BackgroundReading reading(view().store(), QStringLiteral("numbers"));
    std::optional<NumbersRead> delivered;
    reading.start<NumbersRead>(
        [](ObjectContext& context) {
            NumbersRead read;
            read.nice = BackgroundPriority::currentNice();
            for (const Invoice* invoice :
                context.fetch<Invoice>(Invoice::fetchRequest().sortedBy(QStringLiteral("invoiceNumber"))).value())
                read.numbers.append(invoice->invoiceNumber());
            return read;
        },
        [&](NumbersRead read) { delivered = std::move(read); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delivered.has_value(); }, 20000));
    EXPECT_EQ(delivered->numbers, (QStringList { QStringLiteral("RE-1"), QStringLiteral("RE-2"), QStringLiteral("RE-3") }));
    EXPECT_EQ(delivered->nice, backgroundNice(interfaceNice));
    // Lowering names the reading's thread alone, not the process and its interface thread.
    EXPECT_EQ(BackgroundPriority::currentNice(), interfaceNice);
}

TEST_F(BackgroundPriorityTest, ASaveOfALoweredContextReachesTheViewContext)
{
    const int interfaceNice = BackgroundPriority::currentNice();
    std::unique_ptr<ObjectContext> background = controller().container().newBackgroundContext();
    int nice = interfaceNice;
    bool saved = false;
    // The block writes to nice and saved by reference, so both locals must outlive it.
    background->perform([&, context = background.get()] {
        nice = BackgroundPriority::currentNice();
        context->insert<Invoice>()->setInvoiceNumber(QStringLiteral("RE-4"));
        saved = context->saveIfChanged().ok();
    });
    // A failed count is taken as 0, so the wait goes on polling until RE-4 is visible or 20
    // seconds have passed.
    const auto merged = [&] {
        return view().count(Invoice::fetchRequest().where(
                   Predicate::equal(QStringLiteral("invoiceNumber"), QStringLiteral("RE-4"))))
                   .valueOr(0)
            == 1;
    };
    ASSERT_TRUE(TestSupport::waitUntil(merged, 20000));
    // The view can already count RE-4 before the block has assigned the result of saveIfChanged to
    // saved. Waiting for an empty block on the same context lets the first one finish before its
    // variables are read.
    background->performAndWait([] {});
    EXPECT_TRUE(saved);
    EXPECT_EQ(nice, backgroundNice(interfaceNice));
    EXPECT_EQ(BackgroundPriority::currentNice(), interfaceNice);
}
