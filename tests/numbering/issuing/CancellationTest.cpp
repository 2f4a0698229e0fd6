// Cancellations and credit notes: the cancellation draft, its issue in one saved change with the
// mark on its original, and credit notes that never credit more than the invoice is worth.
#include "IssuingTestSupport.h"

#include "numbering/issuing/CreditNoteBalance.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/issuing/IssuingInProgress.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/PaymentAllocation.h"
#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>

using CancellationKind = DocumentIssuing::CancellationOutcome::Kind;
using CorrectionKind = InvoiceCorrectionService::CorrectionError::Kind;
using Kind = DocumentIssuing::IssueOutcome::Kind;

namespace {

// Gives the callback-style cancellation a return value, so that a test can cancel and then compare
// the invoice, the stored values, the counters and the archive in plain sequence. The callback
// writes into a local variable by reference, so this suits an issuing that answers before
// issueCancellation returns. Without an answer the expectation fails and a default outcome comes
// back, which lets the test go on to its other checks. Credit notes take a different way through
// the tests: they are either written directly as issued ones by the fixture or sent through the
// normal issue of a draft.
DocumentIssuing::CancellationOutcome cancelNow(const DocumentIssuing& issuing, Invoice& original, const CompanyProfile& profile)
{
    std::optional<DocumentIssuing::CancellationOutcome> outcome;
    issuing.issueCancellation(original, profile, [&](auto result) { outcome = result; });
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(DocumentIssuing::CancellationOutcome {});
}

} // namespace

// Adds a shortcut for credit notes to the issuing fixture. It sets the status by hand instead of
// issuing, so the note gets no number from a sequence and books no settlement on its original. The
// balance tests and the repair test rely on exactly that state.
class CancellationTest : public IssuingTest
{
protected:
    // An issued credit note of the original over the lines.
    Invoice* creditNote(Invoice* original, const QList<Line>& lines, const char* status = "sent")
    {
        Invoice* credit = draft(lines, nullptr, DocumentType::creditNote);
        credit->setOriginalInvoiceID(original->id());
        credit->setStatusRaw(QString::fromLatin1(status));
        // Set before the total is worked out, because the total depends on it: a line of 50 is
        // worth 59.50 gross when prices are net, but 50 when they include VAT.
        credit->setPricesIncludeVat(original->pricesIncludeVat());
        credit->setGrossTotal(EInvoiceAmounts::forInvoice(*credit).grandTotal());
        // Saves the whole view, including changes a test made to other objects before the call.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return credit;
    }
};

TEST_F(CancellationTest, CancellationReversesEveryLineAndTheTotals)
{
    Invoice* original = issued(QStringLiteral("RE-2025-003"), { { 2, 50 }, { 1, -10 } });
    // The header note follows the language frozen on the original, here English with the date as
    // 14/02/2025.
    original->setLanguageCodeSnapshot(QStringLiteral("en"));
    original->setInvoiceDate(NumberingTestSupport::localNoon(2025, 2, 14));
    ASSERT_SAVED(view());

    const Result<Invoice*> made = InvoiceCorrectionService(view(), m_archive.archiving()).makeCancellation(*original);

    ASSERT_TRUE(made.ok());
    Invoice* cancellation = made.value();
    EXPECT_EQ(cancellation->documentTypeRaw(), QStringLiteral("cancellation"));
    EXPECT_EQ(cancellation->originalInvoiceID(), original->id());
    EXPECT_EQ(cancellation->statusRaw(), QStringLiteral("draft"));
    const QList<InvoiceLineItem*> lines = cancellation->sortedLineItems();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines.at(0)->quantity(), -2);
    EXPECT_DOUBLE_EQ(lines.at(0)->unitPrice(), 50);
    EXPECT_DOUBLE_EQ(lines.at(1)->quantity(), -1);
    EXPECT_DOUBLE_EQ(lines.at(1)->unitPrice(), -10);
    EXPECT_DOUBLE_EQ(cancellation->grossTotal(), -original->grossTotal());
    EXPECT_DOUBLE_EQ(cancellation->netTotal(), -original->netTotal());
    EXPECT_EQ(cancellation->headerNote(), QStringLiteral("Cancellation of invoice RE-2025-003 dated 14/02/2025"));
    // The checks above needed no save; what making the draft left pending in the view is dropped
    // again.
    view().rollback();
}

