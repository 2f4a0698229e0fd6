// The dashboard's lists, each read by its own condition, against the same lists picked out of all
// invoices and expenses: the review queue, the open expenses, the latest invoices without the hidden
// cancelled cases (and with them), and the recurring duplicates; and its figures, summed from the
// stored shares with the unsaved changes on top, against a full computation from all records.
#include "DashboardReadingSupport.h"

#include "reports/DashboardShares.h"
#include "reports/RecurringDuplicateReports.h"

#include "expenses/ExpenseReviewQueue.h"
#include "lists/CancelledDocuments.h"
#include "store/BackgroundReading.h"

#include <QSemaphore>

#include <atomic>
#include <functional>

namespace {

class DashboardFiguresTest : public DashboardReadingTest
{
protected:
    template <typename T> QList<T*> all(const Predicate& predicate, const QList<SortDescriptor>& order)
    {
        FetchRequest request(T::entityDescription());
        request.where(predicate);
        request.sortDescriptors = order;
        return view().fetch<T>(request).value();
    }

    void fill()
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setName(QStringLiteral("Wartung"));
        for (int i = 0; i < 14; ++i) {
            Invoice* document = invoice(100 + i, 0.19, i % 3 ? QStringLiteral("paid") : QStringLiteral("sent"), at(2026, 1 + i % 3, 1 + i));
            document->setCreatedAt(at(2026, 1, 1, 8, i));
            if (i == 4)
                document->setTrashedAt(m_now);
            if (i == 2 || i == 9) {
                // A cancelled case, the second with a correction of its original.
                Invoice* cancellation = invoice(-(100 + i), 0.19, QStringLiteral("sent"), at(2026, 3, 10 + i), QStringLiteral("cancellation"));
                cancellation->setOriginalInvoiceID(document->id());
                document->setStatusRaw(QStringLiteral("cancelled"));
                document->setCancelledByInvoiceID(cancellation->id());
                if (i == 9) {
                    Invoice* correction = invoice(5, 0.19, QStringLiteral("sent"), at(2026, 3, 12), QStringLiteral("correction"));
                    correction->setOriginalInvoiceID(document->id());
                }
            }
        }
        for (int i = 0; i < 2; ++i) {
            Invoice* twin = invoice(50, 0, QStringLiteral("draft"), at(2026, 3, 1));
            twin->setRecurringInvoice(recurring);
            twin->setServicePeriodStart(at(2026, 3, 1));
        }
        for (int i = 0; i < 9; ++i) {
            Expense* cost = expense(20 + i, at(2026, 2, 1 + i), i % 4 == 0 ? std::optional(at(2026, 2, 10)) : std::nullopt);
            if (i % 3)
                cost->setDueDate(at(2026, 3, 20 - i));
            if (i % 2)
                cost->setReviewedAt(at(2026, 2, 2));
            if (i == 5)
                cost->setDocumentKindRaw(QStringLiteral("creditNote"));
            if (i == 7)
                cost->setTrashedAt(m_now);
        }
        defaults().setValue(QLatin1String(RecurringDuplicate::reportingStartKey), at(2026, 1, 1).toDateTime());
        ASSERT_SAVED(view());
    }

    DashboardMetrics fromAll(const DashboardFigures::Request& request) { return fromAllRecords(request); }

    static void expectSame(const DashboardFigures& read, const DashboardFigures& expected)
    {
        EXPECT_EQ(read.reviewQueueCount, expected.reviewQueueCount);
        EXPECT_EQ(read.openExpenseCount, expected.openExpenseCount);
        EXPECT_EQ(read.firstOpenExpenses, expected.firstOpenExpenses);
        EXPECT_EQ(read.recentInvoiceCount, expected.recentInvoiceCount);
        EXPECT_EQ(read.firstRecentInvoices, expected.firstRecentInvoices);
        EXPECT_EQ(read.duplicates, expected.duplicates);
        EXPECT_EQ(read.recordCount, expected.recordCount);
        EXPECT_EQ(read.metrics, expected.metrics);
    }

    Date m_now = at(2026, 3, 18, 10);
};

