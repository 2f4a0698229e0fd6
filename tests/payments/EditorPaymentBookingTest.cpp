// Saving a document: the editor's payment drafts become rows of a draft invoice, and a final
// invoice settles and releases the deposit invoices it deducts.
#include "PaymentsTestSupport.h"

#include "LocalTimeZone.h"

#include "model/InvoicePayment.h"
#include "payments/InvoicePaymentRules.h"

namespace {

// Books payments in two directions and reads the outcome off the invoice itself. bookDrafts takes
// the whole list of drafts and makes the stored payment rows match it, while settleDeposits and
// releaseDeposit close and reopen a deposit invoice through a settlement row whose reason is
// finalInvoice. The tests compare rows, status and paid fields together, because one booking call
// can change all three. Saving between steps gives hasPendingChanges a clean starting point, so it
// can show that a repeated or refused call wrote nothing.
class EditorPaymentBookingTest : public PaymentsTest
{
protected:
    // Each draft gets a fresh random id, so it cannot match a stored row. A test about keeping
    // rows has to start from draftsOf instead.
    static PaymentDraft draft(double amount, const Date& date, std::optional<PaymentMethod> method = std::nullopt)
    {
        return { QUuid::createUuid(), date, amount, method };
    }

    // The drafts the editor builds from the stored rows, keeping their ids.
    static QList<PaymentDraft> draftsOf(const Invoice* document)
    {
        // Goes through all ledger entries, settlements included. A draft has no kind, so a
        // settlement comes back looking like a payment, and the caller must filter it out.
        QList<PaymentDraft> drafts;
        for (const InvoicePaymentLedger::Entry& entry : ledger(document).entries)
            drafts.append({ entry.id, entry.date, entry.amount, entry.method });
        return drafts;
    }

    // Returned as a set so that tests compare which rows exist, not their order.
    static QSet<QUuid> rowIDs(const Invoice* document)
    {
        QSet<QUuid> ids;
        for (const InvoicePayment* payment : document->paymentRows())
            ids.insert(payment->id());
        return ids;
    }

    // A sent deposit invoice of 1,190.00 (1,000 at 19 %).
    Invoice* deposit() { return invoice(1000, 0.19, QStringLiteral("sent"), QStringLiteral("deposit")); }

    Invoice* finalInvoice(const Date& date)
    {
        Invoice* document = invoice(3000, 0.19, QStringLiteral("draft"), QStringLiteral("finalInvoice"));
        // The settlement booked into a deposit invoice takes its day from this date, so tests that
        // check the settlement's date depend on it.
        document->setInvoiceDate(date);
        return document;
    }

    // Selects by the stored reason text, so payments and settlements with another reason, such as
    // writeOff, are left out.
    QList<InvoicePayment*> finalInvoiceSettlements(const Invoice* document)
    {
        QList<InvoicePayment*> rows;
        for (InvoicePayment* payment : document->paymentRows()) {
            if (payment->reasonRaw() == QStringLiteral("finalInvoice"))
                rows.append(payment);
        }
        return rows;
    }

    // Day comparisons depend on the local zone. As a fixture member it is created anew for each
    // test and lasts until that test ends.
    LocalTimeZone m_zone { "Europe/Berlin" };
};

TEST_F(EditorPaymentBookingTest, DraftsBecomeRowsAndZeroDraftsAreDropped)
{
    Invoice* document = invoice(100, 0, QStringLiteral("draft"));
    // Dropping is decided in whole cents: 0.004 rounds to 0 cents and goes the same way as the
    // plain 0, so one of three drafts becomes a row.
    ASSERT_TRUE(InvoicePaymentLedger::bookDrafts(
        { draft(50, day(2024, 3, 5, 17), PaymentMethod::cash), draft(0, day(2024, 3, 6)), draft(0.004, day(2024, 3, 6)) },
        *document));
    const QList<InvoicePayment*> rows = document->paymentRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->kindRaw(), QStringLiteral("payment"));
    EXPECT_EQ(cents(rows[0]->amount()), 5000);
    EXPECT_EQ(rows[0]->date(), day(2024, 3, 5)) << "12:00 of the draft's day";
    EXPECT_EQ(rows[0]->methodRaw(), QStringLiteral("cash"));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("draft"));
    ASSERT_SAVED(view());

    // Paying the rest fills the paid fields, the draft keeps its status.
    QList<PaymentDraft> drafts = draftsOf(document);
    // The list must hold the existing 50 as well as the new one, since bookDrafts removes rows
    // that have no draft. Together they reach 100.
    drafts.append(draft(50, day(2024, 3, 9)));
    ASSERT_TRUE(InvoicePaymentLedger::bookDrafts(drafts, *document));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(document->paidAmountValue(), 100.0);
    // The paid date is the day of the payment that reached the amount due, 9 March, not that of
    // the first payment.
    EXPECT_EQ(document->paidDate(), day(2024, 3, 9));
}

