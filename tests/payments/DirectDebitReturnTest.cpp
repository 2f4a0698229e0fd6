// A returned direct debit: reporting takes the collection back (with its own settlements, never a
// final-invoice settlement), withdrawing puts the same rows back, refusals say why, and the
// section is offered only where a return can be reported.
#include "PaymentsTestSupport.h"

#include "model/InvoicePayment.h"
#include "payments/DirectDebitReturn.h"

namespace {

// Takes a direct debit through report() and withdraw() and reads the rows, the status and the
// marks on the invoice after each. report() answers with an optional text: no value means that it
// went through, a value is the reason for a refusal. EXPECT_FALSE around a report therefore
// expects success.
class DirectDebitReturnTest : public PaymentsTest
{
protected:
    // With 0 as the second argument the total stays equal to net, so a payment of 100 settles an
    // invoice of 100. The direct debit mark is what sets these documents apart from those of the
    // plain helper.
    Invoice* debitInvoice(double net, const QString& status = QStringLiteral("sent"))
    {
        Invoice* document = invoice(net, 0, status);
        document->setUsesDirectDebit(true);
        return document;
    }
};

// Follows one collection of 100 out and back in. The status goes from paid to sent and to paid
// again, and the invoice can be dunned only in between.
TEST_F(DirectDebitReturnTest, ReportTakesTheCollectionBackAndWithdrawPutsItBack)
{
    Invoice* document = debitInvoice(100);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 100, false, day(2024, 3, 10), std::nullopt, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    ASSERT_EQ(document->statusRaw(), QStringLiteral("paid"));
    // The id is kept instead of the row, because the report removes the row. The restored payment
    // is a new row with a new id but the old amount and date.
    const QUuid paidID = document->paymentRows().first()->id();

    EXPECT_FALSE(DirectDebitReturn::report(*document, day(2024, 3, 20)));
    ASSERT_SAVED(view());
    EXPECT_TRUE(document->paymentRows().isEmpty());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_TRUE(document->directDebitReturned());
    EXPECT_EQ(document->directDebitReturnDate(), day(2024, 3, 20));
    EXPECT_TRUE(document->isRemindable()) << "a returned debit can be dunned";

    DirectDebitReturn::withdraw(*document, day(2024, 3, 21));
    ASSERT_SAVED(view());
    EXPECT_FALSE(document->directDebitReturned());
    EXPECT_FALSE(document->directDebitReturnDate());
    // While the return stands, the rows taken out are kept on the invoice in this field. After the
    // withdrawal it must be empty, like the mark and the date.
    EXPECT_FALSE(document->directDebitReturnedPaymentsJSON());
    ASSERT_EQ(document->paymentRows().size(), 1);
    const InvoicePayment* restored = document->paymentRows().first();
    EXPECT_NE(restored->id(), paidID);
    EXPECT_EQ(cents(restored->amount()), 10000);
    // The row comes back with the date of the collection, 10 March, and not with that of the
    // withdrawal, 21 March.
    EXPECT_EQ(restored->date(), day(2024, 3, 10));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid")) << "the collection stands again";
    EXPECT_FALSE(document->isRemindable());
}

// Three rows cover the invoice: a payment of 95, a skonto of 5 booked at the same moment, and a
// final-invoice settlement of 0.50 booked a minute earlier. The report takes the first two and
// leaves the third.
TEST_F(DirectDebitReturnTest, TheRestSettlementGoesWithItsPaymentAndAFinalInvoiceSettlementStays)
{
    Invoice* document = debitInvoice(100);
    const Date booked = day(2024, 3, 10, 9);
    row(document, 95, day(2024, 3, 10), booked, std::nullopt);
    settlement(document, 5, day(2024, 3, 10), booked, QStringLiteral("skonto"));
    settlement(document, 0.5, day(2024, 3, 1), booked.addingSeconds(-60), QStringLiteral("finalInvoice"));
    // Rows added by hand do not touch the status, so it is worked out here before the report.
    // recordPayment() in the first test did that itself.
    InvoicePaymentLedger::applyStatus(*document);
    ASSERT_SAVED(view());

    EXPECT_FALSE(DirectDebitReturn::report(*document, day(2024, 3, 20)));
    ASSERT_SAVED(view());
    ASSERT_EQ(document->paymentRows().size(), 1);
    EXPECT_EQ(document->paymentRows().first()->reasonRaw(), QStringLiteral("finalInvoice"));

    DirectDebitReturn::withdraw(*document, day(2024, 3, 21));
    ASSERT_SAVED(view());
    EXPECT_EQ(document->paymentRows().size(), 3);
    // Settlements close the invoice but are not money received: all three rows are back, yet the
    // paid amount is 95.00 and not 100.50.
    EXPECT_EQ(cents(ledger(document).paidAmount()), 9500);
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
}

// The money arrives a second time on another way, five days after the report. The withdrawal then
// clears the mark but does not bring the old row back: one row and 100.00 remain, where two rows
// would make 200.00.
TEST_F(DirectDebitReturnTest, APaymentBookedAfterTheReportKeepsTheReturnedCollectionOut)
{
    Invoice* document = debitInvoice(100);
    row(document, 100, day(2024, 3, 10), day(2024, 3, 10));
    InvoicePaymentLedger::applyStatus(*document);
    ASSERT_SAVED(view());
    ASSERT_FALSE(DirectDebitReturn::report(*document, day(2024, 3, 20)));
    // The client pays by transfer after the return.
    row(document, 100, day(2024, 3, 25), day(2024, 3, 25));
    InvoicePaymentLedger::applyStatus(*document);
    ASSERT_SAVED(view());

    DirectDebitReturn::withdraw(*document, day(2024, 3, 26));
    ASSERT_SAVED(view());
    EXPECT_EQ(document->paymentRows().size(), 1) << "the money would otherwise count twice";
    EXPECT_EQ(cents(ledger(document).paidAmount()), 10000);
    EXPECT_FALSE(document->directDebitReturned());
}

// With no rows to take out, nothing is stored for a later return. The withdrawal finds nothing to
// put back and the status stays at sent throughout.
TEST_F(DirectDebitReturnTest, WithoutAPaymentTheReportOnlyMarksTheReturn)
{
    Invoice* document = debitInvoice(100);
    ASSERT_SAVED(view());
    EXPECT_FALSE(DirectDebitReturn::report(*document, day(2024, 3, 20)));
    EXPECT_TRUE(document->directDebitReturned());
    EXPECT_FALSE(document->directDebitReturnedPaymentsJSON());
    DirectDebitReturn::withdraw(*document, day(2024, 3, 21));
    EXPECT_TRUE(document->paymentRows().isEmpty());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
}

// Two documents are refused for different reasons, and each reason is recognised by one word of
// its text, so the rest of the wording stays free to change.
TEST_F(DirectDebitReturnTest, ARefusedReportSaysWhyAndChangesNothing)
{
    Invoice* deposit = debitInvoice(100, QStringLiteral("paid"));
    deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
    // The id is random and matches no invoice in the store. That it is set is enough for the
    // refusal.
    deposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    row(deposit, 100, day(2024, 3, 10), day(2024, 3, 10));
    Invoice* cancelled = debitInvoice(100, QStringLiteral("cancelled"));
    ASSERT_SAVED(view());

    const std::optional<QString> settled = DirectDebitReturn::report(*deposit, day(2024, 3, 20));
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->contains(QStringLiteral("Schlussrechnung"))) << settled->toStdString();
    EXPECT_FALSE(deposit->directDebitReturned());
    EXPECT_EQ(deposit->paymentRows().size(), 1);
    // Everything was saved just before, so a pending change here could come only from the refused
    // report.
    EXPECT_FALSE(view().hasChanges());