TEST_F(DashboardFiguresTest, ListsReadByTheirConditionsEqualThoseOfAllRecords)
{
    fill();
    const Predicate notTrashed = Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    auto expectLists = [&](const char* state, qsizetype hiddenCount) {
        const QList<Invoice*> invoices = all<Invoice>(notTrashed,
            { SortDescriptor { QStringLiteral("invoiceDate"), false }, SortDescriptor { QStringLiteral("createdAt"), false } });
        const QList<Expense*> expenses = all<Expense>(DashboardMetrics::expensesPredicate(), {});
        ASSERT_GT(invoices.size(), 15);
        {
            for (const bool showCancelled : { false, true }) {
                SCOPED_TRACE(testing::Message() << state << (showCancelled ? ", cancelled shown" : ""));
                DashboardFigures::Request request;
                request.now = m_now;
                request.showCancelled = showCancelled;
                request.duplicatesSince = at(2026, 1, 1);
                const Result<DashboardFigures> read = readShares(view(), request);
                ASSERT_TRUE(read.ok());
                const DashboardFigures& figures = read.value();

                const QList<Expense*> queue = ExpenseReviewQueue::of(expenses);
                EXPECT_EQ(figures.reviewQueueCount, queue.size());
                EXPECT_EQ(DashboardFigures::reviewQueue(view(), request.scope).value(), queue);
                const QList<Expense*> open = DashboardMetrics::openExpenses(expenses);
                EXPECT_EQ(figures.openExpenseCount, open.size());
                EXPECT_EQ(figures.firstOpenExpenses, BackgroundReading::idsOf(open.mid(0, DashboardFigures::openExpensesShown)));

                QList<Invoice*> recent = invoices;
                if (!showCancelled) {
                    const QSet<QUuid> hidden = CancelledDocuments::hiddenIDs(invoices).ids;
                    ASSERT_EQ(hidden.size(), hiddenCount);
                    recent.removeIf([&hidden](const Invoice* invoice) { return hidden.contains(invoice->id()); });
                }
                EXPECT_EQ(figures.recentInvoiceCount, recent.size());
                EXPECT_EQ(figures.firstRecentInvoices, BackgroundReading::idsOf(recent.mid(0, DashboardFigures::recentInvoicesShown)));

                const QList<RecurringDuplicate> duplicates = RecurringDuplicateReports::find(invoices, request.duplicatesSince);
                ASSERT_EQ(duplicates.size(), 1);
                ASSERT_EQ(figures.duplicates.size(), 1);
                EXPECT_EQ(figures.duplicates.first(), BackgroundReading::idsOf(duplicates.first().invoices()));
                EXPECT_EQ(figures.recordCount, invoices.size() + expenses.size());
                EXPECT_EQ(figures.metrics, fromAll(request));

                // Saved, a context of its own that holds no record yet reads the same lists, each
                // record whole from the fetch that finds it.
                if (view().hasChanges())
                    continue;
                ObjectContext reader(view().store(), ObjectContext::Concurrency::PrivateQueue);
                std::optional<DashboardFigures> own;
                reader.performAndWait([&] {
                    if (reader.registeredObjectCount() != 0 || !reader.beginReadTransaction().ok())
                        return;
                    Result<DashboardFigures> ownRead = readShares(reader, request);
                    reader.endReadTransaction();
                    if (ownRead.ok())
                        own = std::move(ownRead).value();
                });
                ASSERT_TRUE(own.has_value());
                expectSame(*own, figures);

            }
        }
    };
    expectLists("saved", 5);

    // Unsaved: an open expense paid, a paid one open again, an open one trashed, one inserted that
    // is owed, and a cancellation of one more invoice.
    const QList<Expense*> expenses = all<Expense>(DashboardMetrics::expensesPredicate(), {});
    ASSERT_GE(expenses.size(), 8);
    int paidChanged = 0;
    int openChanged = 0;
    for (Expense* cost : expenses) {
        if (!cost->hasPaidStatus() && openChanged == 0 && cost->documentKindRaw() != QLatin1String("creditNote")) {
            cost->markPaid(m_now, std::nullopt);
            ++openChanged;
        } else if (cost->hasPaidStatus() && paidChanged == 0) {
            cost->setPaymentStatusRaw(QStringLiteral("open"));
            cost->setPaidDate(std::nullopt);
            ++paidChanged;
        } else if (!cost->hasPaidStatus() && openChanged == 1) {
            cost->setTrashedAt(m_now);
            ++openChanged;
        }
    }
    ASSERT_EQ(paidChanged + openChanged, 3);
    expense(42, at(2026, 3, 1))->setDueDate(at(2026, 3, 5));
    const QList<Invoice*> sent = all<Invoice>(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))
            && Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("standard")) && notTrashed,
        {});
    ASSERT_FALSE(sent.isEmpty());
    Invoice* cancelled = sent.first();
    Invoice* cancellation = invoice(-50, 0.19, QStringLiteral("sent"), at(2026, 3, 17), QStringLiteral("cancellation"));
    cancellation->setOriginalInvoiceID(cancelled->id());
    cancelled->setStatusRaw(QStringLiteral("cancelled"));
    cancelled->setCancelledByInvoiceID(cancellation->id());
    expectLists("unsaved", 7);
}

