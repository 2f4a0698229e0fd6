// The dashboard's figures followed change by change: after every saved change of a table (new,
// edited, paid, cancelled, trashed and deleted invoices, payments added and removed, documents of
// another year, expenses and quotes) the followed figures equal a full computation to the cent, in
// gross and in net amounts.
#include "DashboardReadingSupport.h"

#include "payments/InvoicePaymentLedger.h"
#include "reports/DashboardShares.h"
#include "store/PersistentHistory.h"

#include <functional>
#include <memory>

namespace {

class DashboardLedgerTest : public DashboardReadingTest
{
protected:
    DashboardFigures::Request request(bool net) const
    {
        DashboardFigures::Request request;
        request.net = net;
        request.now = m_now;
        return request;
    }

    // The figures computed in full from the records, whether or not the store keeps their shares.
    DashboardFigures full(bool net)
    {
        DashboardFigures figures;
        Result<std::shared_ptr<DashboardLedger>> ledger = DashboardFigures::readFigures(view(), request(net));
        EXPECT_TRUE(ledger.ok() && ledger.value()->isComplete());
        if (ledger) {
            figures.ledger = std::move(ledger).value();
            figures.metrics = figures.ledger->metrics();
        }
        return figures;
    }

    // The ledger of a first reading as the window makes it, on a context of its own.
    std::shared_ptr<DashboardLedger> ledgerOnOwnContext(bool net)
    {
        std::shared_ptr<DashboardLedger> ledger = readFiguresOnOwnContext(request(net));
        EXPECT_TRUE(ledger) << "read on a context of its own";
        return ledger;
    }

    // The figures summed from the stored shares; empty figures unless the shares are complete.
    DashboardMetrics fromShares(bool net, int openQuotes)
    {
        DashboardMetrics::Inputs inputs;
        inputs.net = net;
        inputs.now = m_now;
        inputs.chartMonths = DashboardFigures::chartMonths;
        inputs.openQuoteCount = openQuotes;
        const Result<std::optional<DashboardMetrics>> read = DashboardShares::metrics(view(), CompanyScope::main(), inputs);
        EXPECT_TRUE(read.ok());
        EXPECT_TRUE(read.ok() && read.value().has_value()) << "the shares are not complete";
        return read.ok() && read.value() ? *read.value() : DashboardMetrics();
    }

    // The shares of a store written before they were kept, computed on a context of its own.
    void completeShares()
    {
        DashboardShares::install(*view().store());
        ObjectContext own(view().store(), ObjectContext::Concurrency::PrivateQueue);
        own.performAndWait([&] { EXPECT_TRUE(DashboardShares::complete(own, CompanyScope::main()).ok()); });
    }

    InvoiceLineItem* firstLine(Invoice* document) { return document->lineItems().value(0); }

    void setNet(Invoice* document, double net, double rate = 0.19)
    {
        firstLine(document)->setUnitPrice(net);
        document->setNetTotal(net);
        document->setVatTotal(Money::roundedToCents(net * rate));
        document->setGrossTotal(Money::roundedToCents(net * (1 + rate)));
    }