TEST_F(EditorPaymentBookingTest, UnchangedDraftsKeepTheirRowsChangedOnesAreReplaced)
{
    Invoice* document = invoice(300, 0, QStringLiteral("draft"));
    ASSERT_TRUE(InvoicePaymentLedger::bookDrafts({ draft(100, day(2024, 3, 5), PaymentMethod::cash),
                                                     draft(100, day(2024, 3, 6)), draft(50, day(2024, 3, 7)),
                                                     draft(20, day(2024, 3, 8), PaymentMethod::paypal) },
        *document));
    // Adds a row that is not a payment, to show that booking a list without it removes it.
    settlement(document, 5, day(2024, 3, 8), day(2024, 3, 8), QStringLiteral("writeOff"));
    ASSERT_SAVED(view());
    QList<PaymentDraft> drafts = draftsOf(document);
    ASSERT_EQ(drafts.size(), 5);
    // With no kind to go by, the filter uses the amount: 500 cents occurs once here, beside 100,
    // 100, 50 and 20. Another payment of 5.00 in this test would be dropped too.
    drafts.removeIf([](const PaymentDraft& d) { return cents(d.amount) == 500; }); // the editor shows payments only
    const QSet<QUuid> before = rowIDs(document);

    ASSERT_TRUE(InvoicePaymentLedger::bookDrafts(drafts, *document));
    EXPECT_EQ(rowIDs(document).size(), 4);
    // Contains checks for a subset. Together with the size of 4 it proves that no row was
    // recreated under a new id.
    EXPECT_TRUE(before.contains(rowIDs(document))) << "the same rows, the settlement gone";

    // A removed draft removes its row.
    drafts = draftsOf(document);
    // Entries come in date order, so the last draft is the 20.00 of 8 March.
    drafts.removeLast();
    ASSERT_TRUE(InvoicePaymentLedger::bookDrafts(drafts, *document));
    EXPECT_EQ(document->paymentRows().size(), 3);
}

TEST_F(EditorPaymentBookingTest, AChangedDraftReplacesItsRow)
{
    // One edit to a stored draft, and whether the row must survive it.
    struct Change
    {
        const char* what;
        bool keepsRow;
        std::function<void(PaymentDraft&)> apply;
    };
    // A row counts as unchanged while day, whole cents and method agree. Five hours after 12:00 is
    // still 5 March, and 100.001 is still 10000 cents, but 100.01 is 10001 and replaces the row.
    const Change changes[] = {
        { "a later hour of the same day", true, [](PaymentDraft& d) { d.date = d.date.addingSeconds(5 * 3600); } },
        { "a tenth of a cent more", true, [](PaymentDraft& d) { d.amount += 0.001; } },
        { "another day", false, [](PaymentDraft& d) { d.date = d.date.addingDays(1); } },
        { "another amount", false, [](PaymentDraft& d) { d.amount += 0.01; } },
        { "another method", false, [](PaymentDraft& d) { d.method = PaymentMethod::creditCard; } },
        { "no method", false, [](PaymentDraft& d) { d.method = std::nullopt; } },
    };
    for (const Change& change : changes) {
        Invoice* document = invoice(300, 0, QStringLiteral("draft"));
        ASSERT_TRUE(InvoicePaymentLedger::bookDrafts({ draft(100, day(2024, 3, 5), PaymentMethod::cash) }, *document));
        ASSERT_SAVED(view());
        QList<PaymentDraft> drafts = draftsOf(document);
        // The id and creation time are copied before booking, because the row they come from may
        // be replaced by the call below.
        const QUuid oldID = drafts.first().id;
        const Date oldCreatedAt = document->paymentRows().first()->createdAt();
        change.apply(drafts.first());
        ASSERT_TRUE(InvoicePaymentLedger::bookDrafts(drafts, *document));
        ASSERT_EQ(document->paymentRows().size(), 1) << change.what;
        const InvoicePayment* now = document->paymentRows().first();
        // Compares two booleans, so it fails both when a row is needlessly replaced and when a
        // changed one keeps its id.
        EXPECT_EQ(now->id() == oldID, change.keepsRow) << change.what;
        EXPECT_EQ(now->createdAt() == oldCreatedAt, change.keepsRow) << change.what;
        EXPECT_EQ(now->methodRaw(), drafts.first().method ? std::optional(drafts.first().method->rawValue()) : std::nullopt);
    }
}