// The figures summed from the stored shares equal a full computation over all paid and outstanding
// invoices and all expenses: with payments, paid marks and refunds of older years, originals and
// their refunds on either side of the start, drafts, trashed and locked records, foreign currency;
// before and after unsaved changes, and after another save.
TEST_F(DashboardFiguresTest, FiguresSummedFromTheSharesEqualAFullComputation)
{
    auto paidIn = [this](double net, const Date& date, const Date& paidOn) {
        Invoice* document = invoice(net, 0.19, QStringLiteral("paid"), date);
        pay(document, document->grossTotal(), paidOn);
        return document;
    };
    auto refund = [this](Invoice* original, const QString& type, const Date& date) {
        Invoice* document = invoice(-original->netTotal(), 0.19, QStringLiteral("sent"), date, type);
        document->setOriginalInvoiceID(original->id());
        if (type == QLatin1String("cancellation")) {
            original->setStatusRaw(QStringLiteral("cancelled"));
            original->setCancelledByInvoiceID(document->id());
        }
        return document;
    };
    paidIn(100, at(2023, 4, 2), at(2023, 4, 20));
    Invoice* paidLate = paidIn(210, at(2024, 5, 6), at(2026, 2, 3));
    Invoice* markedPaid = invoice(330, 0.07, QStringLiteral("paid"), at(2024, 6, 1));
    markedPaid->setPaidDate(at(2026, 1, 15));
    refund(paidIn(80, at(2024, 3, 1), at(2024, 4, 1)), QStringLiteral("cancellation"), at(2024, 9, 1));
    Invoice* lateOriginal = paidIn(150, at(2024, 10, 1), at(2026, 2, 10));
    refund(lateOriginal, QStringLiteral("creditNote"), at(2024, 12, 1));
    refund(paidIn(60, at(2023, 2, 1), at(2023, 2, 15)), QStringLiteral("creditNote"), at(2026, 2, 20));
    Invoice* oldOpen = invoice(45, 0.19, QStringLiteral("sent"), at(2023, 8, 1));
    pay(oldOpen, 20, at(2023, 9, 1));
    invoice(500, 0.19, QStringLiteral("draft"), at(2024, 1, 1));
    invoice(70, 0.19, QStringLiteral("draft"), at(2026, 3, 1));
    paidIn(90, at(2026, 2, 1), at(2026, 2, 2))->setTrashedAt(m_now);
    paidIn(40, at(2025, 11, 3), at(2025, 12, 1));
    Invoice* paidThisMonth = paidIn(25, at(2026, 3, 2), at(2026, 3, 4));

    expense(35, at(2023, 5, 1), at(2023, 5, 10));
    Expense* oldUnpaid = expense(119, at(2022, 7, 1));
    oldUnpaid->setDueDate(at(2022, 8, 1));
    Expense* paidLater = expense(238, at(2024, 11, 1), at(2026, 2, 5));
    Expense* dollarsOpen = expense(50, at(2024, 2, 1));
    dollarsOpen->setCurrencyCode(QStringLiteral("USD"));
    Expense* dollarsPaid = expense(60, at(2025, 9, 1), at(2026, 1, 20));
    dollarsPaid->setCurrencyCode(QStringLiteral("USD"));
    dollarsPaid->setGrossInBaseCurrencyValue(55.37);
    expense(77, at(2026, 2, 14), at(2026, 2, 16))->setTrashedAt(m_now);
    Expense* locked = expense(88, at(2024, 4, 4), at(2026, 3, 2));
    locked->setTrashedAt(m_now);
    locked->setLockedAt(m_now);
    expense(12.5, at(2026, 3, 3), at(2026, 3, 5))->setDocumentKindRaw(QStringLiteral("creditNote"));
    expense(19.99, at(2026, 3, 6), std::nullopt, true);
    // Paid this year and read from their stored rows alone: the tax rules of the net amounts, and one
    // without an amount in euros.
    Expense* reverseCharge = expense(140, at(2026, 1, 8), at(2026, 1, 9));
    reverseCharge->setTaxTreatmentRaw(QStringLiteral("reverseCharge"));
    Expense* smallBusiness = expense(59.5, at(2025, 12, 20), at(2026, 2, 11));
    smallBusiness->setOwnSmallBusiness(true);
    Expense* dollarsThisYear = expense(33, at(2026, 2, 2), at(2026, 2, 3));
    dollarsThisYear->setCurrencyCode(QStringLiteral("USD"));
    // Paid in the first of the counted months, the other end of the stored rows read from then on.
    expense(47.6, at(2025, 10, 15), at(2025, 10, 20));
    ASSERT_SAVED(view());

    auto request = [this](bool net) {
        DashboardFigures::Request request;
        request.net = net;
        request.now = m_now;
        return request;
    };
    // Saved, the figures are also read on a context of their own that holds no record yet, as the
    // dashboard reads them first.
    auto expectEqual = [&](const char* state) {
        for (const bool net : { false, true }) {
            const DashboardMetrics expected = fromAll(request(net));
            const Result<DashboardFigures> read = readShares(view(), request(net));
            ASSERT_TRUE(read.ok()) << state;
            EXPECT_EQ(read.value().metrics, expected) << state << (net ? " net" : " gross");
            if (view().hasChanges())
                continue;
            const std::optional<DashboardFigures> own = readOnOwnContext(request(net));
            ASSERT_TRUE(own.has_value()) << state;
            EXPECT_EQ(own->metrics, expected) << state << (net ? " net" : " gross") << ", on a context of its own";
        }
    };
    expectEqual("saved");
    // The fixture reaches into older years: the late payment, the paid mark and the refund of an
    // original paid late all count this year, and the old unpaid expenses are still owed.
    const DashboardMetrics gross = fromAll(request(false));
    EXPECT_GT(cents(gross.revenueThisYear), cents(paidLate->grossTotal()));
    EXPECT_GT(cents(gross.revenueThisYear - gross.revenueThisMonth), cents(markedPaid->grossTotal()));
    EXPECT_EQ(cents(gross.openPayables), 11900);
    EXPECT_EQ(gross.unconvertedExpenseCount, 2);
    EXPECT_EQ(gross.overduePayableCount, 1);

    // Unsaved: an old invoice paid today, an invoice of this month dated back into an older year
    // (its payment still counts), an old expense paid today, an old paid one open again, an old open
    // one trashed, and an old one inserted that is still owed.
    pay(oldOpen, 33.55, m_now);
    paidThisMonth->setInvoiceDate(at(2024, 1, 5));
    paidLater->setPaymentStatusRaw(QStringLiteral("open"));
    paidLater->setPaidDate(std::nullopt);
    expense(35, at(2023, 5, 1), at(2026, 3, 17));
    oldUnpaid->setTrashedAt(m_now);
    expense(64, at(2021, 1, 4));
    // Paid ones of this year changed or deleted here, whose stored rows say otherwise.
    reverseCharge->setTaxTreatmentRaw(QStringLiteral("standard"));
    dollarsThisYear->setGrossInBaseCurrencyValue(30.12);
    view().deleteObject(smallBusiness);
    expectEqual("unsaved");

    // Saved, and changed and saved again: an expense deleted, the original of a refund paid on
    // another day, an old invoice paid today.
    ASSERT_SAVED(view());
    expectEqual("saved");
    view().deleteObject(dollarsOpen);
    lateOriginal->payments().value(0)->setDate(at(2025, 12, 30));
    paidIn(10, at(2022, 1, 1), m_now);
    expectEqual("changed again");
    ASSERT_SAVED(view());
    expectEqual("saved again");
}