    Date m_now = at(2026, 3, 18, 10);
};

TEST_F(DashboardLedgerTest, FollowedFiguresEqualAFullComputationAfterEveryChange)
{
    // A small company of two years: paid, part-paid and open invoices, a cancelled case, expenses
    // paid and open, one of them in dollars without a euro amount, and two waiting quotes.
    Invoice* paidThisMonth = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 3, 2));
    pay(paidThisMonth, 119, at(2026, 3, 4));
    Invoice* partPaid = invoice(200, 0.19, QStringLiteral("sent"), at(2026, 2, 10));
    pay(partPaid, 100, at(2026, 2, 20));
    Invoice* open = invoice(50, 0.07, QStringLiteral("sent"), at(2026, 3, 10));
    Invoice* lastYear = invoice(300, 0.19, QStringLiteral("paid"), at(2025, 11, 3));
    pay(lastYear, 357, at(2025, 12, 1));
    Invoice* cancelledOriginal = invoice(80, 0.19, QStringLiteral("paid"), at(2026, 1, 5));
    InvoicePayment* originalPayment = pay(cancelledOriginal, 95.2, at(2026, 1, 20));
    Expense* paidExpense = expense(59.5, at(2026, 3, 1), at(2026, 3, 3));
    Expense* openExpense = expense(119, at(2026, 2, 1));
    openExpense->setDueDate(at(2026, 3, 1));
    Expense* dollars = expense(40, at(2026, 3, 5));
    dollars->setCurrencyCode(QStringLiteral("USD"));
    for (int i = 0; i < 2; ++i) {
        auto* quote = view().insert<Quote>();
        quote->setStatusRaw(QStringLiteral("sent"));
    }
    ASSERT_SAVED(view());

    DashboardFigures gross = full(false);
    DashboardFigures net = full(true);
    ASSERT_TRUE(gross.ledger && net.ledger);
    ASSERT_EQ(cents(gross.metrics.revenueThisMonth), 11900);
    // The stored shares, computed once from the records and kept by every save from then on.
    completeShares();
    EXPECT_EQ(fromShares(false, 2), gross.metrics);
    EXPECT_EQ(fromShares(true, 2), net.metrics);
    int fallbacks = 0;
    auto follow = [&](const SavedChanges& changes) {
        for (DashboardFigures* figures : { &gross, &net }) {
            if (!figures->ledger->follow(view(), CompanyScope::main(), changes))
                ++fallbacks;
        }
    };
    QObject::connect(&view(), &ObjectContext::didSave, &view(), follow);
    // Ledgers read on a context of their own follow the same changes: one read before the first
    // change, and one read anew after each change and followed through the next, so that every state
    // of the table (refunds and originals, late payments) is once read and then followed.
    std::shared_ptr<DashboardLedger> sideFromTheStart = ledgerOnOwnContext(false);
    std::shared_ptr<DashboardLedger> sideOfTheLastState = ledgerOnOwnContext(true);
    ASSERT_TRUE(sideFromTheStart && sideOfTheLastState);
    QObject::connect(&view(), &ObjectContext::didSave, &view(), [&](const SavedChanges& saved) {
        for (const std::shared_ptr<DashboardLedger>& ledger : { sideFromTheStart, sideOfTheLastState }) {
            if (!ledger->follow(view(), CompanyScope::main(), saved))
                ++fallbacks;
        }
    });

    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    Invoice* added = nullptr;
    InvoicePayment* addedPayment = nullptr;
    Expense* newExpense = nullptr;
    const QList<Change> changes = {
        { "new invoice paid this month",
            [&] {
                added = invoice(40, 0.19, QStringLiteral("paid"), at(2026, 3, 12));
                addedPayment = pay(added, 47.6, at(2026, 3, 14));
            } },
        { "amount of an open invoice edited", [&] { setNet(open, 75, 0.07); } },
        { "amount of a paid invoice edited", [&] { setNet(added, 60); } },
        { "payment moved to last month", [&] { addedPayment->setDate(at(2026, 2, 27)); } },
        { "payment moved to last year", [&] { addedPayment->setDate(at(2025, 12, 30)); } },
        { "invoice date moved into another year", [&] { open->setInvoiceDate(at(2025, 12, 20)); } },
        { "payment added to a part-paid invoice", [&] { pay(partPaid, 50, at(2026, 3, 16)); } },
        { "rest paid, status paid",
            [&] {
                pay(partPaid, 88, at(2026, 3, 17));
                partPaid->setStatusRaw(QStringLiteral("paid"));
            } },
        { "payment removed", [&] { view().deleteObject(partPaid->payments().value(0)); } },
        { "status back to sent", [&] { partPaid->setStatusRaw(QStringLiteral("sent")); } },
        { "document of another year, paid then",
            [&] {
                Invoice* old = invoice(500, 0.19, QStringLiteral("paid"), at(2024, 4, 1));
                pay(old, 595, at(2024, 4, 20));
            } },
        { "invoice made a draft", [&] { open->setStatusRaw(QStringLiteral("draft")); } },
        { "draft issued again", [&] { open->setStatusRaw(QStringLiteral("sent")); } },
        { "cancellation of a paid invoice",
            [&] {
                Invoice* cancellation = invoice(-80, 0.19, QStringLiteral("sent"), at(2026, 3, 6), QStringLiteral("cancellation"));
                cancellation->setOriginalInvoiceID(cancelledOriginal->id());
                cancelledOriginal->setStatusRaw(QStringLiteral("cancelled"));
                cancelledOriginal->setCancelledByInvoiceID(cancellation->id());
            } },
        { "receipt of the cancelled original moved into this month", [&] { originalPayment->setDate(at(2026, 3, 1)); } },
        // Only the original changes: its cancellation has no receipt left to give back.
        { "receipt of the cancelled original taken back", [&] { view().deleteObject(originalPayment); } },
        { "credit note on an invoice paid last year",
            [&] {
                Invoice* credit = invoice(-100, 0.19, QStringLiteral("sent"), at(2026, 3, 9), QStringLiteral("creditNote"));
                credit->setOriginalInvoiceID(lastYear->id());
            } },
        // A receipt of the credited original moved into this month moves the refund with it.
        { "receipt of the credited invoice moved into this month",
            [&] { lastYear->payments().value(0)->setDate(at(2026, 3, 11)); } },
        // Booked as issuing books it: the rest the credit note credits asks for nothing more.
        { "credit note over the open rest of a part-paid invoice",
            [&] {
                const double rest = InvoicePaymentLedger::of(*partPaid).openAmount();
                ASSERT_GT(rest, 0);
                Invoice* credit = invoice(-rest / 1.19, 0.19, QStringLiteral("sent"), at(2026, 3, 12), QStringLiteral("creditNote"));
                credit->setOriginalInvoiceID(partPaid->id());
                InvoicePaymentLedger::bookCreditNoteSettlement(*partPaid, rest, at(2026, 3, 12));
                EXPECT_EQ(partPaid->statusRaw(), QStringLiteral("paid"));
                EXPECT_EQ(InvoicePaymentLedger::of(*partPaid).openAmount(), 0);
            } },
        { "invoice trashed", [&] { paidThisMonth->setTrashedAt(m_now); } },
        { "invoice taken back out of the trash", [&] { paidThisMonth->setTrashedAt(std::nullopt); } },
        { "invoice deleted", [&] { view().deleteObject(added); } },
        { "new expense paid this month", [&] { newExpense = expense(23.8, at(2026, 3, 8), at(2026, 3, 9)); } },
        { "expense amount edited",
            [&] {
                ASSERT_TRUE(newExpense->applyVATLines({ ExpenseVATLine { 0.19, 30, 5.7 } }).ok());
            } },
        { "paid expense moved into last year", [&] { newExpense->setPaidDate(at(2025, 12, 2)); } },
        { "open expense paid", [&] { openExpense->markPaid(at(2026, 3, 15), std::nullopt); } },
        { "expense paid tomorrow", [&] { paidExpense->setPaidDate(m_now.addingDays(1)); } },
        { "dollar expense paid", [&] { dollars->markPaid(at(2026, 3, 10), std::nullopt); } },
        { "dollar expense paid last year", [&] { dollars->setPaidDate(at(2025, 6, 1)); } },
        { "expense trashed", [&] { paidExpense->setTrashedAt(m_now); } },
        { "expense deleted", [&] { view().deleteObject(newExpense); } },
        { "quote sent", [&] { view().insert<Quote>()->setStatusRaw(QStringLiteral("sent")); } },
        { "quote deleted",
            [&] {
                FetchRequest quotes(Quote::entityDescription());
                view().deleteObject(view().fetch(quotes).value().value(0));
            } },
    };
    for (const Change& change : changes) {
        change.apply();
        ASSERT_SAVED(view());
        const DashboardMetrics grossAgain = full(false).metrics;
        const DashboardMetrics netAgain = full(true).metrics;
        EXPECT_EQ(gross.ledger->metrics(), grossAgain) << change.name;
        EXPECT_EQ(net.ledger->metrics(), netAgain) << change.name;
        EXPECT_EQ(fromShares(false, grossAgain.openQuoteCount), grossAgain) << change.name << ", from the stored shares";
        EXPECT_EQ(fromShares(true, netAgain.openQuoteCount), netAgain) << change.name << ", from the stored shares";
        EXPECT_EQ(sideFromTheStart->metrics(), grossAgain) << change.name << ", read before the first change";
        EXPECT_EQ(sideOfTheLastState->metrics(), netAgain) << change.name << ", read before this change";
        EXPECT_EQ(fallbacks, 0) << change.name;
        sideOfTheLastState = ledgerOnOwnContext(true);
        ASSERT_TRUE(sideOfTheLastState) << change.name;
        EXPECT_EQ(sideOfTheLastState->metrics(), netAgain) << change.name << ", read on a context of its own";
    }
    // The table moved every figure at least once.
    const DashboardMetrics last = gross.ledger->metrics();
    EXPECT_NE(last.revenueThisMonth, gross.metrics.revenueThisMonth);
    EXPECT_NE(last.outstandingReceivables, gross.metrics.outstandingReceivables);
    EXPECT_NE(last.expensesThisMonth, gross.metrics.expensesThisMonth);
    EXPECT_NE(last.openPayables, gross.metrics.openPayables);
    EXPECT_NE(last.unconvertedExpenseCount, gross.metrics.unconvertedExpenseCount);
}

