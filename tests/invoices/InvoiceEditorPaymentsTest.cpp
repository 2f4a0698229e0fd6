// Due dates, early-payment discounts, payment rows and deposit deductions of the editor.
#include "InvoiceDocumentFixtures.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"

#include <QDate>

using InvoiceEditorTestSupport::localTime;

// The empty subclass gives these tests a suite name of their own while they use the setup of
// InvoiceDocumentTest; GoogleTest requires one fixture class per suite.
class InvoiceEditorPaymentsTest : public InvoiceDocumentTest
{
};

TEST_F(InvoiceEditorPaymentsTest, DueDateCountsCalendarDaysAndAPickedDateGivesAClampedTerm)
{
    struct Case
    {
        QDate invoiceDay;
        int term;
        QDate due;
    };
    // Thirty days from 31 January end on 2 March in 2023 and on 1 March in the leap year 2024, so
    // the term counts days and not months. A term of 0 is due on the invoice day.
    const Case cases[] = {
        { QDate(2023, 1, 31), 30, QDate(2023, 3, 2) },
        { QDate(2024, 1, 31), 30, QDate(2024, 3, 1) },
        // Across the change to summer time the time of day stays.
        { QDate(2024, 3, 20), 14, QDate(2024, 4, 3) },
        { QDate(2024, 12, 31), 0, QDate(2024, 12, 31) },
    };
    auto editor = makeEditor();
    for (const Case& c : cases) {
        editor->setInvoiceDate(localTime(c.invoiceDay.year(), c.invoiceDay.month(), c.invoiceDay.day(), 9, 30));
        editor->setPaymentTermDays(c.term);
        EXPECT_EQ(editor->dueDate().localDay(), c.due) << qPrintable(c.invoiceDay.toString());
        // Adding 14 times 24 hours across the change to summer time would give 10:30.
        EXPECT_EQ(editor->dueDate().toLocalDateTime().time(), QTime(9, 30));
    }

    // The term is the difference of calendar days: 01:00 on the 16th is seven hours after 18:00 on
    // the 15th but counts as 1. An earlier date gives 0, and the last pick, 400 days ahead, is
    // held at 365.
    editor->setInvoiceDate(localTime(2024, 3, 15, 18));
    const struct
    {
        Date picked;
        int term;
    } picks[] = { { localTime(2024, 3, 10), 0 }, { localTime(2024, 3, 16, 1), 1 }, { localTime(2024, 4, 14), 30 },
        { localTime(2025, 4, 19), 365 } };
    for (const auto& pick : picks) {
        editor->setDueDate(pick.picked);
        EXPECT_EQ(editor->paymentTermDays(), pick.term);
    }
}

// On a correction a picked date is stored by itself and returned as it is, so the term of 10 is
// not recalculated from it.
TEST_F(InvoiceEditorPaymentsTest, CorrectionKeepsItsOwnDueDate)
{
    auto editor = makeEditor(DocumentType::correction);
    editor->setPaymentTermDays(10);
    editor->setDueDate(localTime(2024, 5, 1));
    EXPECT_EQ(editor->correctionDueDate(), localTime(2024, 5, 1));
    EXPECT_EQ(editor->dueDate(), localTime(2024, 5, 1));
    EXPECT_EQ(editor->paymentTermDays(), 10);
}

TEST_F(InvoiceEditorPaymentsTest, DiscountsApplyToOrdinaryInvoicesOnlyAndNotUnderAUsedMandate)
{
    m_client->setUsesDirectDebit(true);
    auto editor = makeEditor();
    editor->setSelectedClient(m_client);
    ASSERT_TRUE(editor->companySupportsSEPADirectDebit());
    editor->setUseDirectDebit(true);
    EXPECT_FALSE(editor->skontoApplies());
    // The client still has its mandate, yet the discount applies again: what counts is whether
    // this invoice uses it. With the switch off, the false results in the loop come from the
    // document type.
    editor->setUseDirectDebit(false);
    EXPECT_TRUE(editor->skontoApplies());
    for (DocumentType type : { DocumentType::creditNote, DocumentType::cancellation, DocumentType::correction }) {
        editor->setDocumentType(type);
        EXPECT_FALSE(editor->skontoApplies());
    }
    editor->setDocumentType(DocumentType::deposit);
    EXPECT_TRUE(editor->skontoApplies());
}

