// A quit while the program's background work runs on a store of an earlier version: the first
// computation of the dashboard's shares and the numbering of the expenses stop at the end of the
// batch under way, what they saved stays whole, and the next start goes on where they stopped.
// (The desktop search index's rebuild and a receipt reading are asked to stop in their own tests.)
#include "ShellFixture.h"

#include "model/DashboardShare.h"
#include "reports/DashboardShareComputation.h"
#include "store/PersistentStore.h"

#include <QMutex>
#include <QWaitCondition>
#include <QSet>

#include <atomic>

namespace {

class QuitDuringWork : public ShellTest
{
protected:
    void TearDown() override
    {
        releaseHeldWork();
        m_app.reset();
        ShellTest::TearDown();
    }

    // Starts the application with its window on the store, counting the saves of the work named.
    // Held, the work waits after its first save until the quit is asked: a work faster than the
    // look at its saves would otherwise be done before the quit.
    void start(const QString& work, bool held = false)
    {
        m_saves = 0;
        m_held = held;
        m_quitting = false;
        m_counting = QObject::connect(&m_controller->container().store(), &PersistentStore::didCommit,
            &m_controller->container().store(),
            [this, work](const HistoryTransaction& transaction) {
                if (transaction.contextName != work)
                    return;
                ++m_saves;
                QMutexLocker locker(&m_holdMutex);
                while (m_held && !m_quitting)
                    m_quitAsked.wait(&m_holdMutex);
            },
            Qt::DirectConnection);
        m_app = std::make_unique<TallwickApp>([this] { return services(); });
        m_app->openMainWindow();
    }

    // What the process does once its event loop has ended at a quit (Strg+Q, the last window
    // closed, SIGTERM): the application goes with its windows, then the store is closed. How many
    // saves of the work came after the quit was asked.
    int quit()
    {
        const int before = m_saves;
        releaseHeldWork();
        m_app.reset();
        m_controller->closeStore();
        QObject::disconnect(m_counting);
        return m_saves - before;
    }

    void releaseHeldWork()
    {
        QMutexLocker locker(&m_holdMutex);
        m_quitting = true;
        m_quitAsked.wakeAll();
    }

    // The store opened anew, as the next start opens it, without the application.
    void reopen()
    {
        m_controller.reset();
        m_controller = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Tallwick.sqlite")), m_defaults.get());
        ASSERT_FALSE(m_controller->loadState()->error().has_value());
    }

    int count(const FetchRequest& request) { return view().count(request).valueOr(-1); }
    int shares(const QString& kind)
    {
        FetchRequest request(DashboardShare::entityDescription());
        request.where(Predicate::equal(QStringLiteral("kindRaw"), kind));
        return count(request);
    }

    std::unique_ptr<TallwickApp> m_app;
    std::atomic<int> m_saves = 0;
    QMetaObject::Connection m_counting;
    QMutex m_holdMutex;
    QWaitCondition m_quitAsked;
    bool m_held = false;
    bool m_quitting = false;
};

const QString sharesWork = QStringLiteral("dashboardShares");
const QString numbersWork = QStringLiteral("expenseNumbers");

TEST_F(QuitDuringWork, TheFirstComputationOfTheSharesStopsAndGoesOnAtTheNextStart)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    // Written before the shares were kept: ten batches of sent invoices, each owed once.
    const int invoices = 10 * int(DashboardShareComputation::invoicesPerBatch);
    const Date day = Date::now().addingDays(-20);
    for (int i = 0; i < invoices; ++i) {
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i));
        invoice->setInvoiceDate(day);
        invoice->setDueDate(day.addingDays(30));
        auto* line = view().insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(100);
        line->setInvoice(invoice);
        invoice->setNetTotal(100);
        invoice->setVatTotal(19);
        invoice->setGrossTotal(119);
    }
    ASSERT_TRUE(view().saveIfChanged().ok());

    start(sharesWork);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_saves >= 1; }, 120000));
    EXPECT_LE(quit(), 1) << "the computation went on after the quit";
    reopen();
    EXPECT_EQ(shares(DashboardShare::marker()), 0) << "the computation ran to its end after the quit";
    EXPECT_EQ(shares(DashboardShare::invoicesWritten()), 1);
    const int receivablesBefore = shares(DashboardShare::receivable());
    EXPECT_GT(receivablesBefore, 0);
    EXPECT_LT(receivablesBefore, invoices);

    // The next start goes on after the batches saved: fewer saves than a computation from the start.
    reopen();
    start(sharesWork);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shares(DashboardShare::marker()) == 1; }, 120000));
    // From the start: the ranges of the invoices and the last one after them, the range of the
    // expenses (none), and the marker.
    const int fromTheStart = invoices / int(DashboardShareComputation::invoicesPerBatch) + 1 + 1 + 1;
    EXPECT_LT(m_saves.load(), fromTheStart) << "the computation began anew";
    EXPECT_EQ(shares(DashboardShare::receivable()), invoices);
    FetchRequest owners(DashboardShare::entityDescription());
    owners.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::receivable()));
    owners.propertiesToFetch = { FetchExpression::property(QStringLiteral("ownerID")) };
    QSet<QUuid> distinct;
    ASSERT_TRUE(view().fetchValues(owners, [&](const QVariantList& row) { distinct.insert(row.at(0).toUuid()); }).ok());
    EXPECT_EQ(distinct.size(), invoices) << "a record counts twice";
    EXPECT_EQ(shares(DashboardShare::invoicesWritten()) + shares(DashboardShare::expensesWritten()), 0);
}

TEST_F(QuitDuringWork, TheNumberingOfExpensesStopsAndGoesOnAtTheNextStart)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    // Captured without a number more than five minutes ago, as many as many slices of the numbering take.
    const int expenses = 6000;
    const Date captured = Date::now().addingSeconds(-3600);
    for (int i = 0; i < expenses; ++i) {
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setInvoiceDate(captured);
        expense->setSellerName(QStringLiteral("Lieferant %1").arg(i));
        expense->setCreatedAt(captured);
    }
    ASSERT_TRUE(view().saveIfChanged().ok());
    FetchRequest unnumbered(Expense::entityDescription());
    unnumbered.where(Predicate::equal(QStringLiteral("internalNumber"), QVariant()));

    start(numbersWork, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_saves >= 1; }, 120000));
    EXPECT_LE(quit(), 1) << "the numbering went on after the quit";
    reopen();
    const int left = count(unnumbered);
    EXPECT_GT(left, 0) << "the numbering ran to its end after the quit";
    EXPECT_LT(left, expenses);

    reopen();
    start(numbersWork);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return count(unnumbered) == 0; }, 120000));
    FetchRequest numbers(Expense::entityDescription());
    numbers.propertiesToFetch = { FetchExpression::property(QStringLiteral("internalNumber")) };
    QSet<QString> distinct;
    ASSERT_TRUE(view().fetchValues(numbers, [&](const QVariantList& row) { distinct.insert(row.at(0).toString()); }).ok());
    EXPECT_EQ(distinct.size(), expenses) << "a number was given twice";
}

} // namespace