TEST_F(EditorPaymentBookingTest, IssuedInvoicesAreNotBookedByTheEditor)
{
    Invoice* document = invoice(100);
    row(document, 40, day(2024, 3, 5), day(2024, 3, 5));
    ASSERT_SAVED(view());
    // On a draft invoice an empty list would remove the rows. Here the call returns false and the
    // payment of 40 stays.
    EXPECT_FALSE(InvoicePaymentLedger::bookDrafts({}, *document));
    EXPECT_FALSE(InvoicePaymentLedger::bookDrafts({ draft(60, day(2024, 3, 6)) }, *document));
    EXPECT_EQ(document->paymentRows().size(), 1);
    // Refusal comes before any write: even setting an equal value would be visible as a pending
    // change.
    EXPECT_FALSE(view().hasPendingChanges());
    // A missing or unknown status counts as draft.
    Invoice* unknown = invoice(100, 0, QStringLiteral("entwurf?"));
    EXPECT_TRUE(InvoicePaymentLedger::bookDrafts({ draft(60, day(2024, 3, 6)) }, *unknown));
    EXPECT_EQ(unknown->paymentRows().size(), 1);
}

TEST_F(EditorPaymentBookingTest, SettlingAndReleasingADepositInvoice)
{
    Invoice* document = deposit();
    ASSERT_EQ(cents(ledger(document).amountDue), 119000);
    // Part of the deposit is already received, so the settlement has to cover only the rest: 1190
    // - 500 = 690.
    row(document, 500, day(2025, 2, 20), day(2025, 2, 20));
    Invoice* final = finalInvoice(day(2025, 3, 15, 8));
    ASSERT_SAVED(view());

    InvoicePaymentLedger::settleDeposits(*document, *final);
    EXPECT_EQ(document->settledByFinalInvoiceID(), final->id());
    QList<InvoicePayment*> settlements = finalInvoiceSettlements(document);
    ASSERT_EQ(settlements.size(), 1);
    EXPECT_EQ(cents(settlements[0]->amount()), 69000);
    EXPECT_EQ(settlements[0]->kindRaw(), QStringLiteral("settlement"));
    // The final invoice is dated 8:00, yet the settlement is stored at the same noon value as
    // other rows of that day.
    EXPECT_EQ(settlements[0]->date(), day(2025, 3, 15));
    EXPECT_EQ(settlements[0]->methodRaw(), std::nullopt);
    // Settlements do count towards settling: 500 + 690 covers the 1190, although only 500 was
    // received.
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(document->paidAmountValue(), 500.0) << "the settlement is no money received";
    EXPECT_TRUE(document->paymentsLocked());
    ASSERT_SAVED(view());

    // Again with the same final invoice, then with another one: nothing new is booked.
    InvoicePaymentLedger::settleDeposits(*document, *final);
    EXPECT_FALSE(view().hasPendingChanges());
    Invoice* other = finalInvoice(day(2025, 4, 1));
    InvoicePaymentLedger::settleDeposits(*document, *other);
    // The link moves to the other final invoice while the settlement row already there is kept, so
    // the deposit is not closed twice.
    EXPECT_EQ(document->settledByFinalInvoiceID(), other->id());
    EXPECT_EQ(finalInvoiceSettlements(document).size(), 1);
    EXPECT_EQ(document->paymentRows().size(), 2);

    // Release undoes the link and the settlement, then the status follows the remaining rows: 500
    // of 1190 falls short, so the invoice returns to sent and its paid amount is cleared. The real
    // payment stays.
    InvoicePaymentLedger::releaseDeposit(*document);
    EXPECT_FALSE(document->settledByFinalInvoiceID());
    EXPECT_TRUE(finalInvoiceSettlements(document).isEmpty());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(document->paidAmountValue());
    EXPECT_EQ(document->paymentRows().size(), 1);
    ASSERT_SAVED(view());
    // Releasing a free deposit removes nothing.
    InvoicePaymentLedger::releaseDeposit(*document);
    EXPECT_EQ(document->paymentRows().size(), 1);
}

