// Recording and removing payments: part payments, Skonto close-outs, overpayments, removals and
// what they take with them, the derived entries of older versions and direct-debit returns; every
// operation moves the status through the ledger.
#include "PaymentsTestSupport.h"

#include "model/InvoicePayment.h"
#include "payments/InvoicePaymentRules.h"

namespace {

// Adds a fixed reading order for payment rows to the shared fixture, so that tests can address
// rows by index.
class RecordingTest : public PaymentsTest
{
protected:
    // `paymentRows()` is not relied on for any order. Sorting by the ledger's own `precedes` makes
    // index 0 the entry the ledger counts first, also for rows that share a date: a payment comes
    // before the settlement booked with it.
    static QList<InvoicePayment*> rowsByDate(const Invoice* document)
    {
        QList<InvoicePayment*> rows = document->paymentRows();
        // `std::sort` does not keep the order of equal elements, so `precedes` alone has to decide
        // ties for the result to be stable.
        std::sort(rows.begin(), rows.end(), [](const InvoicePayment* a, const InvoicePayment* b) {
            return InvoicePaymentLedger::Entry::fromPayment(*a).precedes(InvoicePaymentLedger::Entry::fromPayment(*b));
        });
        return rows;
    }
};

TEST_F(RecordingTest, PartPaymentsMoveSentToPaidAndRemovalBackToSent)
{
    // Total due is 100 at rate 0. The steps are 40 paid (60 open, still sent), the remaining 60
    // paid (paid), then that 60 removed (40 paid, sent again).
    Invoice* document = invoice(100);
    // The hour 9 is passed on purpose: the row read back further down must carry 12:00 of the same
    // day.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 40, false, day(2024, 3, 5, 9), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(document->paidDate());
    EXPECT_TRUE(InvoicePaymentRules::canRecordPayment(*document));

    // With the third argument true the amount passed is ignored and the open rest is booked: 100 -
    // 40 = 60, although 0 is given. Nothing remains after that, so the Skonto handling has nothing
    // to close.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*document, 0, true, day(2024, 3, 12), PaymentMethod::bankTransfer,
        RemainderHandling::settle(SettlementReason::skonto)));
    ASSERT_SAVED(view());
    const QList<InvoicePayment*> rows = rowsByDate(document);
    ASSERT_EQ(rows.size(), 2) << "paying the rest writes no settlement, whatever the remainder handling";
    EXPECT_EQ(cents(rows[1]->amount()), 6000);
    EXPECT_EQ(rows[1]->date(), day(2024, 3, 12));
    EXPECT_EQ(rows[0]->date(), day(2024, 3, 5)) << "booked at 12:00 of the chosen day";
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
    // The paid fields on the invoice follow from the ledger: the date is that of the payment which
    // completed the sum, and the amount is the total of both payments, 40 + 60.
    EXPECT_EQ(document->paidDate(), day(2024, 3, 12));
    EXPECT_EQ(document->paidAmountValue(), 100.0);
    EXPECT_EQ(document->paidMethodRaw(), QStringLiteral("bankTransfer"));
    EXPECT_FALSE(InvoicePaymentRules::canRecordPayment(*document));

    // Falling below the amount due must also clear the paid date, amount and method. If they
    // stayed, the invoice would be sent and still carry the marks of a paid one.
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(rows[1]->id(), *document));
    ASSERT_SAVED(view());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(document->paidDate());
    EXPECT_FALSE(document->paidAmountValue());
    EXPECT_FALSE(document->paidMethodRaw());
    EXPECT_EQ(document->paymentRows().size(), 1);
}