// A save of another window reaches the view context as a merge: the figures follow it as well.
TEST_F(DashboardLedgerTest, FollowsASaveMergedFromAnotherContext)
{
    Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 2));
    Expense* cost = expense(59.5, at(2026, 3, 1));
    ASSERT_SAVED(view());
    DashboardFigures figures = full(false);
    ASSERT_TRUE(figures.ledger);
    bool followed = true;
    int merges = 0;
    QObject::connect(&view(), &ObjectContext::didMergeChanges, &view(), [&](const SavedChanges& changes) {
        followed = figures.ledger->follow(view(), CompanyScope::main(), changes) && followed;
        ++merges;
    });
    saveInAnotherContext(controller(), *document, [](ObjectContext& other, ManagedObject& record) {
        auto* invoice = ManagedObject::as<Invoice>(&record);
        auto* payment = other.insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(119);
        payment->setDate(at(2026, 3, 10));
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(invoice);
        invoice->setStatusRaw(QStringLiteral("paid"));
    });
    saveInAnotherContext(controller(), *cost, [](ObjectContext& other, ManagedObject& record) { other.deleteObject(&record); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return merges >= 2; }));
    EXPECT_TRUE(followed);
    const DashboardMetrics again = full(false).metrics;
    EXPECT_EQ(figures.ledger->metrics(), again);
    EXPECT_EQ(cents(again.revenueThisMonth), 11900);
    EXPECT_FALSE(again.hasExpenses);
}