// Each source is tried three ways: the validation that names the reason, the yes-or-no question,
// and a real attempt to cancel. All three have to agree, since a caller may use any one of them.
TEST_F(CancellationTest, SourcesThatCannotBeCancelled)
{
    Invoice* draftInvoice = draft({ { 1, 10 } });
    Invoice* credit = creditNote(issued(QStringLiteral("RE-1"), { { 1, 10 } }), { { -1, 5 } });
    Invoice* cancelled = issued(QStringLiteral("RE-2"), { { 1, 10 } });
    // The reference alone is enough for the refusal; the status is not changed to cancelled here.
    cancelled->setCancelledByInvoiceID(QUuid::createUuid());
    Invoice* settledDeposit = issued(QStringLiteral("AZ-1"), { { 1, 10 } });
    settledDeposit->setDocumentType(DocumentType::deposit);
    // A deposit that a final invoice has already settled counts as an unsupported source, not as a
    // cancelled one.
    settledDeposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    ASSERT_SAVED(view());

    const struct
    {
        Invoice* invoice;
        CorrectionKind kind;
    } cases[] = { { draftInvoice, CorrectionKind::draftSource }, { credit, CorrectionKind::unsupportedSource },
        { cancelled, CorrectionKind::alreadyCancelled }, { settledDeposit, CorrectionKind::unsupportedSource } };
    for (const auto& c : cases) {
        const auto refusal = InvoiceCorrectionService::validateSource(*c.invoice);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->kind(), c.kind);
        EXPECT_FALSE(InvoiceCorrectionService::canCancel(*c.invoice));
        const auto outcome = cancelNow(issuing(), *c.invoice, *m_company);
        EXPECT_EQ(outcome.kind, CancellationKind::failed);
    }
    // Passes when both lists are empty. If a refused attempt left something behind, the failure
    // names the entity of each such object.
    for (ManagedObject* changed : view().updatedObjects() + view().insertedObjects())
        ADD_FAILURE() << qPrintable(changed->entity().name());
}