TEST_F(RecordingTest, SkontoCloseOutBooksPaymentAndSettlementTogether)
{
    Invoice* document = invoice(100);
    // 95 of 100 leaves 5 open, and the handling asks to settle it. One call therefore writes two
    // rows, 9500 and 500 cents, which together cover the invoice.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*document, 95, false, day(2024, 3, 8), PaymentMethod::cash,
        RemainderHandling::settle(SettlementReason::skonto)));
    const QList<InvoicePayment*> rows = rowsByDate(document);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->kindRaw(), QStringLiteral("payment"));
    EXPECT_EQ(cents(rows[0]->amount()), 9500);
    EXPECT_EQ(rows[0]->methodRaw(), QStringLiteral("cash"));
    EXPECT_EQ(rows[1]->kindRaw(), QStringLiteral("settlement"));
    EXPECT_EQ(cents(rows[1]->amount()), 500);
    EXPECT_EQ(rows[1]->reasonRaw(), QStringLiteral("skonto"));
    // A settlement moves no money, so it has no payment method; the reason takes that place.
    EXPECT_EQ(rows[1]->methodRaw(), std::nullopt);
    EXPECT_EQ(rows[0]->date(), day(2024, 3, 8));
    EXPECT_EQ(rows[1]->date(), day(2024, 3, 8));
    // Both rows come from one booking and share date and creation time, so neither value can tell
    // them apart when they are sorted.
    EXPECT_EQ(rows[0]->createdAt(), rows[1]->createdAt());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(document->paidAmountValue(), 95.0) << "the Skonto is not money received";
    EXPECT_EQ(document->paidMethodRaw(), QStringLiteral("cash"));

    // Removing the settlement alone keeps the payment, which falls short: back to sent.
    const QUuid settlementID = rows[1]->id();
    // Removal works in one direction only: a settlement goes alone, while a payment takes the
    // settlement of its rest along. Here 95 stays against 100 due.
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(settlementID, *document));
    EXPECT_EQ(document->paymentRows().size(), 1);
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
}

TEST_F(RecordingTest, RemovingAPaymentTakesItsRestSettlementWithIt)
{
    Invoice* document = invoice(100);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*document, 95, false, day(2024, 3, 8), PaymentMethod::cash,
        RemainderHandling::settle(SettlementReason::writeOff)));
    // The ledger lists the payment at index 0 and the write-off of 5 at index 1. The size is
    // asserted first because both are indexed afterwards.
    const InvoicePaymentLedger l = ledger(document);
    ASSERT_EQ(l.entries.size(), 2);
    // Asking for the payment gives both entries, asking for the settlement gives just itself.
    // `removeEntry` on the payment must act on the same set, so no row is left: a 5 € write-off
    // without its payment would make no sense.
    EXPECT_EQ(l.entriesToRemove(l.entries[0]).size(), 2);
    EXPECT_EQ(l.entriesToRemove(l.entries[1]).size(), 1);
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(l.entries[0].id, *document));
    EXPECT_TRUE(document->paymentRows().isEmpty());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
}

TEST_F(RecordingTest, KeepOpenAndOverpayment)
{
    // An overdue invoice that is only partly paid keeps its status; it must not fall back to sent.
    // The open rest is 100 - 95 = 5, or 500 cents.
    Invoice* kept = invoice(100, 0, QStringLiteral("overdue"));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *kept, 95, false, day(2024, 3, 8), std::nullopt, RemainderHandling::keepOpen()));
    EXPECT_EQ(kept->paymentRows().size(), 1);
    EXPECT_EQ(kept->statusRaw(), QStringLiteral("overdue"));
    EXPECT_EQ(cents(ledger(kept).openAmount()), 500);

    // Paying 120 on 100 leaves no remainder, so the requested Skonto settlement is not written.
    // The full 120 is kept as received, and the open amount stops at 0 instead of becoming -20.
    Invoice* over = invoice(100);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *over, 120, false, day(2024, 3, 8), std::nullopt, RemainderHandling::settle(SettlementReason::skonto)));
    const QList<InvoicePayment*> rows = over->paymentRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cents(rows[0]->amount()), 12000);
    EXPECT_EQ(over->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(over->paidAmountValue(), 120.0);
    EXPECT_EQ(cents(ledger(over).openAmount()), 0);
}

TEST_F(RecordingTest, ZeroAmounts)
{
    Invoice* due = invoice(100);
    // Amounts count in whole cents, so 0.004 is zero. While something is due, a zero payment is
    // refused and leaves status and rows alone.
    EXPECT_FALSE(InvoicePaymentLedger::recordPayment(
        *due, 0.004, false, day(2024, 3, 8), PaymentMethod::cash, RemainderHandling::keepOpen()));
    EXPECT_TRUE(due->paymentRows().isEmpty());
    EXPECT_EQ(due->statusRaw(), QStringLiteral("sent"));

    // With nothing due, zero is the right amount. The invoice becomes paid without a payment row,
    // so date, method and amount live only in its paid fields.
    Invoice* nothing = invoice(0);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *nothing, 0, false, day(2024, 3, 8, 7), PaymentMethod::cash, RemainderHandling::keepOpen()));
    EXPECT_TRUE(nothing->paymentRows().isEmpty());
    EXPECT_EQ(nothing->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(nothing->paidAmountValue(), 0.0);
    // The booking day is set to 12:00 here too, although no row is written: the hour 7 passed in
    // does not survive.
    EXPECT_EQ(nothing->paidDate(), day(2024, 3, 8));
    EXPECT_EQ(nothing->paidMethodRaw(), QStringLiteral("cash"));
    EXPECT_TRUE(ledger(nothing).isSettled());
}

