// The stored shares of the dashboard: kept by the saves of every context of the store, counted only
// once complete under the company's country, and summed to the figures of a full computation. The
// change by change comparison lies with the reading's test, which checks both after every change.
#include "DashboardReadingSupport.h"

#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShareMarker.h"
#include "reports/DashboardShares.h"
#include "reports/DashboardSharesReading.h"
#include "store/PersistentStore.h"

#include <QMutex>
#include <QProcess>

#include <atomic>

#include <memory>
#include <optional>

namespace {

class DashboardSharesTest : public DashboardReadingTest
{
protected:
    DashboardSharesTest() { m_sharesFromTheStart = false; }

    DashboardMetrics::Inputs inputs(bool net, CompanyCountry country = CompanyCountry::germany) const
    {
        DashboardMetrics::Inputs inputs;
        inputs.net = net;
        inputs.now = m_now;
        inputs.country = country;
        inputs.currencyCode = country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
        inputs.chartMonths = DashboardFigures::chartMonths;
        return inputs;
    }

    // The figures computed in full from the records.
    DashboardMetrics full(bool net, CompanyCountry country = CompanyCountry::germany, const CompanyScope& scope = CompanyScope::main())
    {
        DashboardFigures::Request request;
        request.scope = scope;
        request.net = net;
        request.now = m_now;
        request.country = country;
        request.currencyCode = inputs(net, country).currencyCode;
        return fromAllRecords(request);
    }

    std::optional<DashboardMetrics> fromShares(
        bool net, CompanyCountry country = CompanyCountry::germany, const CompanyScope& scope = CompanyScope::main())
    {
        const Result<std::optional<DashboardMetrics>> read = DashboardSharesReading::metrics(view(), scope, inputs(net, country));
        EXPECT_TRUE(read.ok());
        return read ? read.value() : std::nullopt;
    }

    void complete(const CompanyScope& scope = CompanyScope::main())
    {
        ObjectContext own(view().store(), ObjectContext::Concurrency::PrivateQueue);
        own.performAndWait([&] { EXPECT_TRUE(DashboardShareComputation::complete(own, scope).ok()); });
    }

    // A company of a few records: paid, part-paid and open invoices, a cancelled one, expenses paid,
    // open and overdue.
    void fill()
    {
        Invoice* paid = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 3, 2));
        pay(paid, 119, at(2026, 3, 4));
        Invoice* partPaid = invoice(200, 0.07, QStringLiteral("sent"), at(2026, 1, 10));
        pay(partPaid, 100, at(2026, 2, 20));
        invoice(50, 0.19, QStringLiteral("sent"), at(2026, 3, 10));
        Invoice* cancelled = invoice(80, 0.19, QStringLiteral("cancelled"), at(2025, 11, 5));
        pay(cancelled, 95.2, at(2025, 12, 20));
        Invoice* cancellation = invoice(-80, 0.19, QStringLiteral("sent"), at(2026, 1, 6), QStringLiteral("cancellation"));
        cancellation->setOriginalInvoiceID(cancelled->id());
        cancelled->setCancelledByInvoiceID(cancellation->id());
        expense(59.5, at(2026, 3, 1), at(2026, 3, 3));
        expense(119, at(2026, 2, 1))->setDueDate(at(2026, 3, 1));
        expense(23.8, at(2026, 3, 12));
    }

    // Two years of a company, more than a few batches of the first computation: paid and open
    // invoices, a cancellation now and then, paid and open expenses. The open invoices come back.
    QList<Invoice*> fillHistory()
    {
        QList<Invoice*> open;
        for (int i = 0; i < 1600; ++i) {
            const Date date = at(2024 + i % 3 / 2, 1 + i % 12, 1 + i % 28);
            Invoice* document = invoice(40 + i % 90, i % 5 ? 0.19 : 0.07, i % 4 ? QStringLiteral("paid") : QStringLiteral("sent"), date);
            if (i % 4 == 0) {
                document->setDueDate(at(2026, 4, 1));
                open.append(document);
                continue;
            }
            pay(document, document->grossTotal(), at(2025 + i % 2, 1 + i % 3, 2 + i % 27));
            if (i % 97 == 1) {
                Invoice* cancellation = invoice(-document->netTotal(), 0.19, QStringLiteral("sent"), at(2026, 2, 3), QStringLiteral("cancellation"));
                cancellation->setOriginalInvoiceID(document->id());
                document->setStatusRaw(QStringLiteral("cancelled"));
                document->setCancelledByInvoiceID(cancellation->id());
            }
        }
        for (int i = 0; i < 2500; ++i) {
            Expense* cost = expense(10 + i % 300, at(2025, 1 + i % 12, 1 + i % 28),
                i % 6 ? std::optional(at(2025 + i % 2, 1 + i % 3, 5)) : std::nullopt);
            if (i % 6 == 0)
                cost->setDueDate(at(2026, 3, 1 + i % 28));
        }
        EXPECT_TRUE(view().save().ok());
        return open;
    }

    // The main company's shares computed in another process, on the same store file, started.
    std::unique_ptr<QProcess> completeInAnotherProcess()
    {
        auto other = std::make_unique<QProcess>();
        other->start(QStringLiteral(SHARES_WRITER_PATH), { storePath(), QStringLiteral("complete") });
        EXPECT_TRUE(other->waitForStarted());
        return other;
    }

    static void expectDone(QProcess& other)
    {
        if (other.state() != QProcess::NotRunning)
            EXPECT_TRUE(other.waitForFinished(120000));
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    }

    qsizetype markerCount()
    {
        FetchRequest markers(DashboardShare::entityDescription());
        markers.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()));
        return view().count(markers).value();
    }

    Date m_now = at(2026, 3, 18, 10);
};