// Follows one cancellation through the counter, the totals, the mark and the archive. The sequence
// stands at 2, so the number ends in 003, and a net line of 100 at 19 % gives -119 gross. The
// original gets both a status and the id of its cancellation.
TEST_F(CancellationTest, IssuedCancellationMarksItsOriginalInTheSameSave)
{
    addSequence(QStringLiteral("cancellation"), 2025, 2);
    Invoice* original = issued(QStringLiteral("RE-2025-010"), { { 1, 100 } });
    ASSERT_SAVED(view());

    const auto outcome = cancelNow(issuing(), *original, *m_company);

    ASSERT_EQ(outcome.kind, CancellationKind::issued);
    Invoice* cancellation = outcome.cancellation;
    ASSERT_NE(cancellation, nullptr);
    EXPECT_EQ(cancellation->invoiceNumber(), QStringLiteral("ST-2025-003"));
    EXPECT_NE(cancellation->statusRaw(), QStringLiteral("draft"));
    EXPECT_DOUBLE_EQ(cancellation->grossTotal(), -119.0);
    EXPECT_FALSE(cancellation->numberNeedsConfirmation());
    EXPECT_EQ(storedValue("Invoice", original->id(), "statusRaw").toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(storedValue("Invoice", original->id(), "cancelledByInvoiceID").toUuid(), cancellation->id());
    // The original is refreshed because its mark changed, while a new archive is built for the
    // cancellation alone.
    EXPECT_EQ(m_archive.refreshed, QList<Invoice*> { original });
    EXPECT_EQ(m_archive.builtNumbers, QList<QString> { QStringLiteral("ST-2025-003") });
    EXPECT_FALSE(view().hasChanges());

    // Cancelling again is refused before anything changes.
    EXPECT_EQ(cancelNow(issuing(), *original, *m_company).kind, CancellationKind::failed);
}

// The local road returns its outcome directly, without a callback. It marks the number for
// confirmation, which the normal road in the test above does not do. No cancellation sequence was
// added, so counting starts at 001.
TEST_F(CancellationTest, FallbackCancellationIsFlaggedForConfirmation)
{
    Invoice* original = issued(QStringLiteral("RE-2025-010"), { { 1, 100 } });
    const auto outcome = issuing().issueCancellationLocally(*original, *m_company);
    ASSERT_EQ(outcome.kind, CancellationKind::issued);
    EXPECT_TRUE(storedValue("Invoice", outcome.cancellation->id(), "numberNeedsConfirmation").toBool());
    EXPECT_EQ(outcome.cancellation->invoiceNumber(), QStringLiteral("ST-2025-001"));
}

// Three credit notes of the same size differ in state alone. The draft and the trashed one leave
// the list of issued credit notes empty; the third, sent and not trashed, is what stops the
// cancellation.
TEST_F(CancellationTest, IssuedCreditNoteBlocksTheCancellationButDraftsAndTrashedOnesDoNot)
{
    Invoice* original = issued(QStringLiteral("RE-2025-010"), { { 1, 100 } });
    creditNote(original, { { -1, 10 } }, "draft");
    Invoice* trashed = creditNote(original, { { -1, 10 } });
    trashed->setTrashedAt(m_today);
    ASSERT_SAVED(view());
    EXPECT_EQ(InvoiceCorrectionService::issuedCreditNotes(*original, view()).size(), 0);

    creditNote(original, { { -1, 10 } });
    const auto outcome = cancelNow(issuing(), *original, *m_company);
    ASSERT_EQ(outcome.kind, CancellationKind::failed);
    // The outcome carries an error, not a CorrectionKind, so the reason is recognised by comparing
    // its text.
    EXPECT_EQ(outcome.error->description(),
        InvoiceCorrectionService::CorrectionError(CorrectionKind::creditNoteIssued).localizedDescription());
    EXPECT_EQ(original->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(view().hasChanges());
}

// Makes the save fail after the cancellation has changed the original, created a document and
// claimed a number, then checks that each of these is taken back.
TEST_F(CancellationTest, FailedSaveRestoresTheOriginalAndRemovesTheCancellation)
{
    // Only the id is carried across limitStoreSize(); the invoice is fetched again from the view
    // as it stands afterwards.
    const QUuid originalID = issued(QStringLiteral("RE-2025-010"), { { 1, 100 } })->id();
    limitStoreSize();
    Invoice* original = Invoice::fetch(originalID, view());
    ASSERT_NE(original, nullptr);

    const auto outcome = cancelNow(issuing(), *original, *m_company);
    // Gives queued events their turn before the alerts are counted.
    QCoreApplication::processEvents();

    EXPECT_EQ(outcome.kind, CancellationKind::saveFailed);
    EXPECT_EQ(original->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(original->cancelledByInvoiceID().has_value());
    FetchRequest cancellations = Invoice::fetchRequest();
    cancellations.where(Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation")));
    // A count that fails yields -1 and so cannot pass for an empty result.
    EXPECT_EQ(view().count(cancellations).valueOr(-1), 0);
    EXPECT_EQ(counter(QStringLiteral("cancellation"), 2025), 0);
    EXPECT_EQ(m_alerts.size(), 1);
    // An entry left in the shared set would have later attempts on this invoice refused as already
    // in progress.
    EXPECT_FALSE(IssuingInProgress::shared().contains(original));
}

// The invoice belongs to the additional company while the profile passed in is the main one. The
// refusal comes back through the callback like a normal outcome, and it has to release the
// original from the progress set just as a finished issue does.
TEST_F(CancellationTest, OriginalOfAnotherCompanyIsRefusedAndLeavesTheProgressSet)
{
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    Invoice* original = issued(QStringLiteral("RE-1"), { { 1, 100 } }, other);
    const auto outcome = cancelNow(issuing(), *original, *m_company);
    ASSERT_EQ(outcome.kind, CancellationKind::failed);
    EXPECT_EQ(outcome.error->description(), LocalizedStrings::text(QStringLiteral("company.issue.wrongCompany")));
    EXPECT_FALSE(IssuingInProgress::shared().contains(original));
}

// A cancellation can also be kept as a saved draft and issued later like an ordinary invoice. The
// mark on the original must not depend on which of the two roads was taken.
TEST_F(CancellationTest, DraftCancellationIssuedThroughTheInvoiceRoadMarksItsOriginal)
{
    Invoice* original = issued(QStringLiteral("RE-2025-010"), { { 1, 100 } });
    const Result<Invoice*> made = InvoiceCorrectionService(view(), m_archive.archiving()).makeCancellation(*original);
    ASSERT_TRUE(made.ok());
    ASSERT_SAVED(view());
    ASSERT_EQ(issueNow(issuing(), *made.value()).kind, Kind::issued);
    EXPECT_EQ(storedValue("Invoice", original->id(), "statusRaw").toString(), QStringLiteral("cancelled"));
}

// ---- Credit-note balance -------------------------------------------------------------------------

TEST_F(CancellationTest, BalanceOfAnInvoiceAndItsCreditNotes)
{
    // Prices are net here, so remaining() answers with the net figure, 100, although the gross
    // limit of 119 is kept beside it. The single part holds rate, tax category, net and gross of
    // what may still be credited.
    Invoice* invoice = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    CreditNoteBalance balance = CreditNoteBalance::of(*invoice, nullptr, view());
    EXPECT_DOUBLE_EQ(balance.limitNet, 100.0);
    EXPECT_DOUBLE_EQ(balance.limitGross, 119.0);
    EXPECT_DOUBLE_EQ(balance.creditedGross, 0.0);
    EXPECT_DOUBLE_EQ(balance.remaining(), 100.0);
    ASSERT_EQ(balance.parts.size(), 1);
    EXPECT_EQ(balance.parts.first(), (CreditNoteBalance::Part { 0.19, QStringLiteral("S"), 100.0, 119.0 }));

    creditNote(invoice, { { -1, 50 } });
    // A credit note with the status cancelled still counts as credited, unlike the draft and the
    // trashed one below. Credited net is therefore 50 + 20 = 70 and gross 70 × 1.19 = 83.30, which
    // leaves 30 net and 35.70 gross.
    creditNote(invoice, { { -1, 20 } }, "cancelled");
    Invoice* trashed = creditNote(invoice, { { -1, 20 } });
    trashed->setTrashedAt(m_today);
    creditNote(invoice, { { -1, 20 } }, "draft");
    ASSERT_SAVED(view());
    balance = CreditNoteBalance::of(*invoice, nullptr, view());
    EXPECT_DOUBLE_EQ(balance.creditedNet, 70.0);
    EXPECT_DOUBLE_EQ(balance.creditedGross, 83.3);
    EXPECT_EQ(balance.parts.first(), (CreditNoteBalance::Part { 0.19, QStringLiteral("S"), 30.0, 35.7 }));
}

// Deposits already deducted cannot be credited a second time. The net limit is 1000 - 300 - 100 =
// 600 and the gross limit 1190 - 357 - 107 = 726. compute() takes the credit notes as an argument,
// so an empty list leaves the deductions as the sole influence.
TEST_F(CancellationTest, DepositDeductionsLowerTheLimitOfAFinalInvoice)
{
    Invoice* finalInvoice = issued(QStringLiteral("RE-9"), { { 1, 1000 } });
    finalInvoice->setDocumentType(DocumentType::finalInvoice);
    DepositDeduction deduction;
    deduction.id = QUuid::createUuid();
    deduction.number = QStringLiteral("AZ-1");
    deduction.date = m_today;
    deduction.netTotal = 300;
    deduction.grossTotal = 357;
    deduction.vatBreakdown = { { 0.19, 300, 57 } };
    // The copy keeps the id and number of the first deduction; both are counted all the same.
    DepositDeduction reduced = deduction;
    reduced.netTotal = 100;
    reduced.grossTotal = 107;
    reduced.vatBreakdown = { { 0.07, 100, 7 } };
    finalInvoice->setDepositDeductions({ deduction, reduced });

    const CreditNoteBalance balance = CreditNoteBalance::compute(*finalInvoice, {});
    EXPECT_DOUBLE_EQ(balance.limitNet, 600.0);
    EXPECT_DOUBLE_EQ(balance.limitGross, 726.0);
    ASSERT_EQ(balance.parts.size(), 2);
    EXPECT_EQ(balance.parts.at(0), (CreditNoteBalance::Part { 0.19, QStringLiteral("S"), 700.0, 833.0 }));
    // The invoice has no line at 7 %, so the deduction makes a part of its own that is below zero.
    // The parts still add up to the limit: 700 - 100 = 600. Code that walks the parts must accept
    // negative ones.
    EXPECT_EQ(balance.parts.at(1), (CreditNoteBalance::Part { 0.07, QStringLiteral("S"), -100.0, -107.0 }));
}

// Credits half of an invoice, then tries a note that is too large, one that fits exactly, and one
// more after nothing is left. Both issuing roads have to refuse the large one, and a refusal must
// not use up a credit note number.
TEST_F(CancellationTest, CreditNoteNeverCreditsMoreThanRemains)
{
    Invoice* invoice = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    invoice->setPricesIncludeVat(true);
    // With VAT included, the 100 on the line is already gross. The total is worked out again so
    // that it reads 100 and not 119, and the limit is then compared in gross.
    invoice->setGrossTotal(EInvoiceAmounts::forInvoice(*invoice).grandTotal());
    ASSERT_SAVED(view());
    ASSERT_TRUE(CreditNoteBalance::of(*invoice, nullptr, view()).comparesGross);
    ASSERT_DOUBLE_EQ(invoice->grossTotal(), 100.0);
    creditNote(invoice, { { -1, 50 } });

    Invoice* tooMuch = draft({ { -1, 60 } }, nullptr, DocumentType::creditNote);
    tooMuch->setOriginalInvoiceID(invoice->id());
    tooMuch->setPricesIncludeVat(true);
    tooMuch->setGrossTotal(-60);
    // Goes over the remaining 50 by 0.004, which is less than half a cent and vanishes when
    // rounded to 50.00, so this note must pass.
    Invoice* justEnough = draft({ { -1, 50.004 } }, nullptr, DocumentType::creditNote);
    justEnough->setOriginalInvoiceID(invoice->id());
    justEnough->setPricesIncludeVat(true);
    justEnough->setGrossTotal(-50);
    ASSERT_SAVED(view());

    const auto refusal = InvoiceCorrectionService(view(), m_archive.archiving()).validateBeforeIssue(*tooMuch);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->kind(), CorrectionKind::creditExceedsInvoice);
    EXPECT_DOUBLE_EQ(refusal->remaining(), 50.0);
    // The message shows the remaining amount with a decimal comma.
    EXPECT_TRUE(refusal->localizedDescription().contains(QStringLiteral("50,00")));
    // The last argument forces the issue. It does not lift the credit limit.
    const auto outcome = issueNow(issuing(), *tooMuch, true);
    EXPECT_EQ(outcome, DocumentIssuing::IssueOutcome::withMessage(refusal->localizedDescription()));
    EXPECT_FALSE(issuing().issueInvoice(*tooMuch, *m_company, true));
    EXPECT_TRUE(tooMuch->invoiceNumber().isEmpty());

    EXPECT_FALSE(InvoiceCorrectionService(view(), m_archive.archiving()).validateBeforeIssue(*justEnough).has_value());
    ASSERT_EQ(issueNow(issuing(), *justEnough, true).kind, Kind::issued);
    // The first number of the sequence, so the refused attempts before it consumed none.
    EXPECT_EQ(justEnough->invoiceNumber(), QStringLiteral("GS-2025-001"));

    // Fully credited now: nothing more may be credited.
    Invoice* more = draft({ { -1, 1 } }, nullptr, DocumentType::creditNote);
    more->setOriginalInvoiceID(invoice->id());
    more->setPricesIncludeVat(true);
    ASSERT_SAVED(view());
    const auto full = InvoiceCorrectionService(view(), m_archive.archiving()).validateBeforeIssue(*more);
    ASSERT_TRUE(full.has_value());
    // With nothing left to credit, the refusal has its own sentence in place of one that names a
    // remaining amount.
    EXPECT_EQ(full->localizedDescription(),
        LocalizedStrings::text(QStringLiteral("Die Rechnung ist bereits vollständig gutgeschrieben.")));
}

// An issued credit note takes what it credits off what its original still asks for: credited over
// the open rest, the invoice is settled and asks for nothing more; credited in part, the rest stays open.
TEST_F(CancellationTest, IssuedCreditNoteTakesItsAmountOffTheOpenRest)
{
    // paid and credited are net amounts as on the lines; open is gross. Credited in part: 119 - 40
    // × 1.19 = 71.40 stays open. Paid in part: 59.50 was received and 59.50 is credited, which
    // leaves 0.
    struct Case
    {
        const char* name;
        double paid;
        double credited;
        double open;
        const char* status;
    };
    const QList<Case> cases = {
        { "credited in full", 0, 100, 0, "paid" },
        { "paid in part, the rest credited", 50, 50, 0, "paid" },
        { "credited in part", 0, 40, 71.4, "sent" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the case name goes into the number to keep the invoices
        // apart.
        Invoice* original = issued(QStringLiteral("RE-%1").arg(c.name), { { 1, 100 } });
        // Nothing is booked for an unpaid case, so its ledger later holds just the settlement of
        // the credit note.
        if (c.paid > 0) {
            ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*original, c.paid * 1.19, false, Date::now(), std::nullopt,
                RemainderHandling::keepOpen()));
        }
        ASSERT_SAVED(view());
        Invoice* credit = draft({ { -1, c.credited } }, nullptr, DocumentType::creditNote);
        credit->setOriginalInvoiceID(original->id());
        ASSERT_SAVED(view());

        ASSERT_EQ(issueNow(issuing(), *credit, true).kind, Kind::issued);

        EXPECT_FALSE(view().hasChanges());
        EXPECT_EQ(storedValue("Invoice", original->id(), "statusRaw").toString(), QString::fromLatin1(c.status));
        const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(*original);
        EXPECT_DOUBLE_EQ(ledger.openAmount(), c.open);
        EXPECT_EQ(ledger.isSettled(), c.open == 0);
        ASSERT_FALSE(ledger.entries.isEmpty());
        // The settlement is the newest entry and comes after a payment recorded earlier.
        const InvoicePaymentLedger::Entry& settlement = ledger.entries.last();
        EXPECT_EQ(settlement.reason, SettlementReason(SettlementReason::creditNote));
        EXPECT_DOUBLE_EQ(settlement.amount, c.credited * 1.19);
        // The entry carries the invoice date of the credit note, not the date of the payment
        // before it.
        EXPECT_EQ(settlement.date.localDay(), credit->invoiceDate().localDay());
        // Booked by the credit note: only the credit note takes it back. Nothing was received by it.
        EXPECT_FALSE(InvoicePaymentLedger::removeEntry(settlement.id, *original));
        // The settlement lowers the open amount without being money received, so the receipts hold
        // the real payment alone.
        EXPECT_EQ(PaymentAllocation::receipts(*original).size(), c.paid > 0 ? 1 : 0);
    }
}

// Credit notes an earlier version issued left their originals open: the repair takes off what they
// credit beyond the credit-note settlements already booked, once; drafts and trashed ones credit nothing.
TEST_F(CancellationTest, CreditNotesOfAnEarlierVersionSettleTheirOriginalsOnce)
{
    Invoice* fully = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    Invoice* inPart = issued(QStringLiteral("RE-2"), { { 1, 100 } });
    Invoice* paid = issued(QStringLiteral("RE-3"), { { 1, 100 } });
    // Leaves this invoice paid before it has a credit note, so its open amount is already 0 when
    // the repair runs.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*paid, 0, true, Date::now(), std::nullopt, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    // Two notes for one original: 60 + 40 net make up the full 100, so the repair has to add them
    // together to settle the 119 gross.
    creditNote(fully, { { -1, 60 } });
    creditNote(fully, { { -1, 40 } });
    creditNote(inPart, { { -1, 30 } });
    creditNote(inPart, { { -1, 30 } }, "draft");
    creditNote(inPart, { { -1, 30 } })->setTrashedAt(Date::now());
    creditNote(paid, { { -1, 10 } });
    ASSERT_SAVED(view());
    // Confirms the starting point: the credit notes exist, yet nothing has been taken off the
    // invoice.
    ASSERT_DOUBLE_EQ(InvoicePaymentLedger::of(*fully).openAmount(), 119);

    // The result counts originals, not credit notes. Three notes lead to a booking here, but they
    // belong to two invoices.
    EXPECT_EQ(InvoiceCorrectionService::settleCreditedOriginals(view()), 2);

    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(storedValue("Invoice", fully->id(), "statusRaw").toString(), QStringLiteral("paid"));
    EXPECT_DOUBLE_EQ(InvoicePaymentLedger::of(*fully).openAmount(), 0);
    EXPECT_EQ(storedValue("Invoice", inPart->id(), "statusRaw").toString(), QStringLiteral("sent"));
    // One note of 30 net counts: 119 - 30 × 1.19 = 83.30. The draft and the trashed note would
    // each have taken off another 35.70.
    EXPECT_DOUBLE_EQ(InvoicePaymentLedger::of(*inPart).openAmount(), 83.3);
    // Paid before, the invoice asks for nothing the credit note could take off.
    EXPECT_EQ(paid->paymentRows().size(), 1);
    // A second run finds everything booked.
    EXPECT_EQ(InvoiceCorrectionService::settleCreditedOriginals(view()), 0);
    // A repeated run must not take the same credit off again, which would leave 47.60 open.
    EXPECT_DOUBLE_EQ(InvoicePaymentLedger::of(*inPart).openAmount(), 83.3);
}