TEST_F(RecordingTest, WhoAcceptsPayments)
{
    // One combination of status, type and link to a final invoice, with the expected answer.
    struct Case
    {
        QString status;
        QString type;
        bool settledByFinal;
        bool accepts;
    };
    // Only sent and overdue invoices of a type that is owed to the sender pass. Credit notes and
    // corrections fail even when sent, and a deposit fails once a final invoice has settled it, as
    // the last two deposit cases differ only in that flag.
    const QList<Case> cases = {
        { QStringLiteral("sent"), QStringLiteral("standard"), false, true },
        { QStringLiteral("overdue"), QStringLiteral("deposit"), false, true },
        { QStringLiteral("draft"), QStringLiteral("standard"), false, false },
        { QStringLiteral("cancelled"), QStringLiteral("standard"), false, false },
        { QStringLiteral("paid"), QStringLiteral("standard"), false, false },
        { QStringLiteral("sent"), QStringLiteral("creditNote"), false, false },
        { QStringLiteral("sent"), QStringLiteral("correction"), false, false },
        { QStringLiteral("sent"), QStringLiteral("deposit"), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.status + QLatin1Char(' ') + c.type).toStdString());
        Invoice* document = invoice(100, 0, c.status, c.type);
        if (c.settledByFinal)
            document->setSettledByFinalInvoiceID(QUuid::createUuid());
        EXPECT_EQ(InvoicePaymentRules::acceptsPayment(*document), c.accepts);
        // The rule and the booking have to agree: what `acceptsPayment` denies, `recordPayment`
        // must refuse without leaving a row. An amount of 10 on 100 keeps the accepted cases clear
        // of full payment.
        EXPECT_EQ(InvoicePaymentLedger::recordPayment(
                      *document, 10, false, day(2024, 3, 8), std::nullopt, RemainderHandling::keepOpen()),
            c.accepts);
        EXPECT_EQ(document->paymentRows().size(), c.accepts ? 1 : 0);
    }

    // A paid invoice with a legacy mark accepts the payment that takes the mark over.
    Invoice* marked = invoice(100, 0, QStringLiteral("paid"));
    // The status and this date say paid, but the only row covers 40 of 100. That gap is what makes
    // the invoice a marked one.
    marked->setPaidDate(day(2024, 3, 20));
    row(marked, 40, day(2024, 3, 10), day(2024, 3, 10));
    // The two rules part here: `canRecordPayment` says no because the invoice is paid, while
    // `acceptsPayment` still lets the booking through.
    EXPECT_FALSE(InvoicePaymentRules::canRecordPayment(*marked));
    EXPECT_TRUE(InvoicePaymentRules::acceptsPayment(*marked));
    // 40 + 60 reaches 100, so the rows now carry the paid status by themselves.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *marked, 60, false, day(2024, 3, 20), std::nullopt, RemainderHandling::keepOpen()));
    EXPECT_EQ(marked->statusRaw(), QStringLiteral("paid"));
}

TEST_F(RecordingTest, FinalInvoiceSettlementsCannotBeRemovedAlone)
{
    Invoice* deposit = invoice(100, 0, QStringLiteral("paid"), QStringLiteral("deposit"));
    row(deposit, 40, day(2024, 3, 10), day(2024, 3, 10));
    // 40 paid and 60 settled by the final invoice make up the 100. Taking this settlement away
    // alone would reopen the deposit, so the removal is refused and both rows stay.
    auto* closing = settlement(deposit, 60, day(2024, 3, 15), day(2024, 3, 15), QStringLiteral("finalInvoice"));
    EXPECT_FALSE(InvoicePaymentLedger::removeEntry(closing->id(), *deposit));
    EXPECT_EQ(deposit->paymentRows().size(), 2);
    // An id that belongs to no entry returns false as well.
    EXPECT_FALSE(InvoicePaymentLedger::removeEntry(QUuid::createUuid(), *deposit));
}