// A store of an earlier version holds no shares: none are counted, nor read by the dashboard, until
// they are computed once.
TEST_F(DashboardSharesTest, CountOnlyOnceCompleteThenEqualAFullComputation)
{
    DashboardShares::install(*view().store());
    fill();
    ASSERT_SAVED(view());
    EXPECT_FALSE(fromShares(false)) << "counted before the shares were complete";
    DashboardFigures::Request before;
    before.now = m_now;
    const Result<std::optional<DashboardFigures>> early = DashboardFigures::read(view(), before);
    ASSERT_TRUE(early.ok());
    EXPECT_FALSE(early.value()) << "read before the shares were complete";
    complete();
    for (const bool net : { false, true }) {
        const DashboardMetrics expected = full(net);
        ASSERT_EQ(cents(expected.revenueThisMonth), net ? 10000 : 11900);
        EXPECT_EQ(fromShares(net), expected) << (net ? "net" : "gross");
        // The dashboard's reading takes them from here on.
        DashboardFigures::Request request;
        request.net = net;
        request.now = m_now;
        const Result<DashboardFigures> read = readShares(view(), request);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().metrics, expected);
    }
    // Asked again, it finds them complete: each record still counts once.
    complete();
    EXPECT_EQ(fromShares(false), full(false));
}

// The first computation reads a long history a batch at a time: more invoices and expenses than one
// batch takes, a cancellation far from its original, and shares computed once before (a changed
// country) that all go first. Each record still counts once.
TEST_F(DashboardSharesTest, ALongHistoryIsComputedInBatchesAndEachRecordCountsOnce)
{
    DashboardShares::install(*view().store());
    fill();
    Invoice* first = invoice(80, 0.19, QStringLiteral("cancelled"), at(2025, 6, 5));
    pay(first, 95.2, at(2025, 7, 1));
    for (int i = 0; i < 1200; ++i) {
        Invoice* made = invoice(10 + i % 7, 0.19, i % 3 ? QStringLiteral("paid") : QStringLiteral("sent"),
            at(2025, 1 + i % 12, 1 + i % 27));
        if (i % 3)
            pay(made, (10 + i % 7) * 1.19, at(2026, 1 + i % 3, 1 + i % 20));
    }
    Invoice* late = invoice(-80, 0.19, QStringLiteral("sent"), at(2026, 2, 6), QStringLiteral("cancellation"));
    late->setOriginalInvoiceID(first->id());
    first->setCancelledByInvoiceID(late->id());
    for (int i = 0; i < 2100; ++i)
        expense(5 + i % 11, at(2026, 1 + i % 3, 1 + i % 25), i % 2 ? std::optional<Date>(at(2026, 3, 1)) : std::nullopt);
    ASSERT_SAVED(view());
    complete();
    for (const bool net : { false, true })
        EXPECT_EQ(fromShares(net), full(net)) << (net ? "net" : "gross");
    // Computed again from scratch (as after a change of country): the rows of the first run go.
    FetchRequest marker(DashboardShare::entityDescription());
    marker.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()));
    for (DashboardShare* row : view().fetch<DashboardShare>(marker).valueOr({}))
        view().deleteObject(row);
    ASSERT_SAVED(view());
    complete();
    EXPECT_EQ(fromShares(false), full(false));
}

