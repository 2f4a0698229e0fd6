// The dashboard's figures change by change: after every change of a table (new, edited, paid,
// cancelled, trashed and deleted invoices, payments added and removed, documents of another year,
// expenses and quotes), unsaved and then saved, the figures summed from the stored shares equal a
// full computation to the cent, in gross and in net amounts.
#include "DashboardReadingSupport.h"

#include "payments/InvoicePaymentLedger.h"
#include "reports/DashboardShares.h"
#include "reports/DashboardSharesReading.h"
#include "store/PersistentHistory.h"

#include <functional>
#include <memory>

namespace {

class DashboardSharesReadingTest : public DashboardReadingTest
{
protected:
    DashboardFigures::Request request(bool net) const
    {
        DashboardFigures::Request request;
        request.net = net;
        request.now = m_now;
        return request;
    }

    // The figures computed in full from the records.
    DashboardMetrics full(bool net) { return fromAllRecords(request(net)); }

    // The figures summed from the stored shares; empty figures unless the shares are complete.
    DashboardMetrics fromShares(bool net, int openQuotes)
    {
        DashboardMetrics::Inputs inputs;
        inputs.net = net;
        inputs.now = m_now;
        inputs.chartMonths = DashboardFigures::chartMonths;
        inputs.openQuoteCount = openQuotes;
        const Result<std::optional<DashboardMetrics>> read = DashboardSharesReading::metrics(view(), CompanyScope::main(), inputs);
        EXPECT_TRUE(read.ok());
        EXPECT_TRUE(read.ok() && read.value().has_value()) << "the shares are not complete";
        return read.ok() && read.value() ? *read.value() : DashboardMetrics();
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

TEST_F(DashboardSharesReadingTest, SummedFiguresEqualAFullComputationAfterEveryChange)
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

    const DashboardMetrics first = full(false);
    ASSERT_EQ(cents(first.revenueThisMonth), 11900);
    EXPECT_EQ(fromShares(false, 2), first);
    EXPECT_EQ(fromShares(true, 2), full(true));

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
        for (const bool net : { false, true }) {
            const DashboardMetrics unsaved = full(net);
            EXPECT_EQ(fromShares(net, unsaved.openQuoteCount), unsaved) << change.name << (net ? ", net" : "") << ", unsaved";
        }
        ASSERT_SAVED(view());
        for (const bool net : { false, true }) {
            const DashboardMetrics saved = full(net);
            EXPECT_EQ(fromShares(net, saved.openQuoteCount), saved) << change.name << (net ? ", net" : "");
            const std::optional<DashboardFigures> own = readOnOwnContext(request(net));
            ASSERT_TRUE(own) << change.name;
            EXPECT_EQ(own->metrics, saved) << change.name << (net ? ", net" : "") << ", read on a context of its own";
        }
    }
    // The table moved every figure at least once.
    const DashboardMetrics last = full(false);
    EXPECT_NE(last.revenueThisMonth, first.revenueThisMonth);
    EXPECT_NE(last.outstandingReceivables, first.outstandingReceivables);
    EXPECT_NE(last.expensesThisMonth, first.expensesThisMonth);
    EXPECT_NE(last.openPayables, first.openPayables);
    EXPECT_NE(last.unconvertedExpenseCount, first.unconvertedExpenseCount);
}

// A save of another window writes its shares too and reaches the view context as a merge.
TEST_F(DashboardSharesReadingTest, ASaveOfAnotherContextCountsOnceMerged)
{
    Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 2));
    Expense* cost = expense(59.5, at(2026, 3, 1));
    ASSERT_SAVED(view());
    // Each save is waited for by its own transaction: other merges (the shares' own upkeep) may reach the view
    // context meanwhile and say nothing of these two.
    saveInAnotherContextAndMerge(controller(), *document, [](ObjectContext& other, ManagedObject& record) {
        auto* invoice = ManagedObject::as<Invoice>(&record);
        auto* payment = other.insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(119);
        payment->setDate(at(2026, 3, 10));
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(invoice);
        invoice->setStatusRaw(QStringLiteral("paid"));
    });
    saveInAnotherContextAndMerge(
        controller(), *cost, [](ObjectContext& other, ManagedObject& record) { other.deleteObject(&record); });
    ASSERT_FALSE(HasFailure()) << "the saves were not merged";
    const DashboardMetrics again = full(false);
    EXPECT_EQ(fromShares(false, 0), again);
    EXPECT_EQ(cents(again.revenueThisMonth), 11900);
    EXPECT_FALSE(again.hasExpenses);
}

// Changes not yet saved count on top of the saved shares, and no more once they are given up.
TEST_F(DashboardSharesReadingTest, UnsavedChangesCountUntilTheirRollback)
{
    Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 3, 2));
    ASSERT_SAVED(view());
    pay(document, 119, at(2026, 3, 5));
    document->setStatusRaw(QStringLiteral("paid"));
    view().processPendingChanges();
    EXPECT_EQ(fromShares(false, 0), full(false));
    EXPECT_EQ(cents(fromShares(false, 0).revenueThisMonth), 11900);
    view().rollback();
    view().processPendingChanges();
    EXPECT_EQ(fromShares(false, 0), full(false));
    EXPECT_EQ(cents(fromShares(false, 0).outstandingReceivables), 11900);
}


// The dashboard's first reading of the stored records on a context of its own sees none of the
// window's unsaved changes; summed from the shares with the changes on top, the window's reading
// gives the full computation to the cent: inserted, edited and deleted invoices, payments, refunds,
// expenses and quotes. Saved afterwards, each record counts once.
TEST_F(DashboardSharesReadingTest, TheWindowsUnsavedChangesCountOnTopOfTheStoredShares)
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
        const std::optional<DashboardFigures> stored = readOnOwnContext(request(net));
        ASSERT_TRUE(stored);
        const DashboardMetrics expected = full(net);
        // The stored records alone miss every kind of change.
        const DashboardMetrics& before = stored->metrics;
        EXPECT_NE(cents(before.revenueThisMonth), cents(expected.revenueThisMonth));
        EXPECT_NE(cents(before.revenueThisYear), cents(expected.revenueThisYear));
        EXPECT_NE(cents(before.outstandingReceivables), cents(expected.outstandingReceivables));
        EXPECT_NE(cents(before.expensesThisMonth), cents(expected.expensesThisMonth));
        EXPECT_NE(cents(before.openPayables), cents(expected.openPayables));

        const Result<DashboardFigures> window = readShares(view(), request(net));
        ASSERT_TRUE(window.ok());
        EXPECT_EQ(window.value().metrics, expected);
        EXPECT_EQ(window.value().metrics.openQuoteCount, 1);
    }

    ASSERT_SAVED(view());
    const DashboardMetrics saved = full(false);
    EXPECT_EQ(fromShares(false, saved.openQuoteCount), saved);
    const std::optional<DashboardFigures> own = readOnOwnContext(request(false));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->metrics, saved);
    EXPECT_TRUE(saved.hasExpenses);
}

} // namespace