TEST_F(RecordingTest, DerivedEntriesOfOlderVersions)
{
    // Removing the derived settlement turns the derived payment into a row.
    Invoice* partly = invoice(100, 0, QStringLiteral("paid"));
    // No rows exist, only paid fields. The ledger reads them as a payment of 70 and a settlement
    // for the missing 30.
    partly->setPaidDate(day(2024, 3, 9));
    partly->setPaidAmountValue(70);
    partly->setPaidMethodRaw(QStringLiteral("cash"));
    // Derived entries have no stored row, so their ids are computed from the invoice id and a
    // marker: 0x01 for the payment, 0x02 for the settlement. This lets them be addressed the same
    // way as real rows.
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(InvoicePaymentLedger::derivedID(partly->id(), 0x02), *partly));
    QList<InvoicePayment*> rows = partly->paymentRows();
    // Dropping the 30 leaves 70 against 100, so the invoice is no longer paid and its paid fields
    // are cleared. The 70 would be lost with them if it were not written as a row first.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cents(rows[0]->amount()), 7000);
    EXPECT_EQ(rows[0]->methodRaw(), QStringLiteral("cash"));
    EXPECT_EQ(rows[0]->date(), day(2024, 3, 9));
    // The creation time is taken from the paid date, which keeps the row ahead of payments booked
    // later.
    EXPECT_EQ(rows[0]->createdAt(), day(2024, 3, 9));
    // The new row gets an id of its own, so it cannot be mistaken for the derived entry it
    // replaces.
    EXPECT_NE(rows[0]->id(), InvoicePaymentLedger::derivedID(partly->id(), 0x01));
    EXPECT_EQ(partly->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(partly->paidDate());

    // Removing the derived payment takes the derived settlement with it.
    Invoice* both = invoice(100, 0, QStringLiteral("paid"));
    both->setPaidDate(day(2024, 3, 9));
    both->setPaidAmountValue(70);
    // With the payment gone, nothing is left to preserve: no row is written, and status and paid
    // fields go back to those of an unpaid invoice.
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(InvoicePaymentLedger::derivedID(both->id(), 0x01), *both));
    EXPECT_TRUE(both->paymentRows().isEmpty());
    EXPECT_EQ(both->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(both->paidDate());
    EXPECT_FALSE(both->paidAmountValue());

    // A new payment on an invoice read through derived entries keeps the derived payment first.
    Invoice* marked = invoice(100, 0, QStringLiteral("paid"));
    marked->setPaidDate(day(2024, 3, 9));
    marked->setPaidAmountValue(30);
    // This turns the derived 30 into a row dated 9 March. The next call then books the open 100 -
    // 30 = 70 on 20 March, so sorting by date must give 3000 before 7000 cents.
    ASSERT_TRUE(InvoicePaymentLedger::removeEntry(InvoicePaymentLedger::derivedID(marked->id(), 0x02), *marked));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *marked, 0, true, day(2024, 3, 20), std::nullopt, RemainderHandling::keepOpen()));
    rows = rowsByDate(marked);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cents(rows[0]->amount()), 3000);
    EXPECT_EQ(cents(rows[1]->amount()), 7000);
    EXPECT_EQ(marked->statusRaw(), QStringLiteral("paid"));
}

TEST_F(RecordingTest, RevertAndDiscard)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    document->setPaidDate(day(2024, 3, 9));
    // Paid in full through the fields alone: the ledger derives a payment of 100 and needs no
    // settlement.
    document->setPaidAmountValue(100);
    // Reverting does not take derived payments over.
    ASSERT_TRUE(InvoicePaymentLedger::revertPayments(*document));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(document->paidDate());
    EXPECT_FALSE(document->paidAmountValue());

    Invoice* marked = invoice(100, 0, QStringLiteral("paid"));
    marked->setPaidDate(day(2024, 3, 20));
    marked->setPaidAmountValue(100);
    row(marked, 40, day(2024, 3, 10), day(2024, 3, 10));
    // Only the mark is dropped; the real row of 40 stays. As 40 does not cover 100, the status
    // returns to sent. A second call finds nothing to drop and returns false.
    ASSERT_TRUE(InvoicePaymentLedger::discardLegacyMark(*marked));
    EXPECT_EQ(marked->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(marked->paidDate());
    EXPECT_EQ(marked->paymentRows().size(), 1);
    EXPECT_FALSE(InvoicePaymentLedger::discardLegacyMark(*marked)) << "no mark left";

    Invoice* credit = invoice(100, 0, QStringLiteral("sent"), QStringLiteral("creditNote"));
    // Credit notes take no payments, so there is nothing to revert, and the call says so by
    // returning false.
    EXPECT_FALSE(InvoicePaymentLedger::revertPayments(*credit));
}