// Until the shares are computed, a reading on a context of its own computes the figures from the
// records, a batch at a time, to the figures of a full computation, the lists as a reading from the
// shares gives them; the window's own context, which holds records, is not read so.
TEST_F(DashboardSharesTest, UntilCompleteAReadingOfItsOwnComputesTheFiguresFromTheRecords)
{
    DashboardShares::install(*view().store());
    fill();
    fillHistory();
    DashboardFigures::Request request;
    request.now = m_now;
    EXPECT_FALSE(DashboardFigures::readFromRecords(view(), request).ok()) << "the window's context was read in batches";
    for (const bool net : { false, true }) {
        request.net = net;
        const std::optional<DashboardFigures> computed = readOnOwnContext(request);
        ASSERT_TRUE(computed);
        EXPECT_TRUE(computed->fromRecords);
        EXPECT_EQ(computed->metrics, full(net)) << (net ? "net" : "gross");
    }
    EXPECT_FALSE(fromShares(false)) << "the reading wrote shares";
    const std::optional<DashboardFigures> before = readOnOwnContext(request);
    complete();
    const std::optional<DashboardFigures> after = readOnOwnContext(request);
    ASSERT_TRUE(before && after);
    EXPECT_FALSE(after->fromRecords);
    EXPECT_EQ(after->metrics, before->metrics);
    EXPECT_EQ(after->recordCount, before->recordCount);
    EXPECT_EQ(after->firstOpenExpenses, before->firstOpenExpenses);
    EXPECT_EQ(after->firstRecentInvoices, before->firstRecentInvoices);
}

// Another window saves through a context of its own: its save writes its shares.
TEST_F(DashboardSharesTest, AnotherContextsSaveWritesItsShares)
{
    DashboardShares::install(*view().store());
    fill();
    Invoice* open = invoice(300, 0.19, QStringLiteral("sent"), at(2026, 3, 11));
    Expense* cost = expense(47.6, at(2026, 3, 5), at(2026, 3, 6));
    ASSERT_SAVED(view());
    complete();
    saveInAnotherContextAndMerge(controller(), *open, [](ObjectContext& other, ManagedObject& record) {
        auto* invoice = ManagedObject::as<Invoice>(&record);
        auto* payment = other.insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(357);
        payment->setDate(at(2026, 3, 15));
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(invoice);
        invoice->setStatusRaw(QStringLiteral("paid"));
    });
    saveInAnotherContextAndMerge(controller(), *cost, [](ObjectContext& other, ManagedObject& record) { other.deleteObject(&record); });
    const DashboardMetrics expected = full(false);
    EXPECT_EQ(cents(expected.revenueThisMonth), 11900 + 35700);
    EXPECT_EQ(fromShares(false), expected);
}

// Net amounts and the base currency follow the company's country: shares computed under another
// country no longer count once it changes, until they are computed again under the new one.
TEST_F(DashboardSharesTest, ACountryChangeTakesTheSharesOutUntilComputedAgain)
{
    DashboardShares::install(*view().store());
    auto* profile = view().insert<CompanyProfile>();
    profile->setCountry(QStringLiteral("DE"));
    fill();
    ASSERT_SAVED(view());
    complete();
    EXPECT_EQ(fromShares(true), full(true));

    profile->setCountry(QStringLiteral("CH"));
    ASSERT_SAVED(view());
    EXPECT_FALSE(fromShares(true, CompanyCountry::germany));
    EXPECT_FALSE(fromShares(true, CompanyCountry::switzerland));
    complete();
    const DashboardMetrics swiss = full(true, CompanyCountry::switzerland);
    // Expenses in euros have no amount in francs.
    EXPECT_EQ(swiss.unconvertedExpenseCount, 3);
    EXPECT_EQ(fromShares(true, CompanyCountry::switzerland), swiss);
    EXPECT_EQ(fromShares(false, CompanyCountry::switzerland), full(false, CompanyCountry::switzerland));
}