    const std::optional<QString> refused = DirectDebitReturn::report(*cancelled, day(2024, 3, 20));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("storniert")));
}

// Each case sets up one invoice from the table and asks whether the section is offered. A missing
// direct debit mark, the states draft and cancelled, and a deposit settled by its final invoice
// rule it out, even with a payment in the last two. A paid invoice without rows depends on its
// stored paid amount.
TEST_F(DirectDebitReturnTest, TheSectionIsOfferedWhereAReturnCanBeReported)
{
    struct Case
    {
        const char* name;
        const char* status;
        const char* type;
        bool directDebit;
        bool withPayment;
        bool settledDeposit;
        bool offered;
    };
    const QList<Case> cases = {
        { "sent", "sent", "standard", true, false, false, true },
        { "overdue", "overdue", "standard", true, false, false, true },
        { "no direct debit", "sent", "standard", false, false, false, false },
        { "draft", "draft", "standard", true, false, false, false },
        { "cancelled", "cancelled", "standard", true, true, false, false },
        { "paid with a payment", "paid", "standard", true, true, false, true },
        { "paid by an older version's mark", "paid", "standard", true, false, false, true },
        { "marked paid with nothing paid", "paid", "standard", true, false, false, false },
        { "paid deposit settled by its final invoice", "paid", "deposit", true, true, true, false },
        { "sent deposit", "sent", "deposit", true, false, false, true },
    };
    for (const Case& c : cases) {
        // Puts the name of the case into a failure message, since all cases share the same
        // expectation line.
        SCOPED_TRACE(c.name);
        Invoice* document = invoice(100, 0, QString::fromLatin1(c.status), QString::fromLatin1(c.type));
        document->setUsesDirectDebit(c.directDebit);
        if (c.withPayment)
            row(document, 100, day(2024, 3, 10), day(2024, 3, 10));
        if (c.settledDeposit)
            document->setSettledByFinalInvoiceID(QUuid::createUuid());
        // The name of the case steers the setup here: renaming that entry would change what is
        // tested. Its stored paid amount becomes an explicit 0, which hides the section, while the
        // case before it leaves the amount as the helper made it and is offered.
        if (QByteArray(c.name).startsWith("marked paid"))
            document->setPaidAmountValue(0.0);
        EXPECT_EQ(DirectDebitReturn::offersSection(*document), c.offered);
    }
}

} // namespace