// Each new row is filled with the amount due less the payments so far, and never below zero here:
// 119, then 19 once the first row is cut to 100, then 0.
TEST_F(InvoiceEditorPaymentsTest, NewPaymentRowHoldsWhatIsStillOpen)
{
    auto editor = filledEditor();
    ASSERT_DOUBLE_EQ(editor->amountDue(), 119);
    editor->addPayment();
    ASSERT_EQ(editor->payments().size(), 1);
    EXPECT_DOUBLE_EQ(editor->payments()[0].amount, 119);
    EXPECT_EQ(editor->payments()[0].date.toLocalDateTime().time(), QTime(12, 0));
    EXPECT_FALSE(editor->payments()[0].method);

    QList<PaymentDraft> rows = editor->payments();
    rows[0].amount = 100;
    editor->setPayments(rows);
    editor->addPayment();
    EXPECT_DOUBLE_EQ(editor->payments()[1].amount, 19);
    editor->addPayment();
    EXPECT_DOUBLE_EQ(editor->payments()[2].amount, 0);
    editor->removePayment(editor->payments()[2].id);
    EXPECT_EQ(editor->payments().size(), 2);
    EXPECT_DOUBLE_EQ(editor->amountStillOpen(), 0);
}

TEST_F(InvoiceEditorPaymentsTest, PaymentsTotalRoundsEachRowAndCashCoversOnlyWithEveryMethod)
{
    auto editor = filledEditor();
    // Each 0.005 is rounded to 0.01 before adding, which gives 0.02; rounding the sum would give
    // 0.01.
    editor->setPayments({ { QUuid::createUuid(), Date::now(), 0.005, PaymentMethod::cash },
        { QUuid::createUuid(), Date::now(), 0.005, PaymentMethod::cash } });
    EXPECT_DOUBLE_EQ(editor->paymentsTotal(), 0.02);
    EXPECT_FALSE(editor->isPaidInCashInFull());

    // The two rows cover the 119 in full, but one has no method, so the invoice does not count as
    // paid in cash until that row is set to cash too.
    editor->setPayments({ { QUuid::createUuid(), Date::now(), 100, PaymentMethod::cash },
        { QUuid::createUuid(), Date::now(), 19, std::nullopt } });
    EXPECT_FALSE(editor->isPaidInCashInFull());
    QList<PaymentDraft> rows = editor->payments();
    rows[1].method = PaymentMethod::cash;
    editor->setPayments(rows);
    EXPECT_TRUE(editor->isPaidInCashInFull());
}

TEST_F(InvoiceEditorPaymentsTest, DepositDeductsWhatWasReceivedOnIt)
{
    Invoice* paid = addInvoice(m_client, QStringLiteral("AB-1"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(paid, QStringLiteral("Abschlag"), 1, 1000, 0.19);
    Invoice* draft = addInvoice(m_client, QString(), QStringLiteral("draft"), DocumentType::deposit);
    addLine(draft, QStringLiteral("Abschlag"), 1, 500, 0.19);
    ASSERT_SAVED(view());
    // The deposit is 1190 gross and is paid in two halves, the first leaving its remainder open.
    // The deduction has to add up both payments.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *paid, 595, false, localTime(2024, 3, 20), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *paid, 595, false, localTime(2024, 3, 21), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());

    auto editor = filledEditor(DocumentType::finalInvoice);
    editor->setLineItems({ row(QStringLiteral("Schluss"), 1, 2000, 0.19) });
    ASSERT_EQ(editor->availableDeposits().size(), 1);
    // The draft is not on offer, and selecting its ID anyway deducts nothing: the total stays at
    // the 1190 received on the sent deposit.
    editor->setSelectedDepositIDs({ paid->id(), draft->id() });
    EXPECT_DOUBLE_EQ(editor->deductionsTotal(), 1190);
    EXPECT_DOUBLE_EQ(editor->amountDue(), 2380 - 1190);

    // Deductions belong to final invoices, so as a standard invoice the full 2000 plus 19 % is due
    // again.
    editor->setDocumentType(DocumentType::standard);
    EXPECT_DOUBLE_EQ(editor->amountDue(), 2380);
}