// Read on a context of its own, whether any live expense is left follows every save: the only live
// one trashed, a trashed one taken back, one of another company moved here, one added and deleted again.
TEST_F(DashboardFiguresTest, WhetherAnyExpenseIsLeftFollowsEverySave)
{
    Expense* live = expense(30, at(2023, 5, 1), at(2023, 5, 10));
    Expense* trashed = expense(40, at(2023, 6, 1), at(2023, 6, 10));
    trashed->setTrashedAt(m_now);
    Expense* elsewhere = expense(50, at(2023, 7, 1), at(2023, 7, 10));
    elsewhere->setCompanyID(QUuid::createUuid());
    ASSERT_SAVED(view());

    DashboardFigures::Request request;
    request.now = m_now;
    ASSERT_TRUE(readOnOwnContext(request).has_value());
    EXPECT_TRUE(readOnOwnContext(request)->metrics.hasExpenses);
    Expense* added = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        { "the only live one trashed", [&] { live->setTrashedAt(m_now); } },
        { "a trashed one taken back", [&] { trashed->setTrashedAt(std::nullopt); } },
        { "trashed again", [&] { trashed->setTrashedAt(m_now); } },
        { "one of another company moved here", [&] { elsewhere->setCompanyID(std::nullopt); } },
        { "one added, the moved one trashed", [&] {
             added = expense(60, at(2023, 8, 1), at(2023, 8, 10));
             elsewhere->setTrashedAt(m_now);
         } },
        { "the added one deleted", [&] { view().deleteObject(added); } },
    };
    bool any = true;
    for (const auto& [what, change] : steps) {
        change();
        const Result<DashboardFigures> unsaved = readShares(view(), request);
        ASSERT_TRUE(unsaved.ok()) << what;
        EXPECT_EQ(unsaved.value().metrics, fromAll(request)) << what << ", unsaved";
        ASSERT_SAVED(view());
        const std::optional<DashboardFigures> again = readOnOwnContext(request);
        ASSERT_TRUE(again) << what;
        EXPECT_EQ(again->metrics, fromAll(request)) << what;
        any = any && again->metrics.hasExpenses;
    }
    // The steps pass through none being left and back.
    EXPECT_FALSE(any);
    EXPECT_FALSE(fromAll(request).hasExpenses);
}

} // namespace