// Each company counts its own records under its own country, complete or not on its own.
TEST_F(DashboardSharesTest, EachCompanyCountsItsOwnShares)
{
    DashboardShares::install(*view().store());
    fill();
    auto* swiss = view().insert<AdditionalCompany>();
    swiss->setCountry(QStringLiteral("CH"));
    const CompanyScope other = CompanyScope::additional(swiss->id());
    Invoice* theirs = invoice(250, 0.081, QStringLiteral("paid"), at(2026, 3, 3));
    theirs->setCompanyID(swiss->id());
    pay(theirs, 270.25, at(2026, 3, 6));
    Expense* cost = expense(54, at(2026, 3, 2));
    cost->setCompanyID(swiss->id());
    cost->setCurrencyCode(QStringLiteral("CHF"));
    ASSERT_SAVED(view());
    complete(other);
    EXPECT_FALSE(fromShares(false)) << "the main company's shares were not computed yet";
    const DashboardMetrics expected = full(false, CompanyCountry::switzerland, other);
    ASSERT_EQ(cents(expected.revenueThisMonth), 27025);
    EXPECT_EQ(fromShares(false, CompanyCountry::switzerland, other), expected);
    EXPECT_EQ(fromShares(true, CompanyCountry::switzerland, other), full(true, CompanyCountry::switzerland, other));
    // Unsaved changes of the company's records count on top of its shares.
    ASSERT_EQ(cents(expected.openPayables), 5400);
    view().deleteObject(cost);
    theirs->setTrashedAt(m_now);
    ASSERT_TRUE(view().hasChanges());
    const std::optional<DashboardMetrics> unsaved = fromShares(false, CompanyCountry::switzerland, other);
    EXPECT_EQ(unsaved, full(false, CompanyCountry::switzerland, other));
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(cents(unsaved->revenueThisMonth), 0);
    EXPECT_EQ(cents(unsaved->openPayables), 0);
    EXPECT_FALSE(unsaved->hasExpenses);
    view().rollback();
    complete();
    EXPECT_EQ(fromShares(false), full(false));
}

// Saves of this process land while another computes the shares of the store written before they
// were kept: payments booked on open invoices and expenses paid, one save after the other until the
// other process is done. Each record's rows stand once, as its saved state gives them.
TEST_F(DashboardSharesTest, SavesWhileAnotherProcessComputesTheSharesCountOnce)
{
    const QList<Invoice*> open = fillHistory();
    const QList<Expense*> unpaid = companyRecords<Expense>(CompanyScope::main(),
        Predicate::notEqual(QStringLiteral("paymentStatusRaw"), QStringLiteral("paid")));
    ASSERT_GT(unpaid.size(), 100);
    DashboardShares::install(*view().store());
    const std::unique_ptr<QProcess> other = completeInAnotherProcess();
    ASSERT_TRUE(other->waitForReadyRead(60000));
    ASSERT_TRUE(other->readLine().startsWith("begun"));
    qsizetype saves = 0;
    while (!other->waitForFinished(0) && saves < open.size()) {
        pay(open.at(saves), 10 + double(saves % 7), at(2026, 3, 1 + int(saves % 17)));
        unpaid.value(saves % unpaid.size())->markPaid(at(2026, 3, 2 + int(saves % 15)), std::nullopt);
        ASSERT_SAVED(view());
        ++saves;
    }
    expectDone(*other);
    EXPECT_GT(saves, 0) << "no save landed while the shares were computed";
    for (const bool net : { false, true })
        EXPECT_EQ(fromShares(net), full(net)) << (net ? "net" : "gross") << " after " << saves << " saves";
    EXPECT_EQ(markerCount(), 1);
}

// Two processes compute the same company's shares at once: each batch replaces the rows of its
// records in a transaction no other writer comes between, so that every record counts once, and
// one marker stands.
TEST_F(DashboardSharesTest, TwoProcessesComputingAtOnceLeaveEachRecordsRowsOnce)
{
    fillHistory();
    const std::unique_ptr<QProcess> first = completeInAnotherProcess();
    const std::unique_ptr<QProcess> second = completeInAnotherProcess();
    expectDone(*first);
    expectDone(*second);
    for (const bool net : { false, true })
        EXPECT_EQ(fromShares(net), full(net)) << (net ? "net" : "gross");
    EXPECT_EQ(markerCount(), 1);
}

