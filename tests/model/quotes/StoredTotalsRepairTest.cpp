// The one-time repair of stored document totals: once per installation, within a tolerance,
// drafts only, and nothing recorded when the save fails.
#include "StoreTestSupport.h"

#include "einvoice/amounts/StoredTotalsRepair.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// runOnce records its version under this key. The tests read it to tell a finished run from a
// failed one, since both can return 0.
const QString versionKey = QString::fromLatin1(StoredTotalsRepair::versionKey);

// Builds documents whose stored totals can disagree with their single line. The line always works
// out at 100 / 19 / 119, so a test picks the stored totals and can tell from them afterwards
// whether the repair touched the document.
class StoredTotalsRepairTest : public StoreTest
{
protected:
    // A document of one standard line of 100 net at 19 %: 100 / 19 / 119.
    template <typename Document, typename Line> Document* documentOfOneLine(double net, double vat, double gross)
    {
        auto* document = view().insert<Document>();
        auto* line = view().insert<Line>();
        // The quantity is not set, so the 100 net relies on the default quantity of a newly
        // inserted line.
        line->setUnitPrice(100);
        line->setVatRate(0.19);
        document->addToLineItems(line);
        // The totals are set last, after the line is attached, so the document holds exactly what
        // the caller passed, however wrong.
        document->setNetTotal(net);
        document->setVatTotal(vat);
        document->setGrossTotal(gross);
        return document;
    }

    Invoice* invoice(double net, double vat, double gross)
    {
        return documentOfOneLine<Invoice, InvoiceLineItem>(net, vat, gross);
    }
    Quote* quote(double net, double vat, double gross)
    {
        return documentOfOneLine<Quote, QuoteLineItem>(net, vat, gross);
    }

    // EXPECT_DOUBLE_EQ allows only rounding in the last digits, so it still tells 119.0004, which
    // must be kept, from a rewritten 119.
    template <typename Document>
    static void expectTotals(const Document* document, double net, double vat, double gross)
    {
        EXPECT_DOUBLE_EQ(document->netTotal(), net);
        EXPECT_DOUBLE_EQ(document->vatTotal(), vat);
        EXPECT_DOUBLE_EQ(document->grossTotal(), gross);
    }
};

} // namespace

TEST_F(StoredTotalsRepairTest, RewritesDraftsOutsideTheToleranceAndCountsEachOnce)
{
    struct Case
    {
        double net;
        double vat;
        double gross;
        bool rewritten;
    };
    // A difference of 0.0004 in either direction is tolerated, one of 0.001 is not. One total
    // outside the tolerance is enough: in the fourth case only the VAT is off, in the last only
    // the gross.
    const Case cases[] = {
        { 100, 19, 119, false },
        { 100.0004, 19.0004, 119.0004, false },
        { 99.9996, 18.9996, 118.9996, false },
        { 100, 19.001, 119, true },
        { 0, 0, 0, true },
        { 100, 19, 119.01, true },
    };
    QList<Invoice*> invoices;
    QList<Quote*> quotes;
    for (const Case& c : cases) {
        invoices.append(invoice(c.net, c.vat, c.gross));
        quotes.append(quote(c.net, c.vat, c.gross));
    }
    ASSERT_SAVED(view());
    // All invoices get the same known time, saved before the repair runs, so the loop below can
    // check that correcting totals does not make a document look recently edited.
    const Date updatedAt = invoices.first()->updatedAt();
    for (Invoice* document : invoices)
        document->setUpdatedAt(updatedAt);
    ASSERT_SAVED(view());

    // Three of the six cases are rewritten, each as an invoice and as a quote, which makes 6. The
    // 0 / 0 / 0 case has three wrong totals but still counts once per document.
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 6);
    EXPECT_EQ(defaults().value(versionKey).toInt(), 1);
    // runOnce saves its own changes; the caller does not have to.
    EXPECT_FALSE(view().hasPendingChanges());
    // Each case added one invoice and one quote, so the same index leads to the case and to both
    // of its documents.
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        if (c.rewritten) {
            expectTotals(invoices[i], 100, 19, 119);
            expectTotals(quotes[i], 100, 19, 119);
        } else {
            expectTotals(invoices[i], c.net, c.vat, c.gross);
            expectTotals(quotes[i], c.net, c.vat, c.gross);
        }
        EXPECT_EQ(invoices[i]->updatedAt(), updatedAt);
    }
    // The rewrite reached the store.
    const auto stored = view().fetch<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), invoices[4]->id())).storeOnly());
    // invoices[4] is the 0 / 0 / 0 case, so a gross of 119 read from the store can only have come
    // from the repair.
    ASSERT_EQ(stored.value().size(), 1);
    EXPECT_DOUBLE_EQ(stored.value().first()->grossTotal(), 119);
}

TEST_F(StoredTotalsRepairTest, RunsOnlyOnce)
{
    Invoice* draft = invoice(0, 0, 0);
    ASSERT_SAVED(view());
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 1);

    // A gross of 5 is far from the 119 of the line and the document is still a draft, so a second
    // repair would overwrite it. That it stays 5 shows the recorded key ends the run early.
    draft->setGrossTotal(5);
    ASSERT_SAVED(view());
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 0);
    EXPECT_DOUBLE_EQ(draft->grossTotal(), 5);

    // A later version also counts as done.
    defaults().setValue(versionKey, 2);
    // The recorded 2 is higher than the 1 that the repair writes itself, so the key must be
    // compared as a minimum; testing for exactly 1 would start the repair again.
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 0);
    EXPECT_DOUBLE_EQ(draft->grossTotal(), 5);
}