// Saves that go on while the dashboard reads on a context of its own: each reading gives the figures
// of one state of the store, before or after a save, never parts of both, summed from the stored
// shares that the saves keep. Each save moves an invoice between the older
// invoices and this month, halves or doubles its payment, and takes an expense's payment out of this
// year or puts it back; every save succeeds.
TEST_F(DashboardFiguresTest, ReadingWhileSavesGoOnGivesTheFiguresOfOneState)
{
    fill();
    Invoice* moved = invoice(100, 0.19, QStringLiteral("sent"), at(2023, 5, 1));
    InvoicePayment* payment = pay(moved, moved->grossTotal(), at(2026, 3, 5));
    Expense* cost = expense(59.5, at(2026, 2, 20), at(2026, 3, 2));
    ASSERT_SAVED(view());
    const ObjectID invoiceID = moved->objectID();
    const ObjectID paymentID = payment->objectID();
    const ObjectID expenseID = cost->objectID();
    const double gross = moved->grossTotal();

    DashboardFigures::Request request;
    request.now = m_now;
    // The two states the saves switch between, each read on one context.
    const auto setState = [&](ObjectContext& context, bool second) {
        auto* invoice = ManagedObject::as<Invoice>(context.existingObject(invoiceID).value());
        auto* paid = ManagedObject::as<InvoicePayment>(context.existingObject(paymentID).value());
        auto* expense = ManagedObject::as<Expense>(context.existingObject(expenseID).value());
        ASSERT_TRUE(invoice && paid && expense);
        invoice->setInvoiceDate(second ? at(2026, 3, 1) : at(2023, 5, 1));
        paid->setAmount(second ? Money::roundedToCents(gross / 2) : gross);
        expense->setPaidDate(second ? at(2025, 6, 1) : at(2026, 3, 2));
    };
    std::vector<DashboardMetrics> states;
    for (const bool second : { true, false }) {
        setState(view(), second);
        ASSERT_SAVED(view());
        states.push_back(fromAll(request));
    }
    ASSERT_NE(states[0].revenueThisMonth, states[1].revenueThisMonth);
    ASSERT_NE(states[0].expensesThisYear, states[1].expensesThisYear);

    // One save sent off before each reading, which it meets somewhere on the way.
    auto writer = controller().container().newBackgroundContext();
    QSemaphore saved;
    std::atomic_int failed = 0;
    constexpr int readings = 40;
    for (int reading = 0; reading < readings; ++reading) {
        writer->perform([&, second = reading % 2 == 0] {
            setState(*writer, second);
            if (!writer->save().ok())
                ++failed;
            saved.release();
        });
        const std::optional<DashboardFigures> figures = readOnOwnContext(request);
        if (!figures) {
            ADD_FAILURE() << "reading " << reading << " failed";
            continue;
        }
        const DashboardMetrics& read = figures->metrics;
        EXPECT_TRUE(read == states[0] || read == states[1]) << "reading " << reading << ": month " << read.revenueThisMonth
                                                           << ", year's expenses " << read.expensesThisYear;
    }
    saved.acquire(readings);
    EXPECT_EQ(failed.load(), 0);
}