// The first computation writes its batches as ordinary saves: ten saves of the window on the
// interface thread meanwhile all land, none refused as busy, and each record still counts once.
TEST_F(DashboardSharesTest, TenSavesOnTheInterfaceThreadLandBesideTheComputation)
{
    const QList<Invoice*> open = fillHistory();
    DashboardShares::install(*view().store());
    ObjectContext own(view().store(), ObjectContext::Concurrency::PrivateQueue);
    own.setName(QStringLiteral("shares"));
    // Whose save committed, in their order: the computation's ("c") and the window's ("w").
    QMutex lock;
    QString order;
    const QMetaObject::Connection counting = QObject::connect(view().store(), &PersistentStore::didCommit, view().store(),
        [&](const HistoryTransaction& transaction) {
            QMutexLocker locker(&lock);
            order += transaction.contextName == QLatin1String("shares") ? QLatin1Char('c') : QLatin1Char('w');
        },
        Qt::DirectConnection);
    std::atomic<bool> done { false };
    Status completed;
    own.perform([&] {
        completed = DashboardShareComputation::complete(own, CompanyScope::main());
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { QMutexLocker locker(&lock); return order.contains(QLatin1Char('c')) || done; }));
    for (int i = 0; i < 10; ++i) {
        pay(open.at(i), 10 + i, at(2026, 3, 2 + i));
        const Status saved = view().saveIfChanged();
        ASSERT_TRUE(saved.ok()) << "save " << i << ": " << qPrintable(saved.error().fullDescription());
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done.load(); }, 120000));
    QObject::disconnect(counting);
    ASSERT_TRUE(completed.ok()) << qPrintable(completed.error().fullDescription());
    EXPECT_EQ(order.count(QLatin1Char('w')), 10);
    EXPECT_LT(order.indexOf(QLatin1Char('w')), order.lastIndexOf(QLatin1Char('c'))) << qPrintable(order);
    for (const bool net : { false, true })
        EXPECT_EQ(fromShares(net), full(net)) << (net ? "net" : "gross");
}

// Asked to stop (the program ends), the computation ends at the end of a batch: what it saved
// stays, nothing counts yet, and the next run goes on after the last batch saved instead of
// beginning anew.
TEST_F(DashboardSharesTest, AStoppedComputationGoesOnWhereItsLastBatchEnded)
{
    fillHistory();
    DashboardShares::install(*view().store());
    FetchRequest invoices(Invoice::entityDescription());
    const int invoiceCount = view().count(invoices).value();
    const int expenseCount = view().count(FetchRequest(Expense::entityDescription())).value();
    // Each kind ends with the range of fewer records than a batch takes; one save marks them complete.
    const int saves = invoiceCount / int(DashboardShareComputation::invoicesPerBatch) + 1
        + expenseCount / int(DashboardShareComputation::expensesPerBatch) + 1 + 1;
    ASSERT_GE(saves, 5);

    ObjectContext own(view().store(), ObjectContext::Concurrency::PrivateQueue);
    own.setName(QStringLiteral("shares"));
    std::atomic<int> written { 0 };
    const QMetaObject::Connection counting = QObject::connect(view().store(), &PersistentStore::didCommit, view().store(),
        [&](const HistoryTransaction& transaction) {
            if (transaction.contextName == QLatin1String("shares") && ++written == 2)
                own.requestStop();
        },
        Qt::DirectConnection);
    Status stopped;
    own.performAndWait([&] { stopped = DashboardShareComputation::complete(own, CompanyScope::main()); });
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code(), StoreErrorCode::WorkStopped);
    EXPECT_EQ(written.load(), 2);
    EXPECT_FALSE(fromShares(false)) << "counted before the shares were complete";
    EXPECT_TRUE(DashboardShareMarker::writtenThrough(view(), CompanyScope::main(), CompanyCountry::germany,
        DashboardShareRows::Records::invoices).value().has_value());

    written = 0;
    ObjectContext again(view().store(), ObjectContext::Concurrency::PrivateQueue);
    again.setName(QStringLiteral("shares"));
    Status completed;
    again.performAndWait([&] { completed = DashboardShareComputation::complete(again, CompanyScope::main()); });
    QObject::disconnect(counting);
    ASSERT_TRUE(completed.ok()) << qPrintable(completed.error().fullDescription());
    EXPECT_EQ(written.load(), saves - 2) << "the second run began anew";
    for (const bool net : { false, true })
        EXPECT_EQ(fromShares(net), full(net)) << (net ? "net" : "gross");
    EXPECT_EQ(markerCount(), 1);
    FetchRequest progress(DashboardShare::entityDescription());
    progress.where(Predicate::in(QStringLiteral("kindRaw"), { DashboardShare::invoicesWritten(), DashboardShare::expensesWritten() }));
    EXPECT_EQ(view().count(progress).value(), 0) << "the rows of progress stayed beside the marker";
}

// Without the hook a store's saves would leave the shares behind: none are written then.
TEST_F(DashboardSharesTest, SavesWriteNoSharesWithoutTheHook)
{
    fill();
    ASSERT_SAVED(view());
    EXPECT_EQ(view().count(DashboardShare::fetchRequest()).value(), 0);
    DashboardShares::install(*view().store());
    invoice(10, 0.19, QStringLiteral("sent"), at(2026, 3, 12));
    ASSERT_SAVED(view());
    EXPECT_EQ(view().count(DashboardShare::fetchRequest()).value(), 1);
}

} // namespace