// Changes not yet saved are seen by the dashboard's fetches; the ledger follows them, and follows
// them back when they are given up.
TEST_F(DashboardLedgerTest, FollowsUnsavedChangesAndTheirRollback)
{
    Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 2));
    ASSERT_SAVED(view());
    DashboardFigures figures = full(false);
    ASSERT_TRUE(figures.ledger);
    QObject::connect(&view(), &ObjectContext::objectsDidChange, &view(),
        [&](const ObjectChanges& changes) { EXPECT_TRUE(figures.ledger->follow(view(), CompanyScope::main(), changes)); });
    pay(document, 119, at(2026, 3, 5));
    document->setStatusRaw(QStringLiteral("paid"));
    view().processPendingChanges();
    EXPECT_EQ(figures.ledger->metrics(), full(false).metrics);
    EXPECT_EQ(cents(figures.ledger->metrics().revenueThisMonth), 11900);
    view().rollback();
    view().processPendingChanges();
    EXPECT_EQ(figures.ledger->metrics(), full(false).metrics);
    EXPECT_EQ(cents(figures.ledger->metrics().outstandingReceivables), 11900);
}


// The dashboard reads the stored records on a context of its own, which sees none of the window's
// unsaved changes; followed on arrival, they give the figures of a reading of the window's context
// to the cent: inserted, edited and deleted invoices, payments, refunds, expenses and quotes.
TEST_F(DashboardLedgerTest, AReadingOfTheStoredRecordsFollowsTheUnsavedChangesOfTheWindow)
{
    Invoice* paidThisMonth = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 3, 2));
    pay(paidThisMonth, 119, at(2026, 3, 4));
    Invoice* partPaid = invoice(200, 0.19, QStringLiteral("sent"), at(2026, 2, 10));
    InvoicePayment* partPayment = pay(partPaid, 100, at(2026, 2, 20));
    Invoice* open = invoice(50, 0.07, QStringLiteral("sent"), at(2026, 3, 10));
    Invoice* gone = invoice(300, 0.19, QStringLiteral("paid"), at(2026, 1, 12));
    pay(gone, 357, at(2026, 1, 30));
    Invoice* lastYear = invoice(80, 0.19, QStringLiteral("paid"), at(2025, 10, 3));
    pay(lastYear, 95.2, at(2026, 1, 5));
    Expense* paidExpense = expense(59.5, at(2026, 3, 1), at(2026, 3, 3));
    Expense* openExpense = expense(119, at(2026, 2, 1));
    openExpense->setDueDate(at(2026, 3, 1));
    Expense* goneExpense = expense(238, at(2026, 2, 5));
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    completeShares();

    // Unsaved in the window's context.
    Invoice* added = invoice(40, 0.19, QStringLiteral("paid"), at(2026, 3, 12));
    pay(added, 47.6, at(2026, 3, 14));
    setNet(open, 75, 0.07);
    pay(open, 30, at(2026, 3, 16));
    view().deleteObject(partPayment);
    partPayment = nullptr;
    view().deleteObject(gone);
    Invoice* credit = invoice(-80, 0.19, QStringLiteral("sent"), at(2026, 3, 9), QStringLiteral("creditNote"));
    credit->setOriginalInvoiceID(lastYear->id());
    paidThisMonth->setInvoiceDate(at(2024, 6, 1));
    ASSERT_TRUE(paidExpense->applyVATLines({ ExpenseVATLine { 0.19, 30, 5.7 } }).ok());
    openExpense->markPaid(at(2026, 3, 15), std::nullopt);
    view().deleteObject(goneExpense);
    expense(23.8, at(2026, 3, 8));
    view().insert<Quote>()->setStatusRaw(QStringLiteral("sent"));
    view().deleteObject(quote);
    ASSERT_TRUE(view().hasChanges());

    for (const bool net : { false, true }) {
        SCOPED_TRACE(net ? "net" : "gross");
        std::shared_ptr<DashboardLedger> stored;
        ObjectContext reader(view().store(), ObjectContext::Concurrency::PrivateQueue);
        reader.performAndWait([&] {
            ASSERT_TRUE(reader.beginReadTransaction().ok());
            Result<std::shared_ptr<DashboardLedger>> read = DashboardFigures::readFigures(reader, request(net));
            reader.endReadTransaction();
            ASSERT_TRUE(read.ok());
            stored = std::move(read).value();
        });
        ASSERT_TRUE(stored && stored->isComplete());
        const Result<std::shared_ptr<DashboardLedger>> window = DashboardFigures::readFigures(view(), request(net));
        ASSERT_TRUE(window.ok());
        const DashboardMetrics expected = window.value()->metrics();
        // Unfollowed, the stored reading misses every kind of change.
        const DashboardMetrics before = stored->metrics();
        EXPECT_NE(cents(before.revenueThisMonth), cents(expected.revenueThisMonth));
        EXPECT_NE(cents(before.revenueThisYear), cents(expected.revenueThisYear));
        EXPECT_NE(cents(before.outstandingReceivables), cents(expected.outstandingReceivables));
        EXPECT_NE(cents(before.expensesThisMonth), cents(expected.expensesThisMonth));
        EXPECT_NE(cents(before.openPayables), cents(expected.openPayables));

        DashboardLedger followed = *stored;
        EXPECT_TRUE(followed.followUnsaved(view(), CompanyScope::main()));
        EXPECT_EQ(followed.metrics(), expected);
        EXPECT_EQ(followed.metrics().openQuoteCount, 1);
        // The stored shares with the window's changes on top give the same.
        EXPECT_EQ(fromShares(net, 1), expected);
    }

    // Saved afterwards, the records followed under their temporary IDs count once, under their own.
    std::shared_ptr<DashboardLedger> stored;
    ObjectContext reader(view().store(), ObjectContext::Concurrency::PrivateQueue);
    reader.performAndWait([&] {
        ASSERT_TRUE(reader.beginReadTransaction().ok());
        stored = DashboardFigures::readFigures(reader, request(false)).value();
        reader.endReadTransaction();
    });
    ASSERT_TRUE(stored->followUnsaved(view(), CompanyScope::main()));
    bool followed = true;
    QObject::connect(&view(), &ObjectContext::didSave, &view(),
        [&](const SavedChanges& changes) { followed = stored->follow(view(), CompanyScope::main(), changes) && followed; });
    ASSERT_SAVED(view());
    EXPECT_TRUE(followed);
    EXPECT_EQ(stored->metrics(), full(false).metrics);
    EXPECT_EQ(fromShares(false, stored->metrics().openQuoteCount), full(false).metrics);
    EXPECT_EQ(stored->metrics().hasExpenses, true);
}

} // namespace