TEST_F(RecordingTest, DirectDebitReturnRemovesTheLastPayment)
{
    Invoice* document = invoice(100);
    document->setUsesDirectDebit(true);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 30, false, day(2024, 3, 5), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    // 30 + 60 = 90, and the missing 10 is settled as fees. The invoice is paid with three rows.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*document, 60, false, day(2024, 3, 9), PaymentMethod::bankTransfer,
        RemainderHandling::settle(SettlementReason::fees)));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
    // The bank takes back the latest payment, so the 60 goes together with its settlement of 10.
    // The earlier 30 stays, which leaves 70 open and the invoice sent.
    ASSERT_TRUE(InvoicePaymentLedger::recordDirectDebitReturn(*document, day(2024, 3, 14)));
    const QList<InvoicePayment*> rows = document->paymentRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cents(rows[0]->amount()), 3000);
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_TRUE(document->directDebitReturned());
    EXPECT_EQ(document->directDebitReturnDate(), day(2024, 3, 14));

    Invoice* unpaid = invoice(100);
    // A return can also be noted when no payment was recorded: there is no row to remove, but the
    // flag is still set.
    ASSERT_TRUE(InvoicePaymentLedger::recordDirectDebitReturn(*unpaid, day(2024, 3, 14)));
    EXPECT_TRUE(unpaid->directDebitReturned());
    EXPECT_EQ(unpaid->statusRaw(), QStringLiteral("sent"));
}

TEST_F(RecordingTest, SkontoQualification)
{
    // One payment attempt on an invoice with 2 % Skonto within 10 days.
    struct Case
    {
        const char* name;
        double amount;
        int daysAfterInvoice;
        bool directDebit;
        bool qualifies;
    };
    // 100 net at 19 % is 119.00 due; 2 % of that is 2.38, which leaves 116.62 as the least amount
    // that qualifies. One cent less fails, and so does the full 119.00, since no rest remains to
    // be discounted.
    const QList<Case> cases = {
        { "tenth day, exact discount", 116.62, 10, false, true },
        { "eleventh day", 116.62, 11, false, false },
        { "one cent short", 116.61, 10, false, false },
        { "full amount settles anyway", 119.00, 3, false, false },
        { "direct debit", 116.62, 2, true, false },
        { "nothing", 0.001, 2, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice* document = invoice(100, 0.19);
        document->setSkontoPercent(2);
        document->setSkontoDays(10);
        document->setUsesDirectDebit(c.directDebit);
        // The invoice date is 1 March, so 10 days later is 11 March. The hour 23 shows that
        // calendar days count: over ten times 24 hours have passed since noon on the first, yet
        // the tenth day still qualifies.
        const Date paidOn = day(2024, 3, 1 + c.daysAfterInvoice, 23);
        EXPECT_EQ(ledger(document).qualifiesForSkonto(*document, paidOn, c.amount), c.qualifies);
    }

    // A second, longer tier; a payment made earlier counts with its own date.
    Invoice* document = invoice(100, 0.19);
    document->setSkontoPercent(3);
    document->setSkontoDays(7);
    document->setSkonto2Percent(1);
    document->setSkonto2Days(30);
    // 3 % of 119.00 is 3.57, so 115.43 is enough up to 8 March, the seventh day. On 9 March only
    // the 1 % tier is left, which needs 119.00 - 1.19 = 117.81.
    EXPECT_TRUE(ledger(document).qualifiesForSkonto(*document, day(2024, 3, 8), 115.43));
    EXPECT_FALSE(ledger(document).qualifiesForSkonto(*document, day(2024, 3, 9), 115.43));
    EXPECT_TRUE(ledger(document).qualifiesForSkonto(*document, day(2024, 3, 9), 117.81));
    // 17.81 + 100 would reach 117.81, but this row is dated 5 April, 35 days after the invoice and
    // past the 30-day tier. A payment on time cannot make up for the late one.
    row(document, 17.81, day(2024, 4, 5), day(2024, 4, 5));
    EXPECT_FALSE(ledger(document).qualifiesForSkonto(*document, day(2024, 3, 9), 100));
}

} // namespace