// Without the record, an installation with correct totals would check its documents again on each
// call.
TEST_F(StoredTotalsRepairTest, NothingToRepairStillRecordsTheRun)
{
    invoice(100, 19, 119);
    ASSERT_SAVED(view());
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 0);
    EXPECT_EQ(defaults().value(versionKey).toInt(), 1);
}

TEST_F(StoredTotalsRepairTest, IssuedCancelledAndTrashedDocumentsKeepTheirFrozenTotals)
{
    struct Case
    {
        const char* status;
        bool trashed;
        bool repaired;
    };
    // An unknown status such as "garbage" is treated as a draft and repaired. A trashed draft is
    // left alone although its status would qualify.
    const Case invoiceCases[] = {
        { "draft", false, true },
        { "garbage", false, true },
        { "sent", false, false },
        { "paid", false, false },
        { "overdue", false, false },
        { "cancelled", false, false },
        { "draft", true, false },
    };
    const Case quoteCases[] = {
        { "draft", false, true },
        { "garbage", false, true },
        { "sent", false, false },
        { "accepted", false, false },
        { "rejected", false, false },
        { "expired", false, false },
        { "draft", true, false },
    };
    // The lists keep pointers into the case arrays, which is sound because the arrays live until
    // the end of the test.
    QList<std::pair<const Case*, Invoice*>> invoices;
    for (const Case& c : invoiceCases) {
        // 80 / 15.2 / 95.2 is consistent in itself, at 19 % of 80, but does not match the line of
        // 100. Each document would therefore be rewritten if its status and trash date did not
        // protect it.
        Invoice* document = invoice(80, 15.2, 95.2);
        document->setStatusRaw(QString::fromLatin1(c.status));
        if (c.trashed)
            document->setTrashedAt(Date::now());
        invoices.append({ &c, document });
    }
    QList<std::pair<const Case*, Quote*>> quotes;
    for (const Case& c : quoteCases) {
        Quote* document = quote(80, 15.2, 95.2);
        document->setStatusRaw(QString::fromLatin1(c.status));
        if (c.trashed)
            document->setTrashedAt(Date::now());
        quotes.append({ &c, document });
    }
    ASSERT_SAVED(view());

    // Two invoices and two quotes qualify: "draft" and "garbage" of each kind, neither trashed.
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 4);
    for (const auto& [c, document] : invoices) {
        // expectTotals reports its own lines when it fails, so the trace adds which status and
        // kind of document was being checked.
        SCOPED_TRACE(std::string("invoice ") + c->status + (c->trashed ? " trashed" : ""));
        c->repaired ? expectTotals(document, 100, 19, 119) : expectTotals(document, 80, 15.2, 95.2);
    }
    for (const auto& [c, document] : quotes) {
        SCOPED_TRACE(std::string("quote ") + c->status + (c->trashed ? " trashed" : ""));
        c->repaired ? expectTotals(document, 100, 19, 119) : expectTotals(document, 80, 15.2, 95.2);
    }
}

// Each document gets a random company id of its own, with no matching company profile in the
// store. The repair must go through all drafts and not filter by company.
TEST_F(StoredTotalsRepairTest, DraftsOfEveryCompanyAreRepaired)
{
    Invoice* other = invoice(0, 0, 0);
    other->setCompanyID(QUuid::createUuid());
    Quote* otherQuote = quote(0, 0, 0);
    otherQuote->setCompanyID(QUuid::createUuid());
    ASSERT_SAVED(view());
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 2);
    expectTotals(other, 100, 19, 119);
    expectTotals(otherQuote, 100, 19, 119);
}

TEST_F(StoredTotalsRepairTest, FailedSaveRollsBackAndLeavesTheKey)
{
    Invoice* draft = invoice(0, 0, 0);
    Quote* draftQuote = quote(0, 0, 0);
    // A locked expense cannot be deleted: its pending deletion makes the next save fail.
    auto* expense = view().insert<Expense>();
    // The lock is saved before the deletion is requested, so the deletion concerns a stored,
    // locked record and is refused at the next save, which is the one inside runOnce.
    expense->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    view().deleteObject(expense);

    // Both drafts needed repair, yet the result is 0, because nothing counts until the save
    // succeeds. The key stays unset, so the failure is not mistaken for a finished run.
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 0);
    EXPECT_FALSE(defaults().contains(versionKey));
    // The drafts are back at their stored zeros: runOnce undoes its own changes, but not the
    // caller's pending deletion checked below.
    expectTotals(draft, 0, 0, 0);
    expectTotals(draftQuote, 0, 0, 0);
    // What the caller had pending before stays pending.
    EXPECT_TRUE(expense->isDeleted());

    // The next call repeats the whole repair.
    view().rollback();
    // The rollback dropped the deletion that blocked the save, and without a key the repair starts
    // afresh, now rewriting one invoice and one quote.
    EXPECT_EQ(StoredTotalsRepair::runOnce(view(), defaults()), 2);
    EXPECT_EQ(defaults().value(versionKey).toInt(), 1);
    expectTotals(draft, 100, 19, 119);
    expectTotals(draftQuote, 100, 19, 119);
}
