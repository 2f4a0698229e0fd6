// The amounts every screen shows for an invoice: gross, deducted deposits, the amount due as the
// PDF asks it, what came in and what is open; and what each document adds to its client's figures.
#include "PaymentsTestSupport.h"

#include "model/DepositDeduction.h"
#include "model/Invoice.h"
#include "payments/InvoiceAmountFigures.h"

namespace {

// Builds documents with known totals and compares the figures of InvoiceAmountFigures with amounts
// worked out by hand. InvoiceAmountFigures::of yields gross, deductions, amount due, received and
// open for one document, storedAmountDue gets the amount due from the stored totals, and
// countsAsInvoice and clientTotalShare decide what reaches the client's figures. Amounts are
// mostly compared in cents, so binary fractions do not matter.
class InvoiceAmountFiguresTest : public PaymentsTest
{
protected:
    // An invoice whose stored gross matches its one line, as the save path leaves it.
    Invoice* document(double gross, const QString& status, const QString& type, double deducted = 0)
    {
        // The tax rate is 0, so net and gross are the same number and can both be set from one
        // argument.
        Invoice* made = invoice(gross, 0, status, type);
        made->setGrossTotal(gross);
        made->setNetTotal(gross);
        // Without an amount no deduction list is stored at all, which is a different input from a
        // list holding a zero.
        if (deducted != 0) {
            DepositDeduction deduction;
            deduction.id = QUuid::createUuid();
            deduction.netTotal = deducted;
            deduction.grossTotal = deducted;
            made->setDepositDeductionsJSON(DepositDeduction::encodeList({ deduction }));
        }
        return made;
    }
};

TEST_F(InvoiceAmountFiguresTest, AFinalInvoiceAsksForItsGrossLessTheDepositsAsItsPDFDoes)
{
    Invoice* final = document(5353.80, QStringLiteral("sent"), QStringLiteral("finalInvoice"), 1606.14);
    InvoiceAmountFigures figures = InvoiceAmountFigures::of(*final);
    EXPECT_EQ(cents(figures.gross), 535380);
    EXPECT_EQ(cents(figures.deductions), 160614);
    // 5353.80 - 1606.14 = 3747.66, the base for open in the steps below.
    EXPECT_EQ(cents(figures.amountDue), 374766);
    EXPECT_EQ(cents(figures.open), 374766);
    EXPECT_EQ(cents(figures.received), 0);
    EXPECT_EQ(cents(InvoiceAmountFigures::storedAmountDue(*final)), 374766) << "the stored totals say the same";

    row(final, 1000, day(2024, 3, 2), day(2024, 3, 2));
    // Figures are a snapshot, so they have to be computed again after a row is added.
    figures = InvoiceAmountFigures::of(*final);
    EXPECT_EQ(cents(figures.received), 100000);
    EXPECT_EQ(cents(figures.open), 274766);

    // Received is now 1000 + 2747.66 = 3747.66, which is the amount due but well below the gross
    // of 5353.80. Open must be exactly 0, with no binary remainder.
    row(final, 2747.66, day(2024, 3, 3), day(2024, 3, 3));
    EXPECT_EQ(InvoiceAmountFigures::of(*final).open, 0) << "settled by the amount due, not the gross";
}

TEST_F(InvoiceAmountFiguresTest, OnlyFinalInvoicesAndTheirFollowUpsDeduct)
{
    // A deduction of 200 is really stored on each of these documents; the type alone makes it
    // count for nothing, so 500 stays due.
    for (const char* type : { "standard", "deposit", "creditNote" }) {
        Invoice* made = document(500, QStringLiteral("sent"), QString::fromLatin1(type), 200);
        const InvoiceAmountFigures figures = InvoiceAmountFigures::of(*made);
        EXPECT_EQ(cents(figures.amountDue), 50000) << type;
        EXPECT_EQ(figures.deductions, 0) << type;
    }
    Invoice* credit = document(500, QStringLiteral("sent"), QStringLiteral("creditNote"));
    // A credit note has an amount due but asks for no payment, so its open amount is 0.
    EXPECT_FALSE(InvoiceAmountFigures::of(*credit).requestsPayment);
    EXPECT_EQ(InvoiceAmountFigures::of(*credit).open, 0);
}

TEST_F(InvoiceAmountFiguresTest, WhatEachDocumentAddsToItsClient)
{
    // Counted and share are separate answers: a cancelled invoice is counted but adds 0, and a
    // sent credit note is not counted but takes 30 off.
    struct Case
    {
        const char* status;
        const char* type;
        double gross;
        double deducted;
        bool counted;
        double share;
    };
    // The final invoice adds 200 - 50 = 150, because its deposit invoice adds its own share and
    // would otherwise be in the total twice. Drafts add nothing, whatever their type.
    const Case cases[] = {
        { "sent", "standard", 100, 0, true, 100 },
        { "paid", "standard", 80, 0, true, 80 },
        { "draft", "standard", 999, 0, false, 0 },
        { "sent", "deposit", 50, 0, true, 50 },
        { "sent", "finalInvoice", 200, 50, true, 150 },
        { "sent", "creditNote", 30, 0, false, -30 },
        { "sent", "correction", 5188.80, 0, false, 0 },
        { "sent", "cancellation", 100, 0, false, 0 },
        { "cancelled", "standard", 100, 0, true, 0 },
        { "draft", "creditNote", 40, 0, false, 0 },
    };
    for (const Case& c : cases) {
        Invoice* made = document(c.gross, QString::fromLatin1(c.status), QString::fromLatin1(c.type), c.deducted);
        EXPECT_EQ(InvoiceAmountFigures::countsAsInvoice(*made), c.counted) << c.status << " " << c.type;
        EXPECT_EQ(cents(InvoiceAmountFigures::clientTotalShare(*made)), cents(c.share)) << c.status << " " << c.type;
    }
    // The same kind of document untrashed would count and add 70, so the trash date alone takes it
    // out.
    Invoice* trashed = document(70, QStringLiteral("sent"), QStringLiteral("standard"));
    trashed->setTrashedAt(day(2024, 4, 1));
    EXPECT_FALSE(InvoiceAmountFigures::countsAsInvoice(*trashed));
    EXPECT_EQ(InvoiceAmountFigures::clientTotalShare(*trashed), 0);
}

} // namespace