TEST_F(EditorPaymentBookingTest, FullyPaidDepositAndOtherTypes)
{
    Invoice* paid = deposit();
    row(paid, 1190, day(2025, 2, 20), day(2025, 2, 20));
    // Brings status and paid fields in line with the full payment first, so nothing is left to
    // settle.
    InvoicePaymentLedger::applyStatus(*paid);
    Invoice* final = finalInvoice(day(2025, 3, 15));
    InvoicePaymentLedger::settleDeposits(*paid, *final);
    // The link is set even when no settlement row is needed, so a missing row does not mean that
    // the deposit is free.
    EXPECT_EQ(paid->settledByFinalInvoiceID(), final->id());
    EXPECT_TRUE(finalInvoiceSettlements(paid).isEmpty());

    // An older version marked the deposit paid with less than due: the derived payment is stored
    // and the rest closed.
    Invoice* older = deposit();
    // Paid fields without rows: the ledger derives a payment of 1000 from them. Settling stores it
    // as a row and adds 1190 - 1000 = 190 as settlement, which makes two rows.
    older->setStatusRaw(QStringLiteral("paid"));
    older->setPaidDate(day(2025, 2, 10));
    older->setPaidAmountValue(1000.0);
    InvoicePaymentLedger::settleDeposits(*older, *final);
    ASSERT_EQ(finalInvoiceSettlements(older).size(), 1);
    EXPECT_EQ(cents(finalInvoiceSettlements(older)[0]->amount()), 19000);
    EXPECT_EQ(older->paymentRows().size(), 2);
    EXPECT_EQ(older->paidAmountValue(), 1000.0);

    // A standard invoice is neither settled nor released.
    Invoice* standard = invoice(100);
    InvoicePaymentLedger::settleDeposits(*standard, *final);
    // The booking function is also called directly, to show that it checks the document type
    // itself.
    InvoicePaymentLedger::bookFinalInvoiceSettlement(*standard, day(2025, 3, 15));
    EXPECT_FALSE(standard->settledByFinalInvoiceID());
    EXPECT_TRUE(standard->paymentRows().isEmpty());
}

TEST_F(EditorPaymentBookingTest, DepositReceiptsForTheDeductionList)
{
    Invoice* document = deposit();
    EXPECT_FALSE(InvoicePaymentRules::hasDepositReceipts(*document)) << "nothing received";
    row(document, 300, day(2025, 2, 20), day(2025, 2, 20));
    row(document, 200.5, day(2025, 2, 21), day(2025, 2, 21));
    EXPECT_TRUE(InvoicePaymentRules::hasDepositReceipts(*document));
    EXPECT_DOUBLE_EQ(InvoicePaymentRules::receivedAmount(*document), 500.5);

    // The deposit has receipts throughout, so each refusal below comes from the one state just
    // set. The trash date is cleared again before the status is changed.
    document->setTrashedAt(Date::now());
    EXPECT_FALSE(InvoicePaymentRules::hasDepositReceipts(*document));
    document->setTrashedAt(std::nullopt);
    document->setStatusRaw(QStringLiteral("cancelled"));
    EXPECT_FALSE(InvoicePaymentRules::hasDepositReceipts(*document));
    document->setStatusRaw(QStringLiteral("draft"));
    EXPECT_FALSE(InvoicePaymentRules::hasDepositReceipts(*document)) << "not issued";
    // This invoice is issued and has a payment, so only its type can be the reason for the
    // refusal.
    Invoice* standard = invoice(100);
    row(standard, 100, day(2025, 2, 20), day(2025, 2, 20));
    EXPECT_FALSE(InvoicePaymentRules::hasDepositReceipts(*standard));
}

} // namespace
