// What the actions column of an invoice shows: the status area for every status and type, the
// cards and their order, and the "Korrektur" entries after credits.
#include "InvoiceDocumentFixtures.h"

#include "invoices/InvoiceActionsPlan.h"
#include "invoices/InvoiceCorrectionOptions.h"

#include "model/Invoice.h"
#include "model/InvoicePayment.h"

using InvoiceEditorTestSupport::localTime;

namespace {

using Card = InvoiceActionsPlan::Card;
using StatusArea = InvoiceActionsPlan::StatusArea;

// Builds invoices of a chosen status and type, adds payments or credits where needed, and checks
// what the actions column derives from them. The status area and the list of cards come from
// InvoiceActionsPlan, the correction entries from InvoiceCorrectionOptions. Several tests change
// one invoice step by step and ask again after each change, because the options are a result
// computed at the call and later credits call for a new one. The card lists are compared whole, so
// a missing card, an extra one or a changed order fails.
class InvoiceActionsPlanTest : public InvoiceDocumentTest
{
protected:
    // The line is 10 times 100 at 19 percent, which makes 1,000.00 net and 1,190.00 gross; the
    // payments and credits in the tests are chosen against these sums.
    Invoice* issued(const QString& status = QStringLiteral("sent"), DocumentType type = DocumentType::standard)
    {
        Invoice* invoice = addInvoice(m_client, QStringLiteral("RE-%1").arg(++m_count), status, type);
        addLine(invoice, QStringLiteral("Beratung"), 10, 100, 0.19);
        return invoice;
    }

    // The credit is tied to its original by id. The net amount is passed as a positive number and
    // negated for the line, so 400 becomes -400.00 net and -476.00 gross.
    Invoice* credit(Invoice* original, double net, DocumentType type = DocumentType::creditNote)
    {
        Invoice* note = addInvoice(m_client, QStringLiteral("GS-%1").arg(++m_count), QStringLiteral("sent"), type);
        note->setOriginalInvoiceID(original->id());
        addLine(note, QStringLiteral("Gutschrift"), 1, -net, 0.19);
        return note;
    }

    // The amount is gross: 1190 covers an issued invoice in full, 300 only part of it.
    void pay(Invoice* invoice, double amount, const std::optional<QString>& method = QStringLiteral("bankTransfer"))
    {
        auto* row = view().insert<InvoicePayment>();
        row->setKindRaw(QStringLiteral("payment"));
        row->setAmount(amount);
        row->setDate(localTime(2024, 4, 2));
        row->setCreatedAt(localTime(2024, 4, 2));
        row->setMethodRaw(method);
        row->setInvoice(invoice);
    }

    // Invoices and credits share this counter, and it is raised before use, so numbers start at 1
    // and no two documents of a test get the same one.
    int m_count = 0;
};

TEST_F(InvoiceActionsPlanTest, TheStatusAreaFollowsStatusAndType)
{
    struct Case
    {
        const char* name;
        // Kept as raw text so that a case can store a status that is not a known one; such an
        // invoice is treated like a draft.
        const char* status;
        DocumentType type;
        bool withPayment;
        StatusArea expected;
    };
    const QList<Case> cases = {
        { "draft", "draft", DocumentType::standard, false, StatusArea::markAsSent },
        { "unreadable status", "versendet?", DocumentType::standard, false, StatusArea::markAsSent },
        { "sent invoice", "sent", DocumentType::standard, false, StatusArea::paymentSection },
        { "overdue deposit", "overdue", DocumentType::deposit, false, StatusArea::paymentSection },
        { "sent final invoice", "sent", DocumentType::finalInvoice, false, StatusArea::paymentSection },
        { "sent correction", "sent", DocumentType::correction, false, StatusArea::correctionOutcome },
        { "sent credit note", "sent", DocumentType::creditNote, false, StatusArea::noPaymentRequired },
        { "overdue cancellation", "overdue", DocumentType::cancellation, false, StatusArea::noPaymentRequired },
        { "paid", "paid", DocumentType::standard, true, StatusArea::paymentsCard },
        { "paid credit note", "paid", DocumentType::creditNote, false, StatusArea::paymentsCard },
        { "cancelled without payments", "cancelled", DocumentType::standard, false, StatusArea::cancelledStamp },
        { "cancelled with a payment", "cancelled", DocumentType::standard, true, StatusArea::cancelledStampWithPayments },
        { "cancelled cancellation", "cancelled", DocumentType::cancellation, false, StatusArea::cancelledStamp },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice* invoice = issued(QString::fromLatin1(c.status), c.type);
        // 300 is less than the 1,190.00 due, yet the paid invoice still shows its payments card:
        // the status decides, not the sum. For cancelled invoices the payment's existence selects
        // the stamp with payments.
        if (c.withPayment)
            pay(invoice, 300);
        EXPECT_EQ(InvoiceActionsPlan::statusArea(*invoice), c.expected);
    }
}

TEST_F(InvoiceActionsPlanTest, TheCardsOfEachKindOfInvoiceInColumnOrder)
{
    // A draft has no correction card, since that comes with an issued invoice.
    Invoice* draft = issued(QStringLiteral("draft"));
    EXPECT_EQ(InvoiceActionsPlan::cards(*draft, false), (QList<Card> { Card::documents, Card::duplicate }));

    Invoice* sent = issued();
    EXPECT_EQ(InvoiceActionsPlan::cards(*sent, false),
        (QList<Card> { Card::documents, Card::reminders, Card::duplicate, Card::correction }));

    Invoice* debit = issued();
    debit->setUsesDirectDebit(true);
    EXPECT_EQ(InvoiceActionsPlan::cards(*debit, false),
        (QList<Card> { Card::documents, Card::directDebit, Card::duplicate, Card::correction }))
        << "a standing debit is not dunned";
    // The returned debit keeps its own card and regains the reminders, which take their usual
    // place before duplicate.
    debit->setDirectDebitReturned(true);
    EXPECT_EQ(InvoiceActionsPlan::cards(*debit, false),
        (QList<Card> { Card::documents, Card::directDebit, Card::reminders, Card::duplicate, Card::correction }));

    Invoice* paid = issued(QStringLiteral("paid"));
    pay(paid, 1190);
    // The content is a single x, and the delivery notes card is expected all the same.
    paid->setDeliveryNotesArchiveData(QByteArray("x"));
    EXPECT_EQ(InvoiceActionsPlan::cards(*paid, true),
        (QList<Card> { Card::documents, Card::receipt, Card::deliveryNotes, Card::duplicate, Card::correction }));

    // A deposit offers the final invoice even as a draft, while reminders and correction stay
    // away.
    Invoice* depositDraft = issued(QStringLiteral("draft"), DocumentType::deposit);
    EXPECT_EQ(InvoiceActionsPlan::cards(*depositDraft, false),
        (QList<Card> { Card::documents, Card::finalInvoice, Card::duplicate }));

    // A deposit is used because it would otherwise show the final invoice card, so one check
    // covers all three missing cards.
    Invoice* cancelled = issued(QStringLiteral("cancelled"), DocumentType::deposit);
    EXPECT_EQ(InvoiceActionsPlan::cards(*cancelled, false), (QList<Card> { Card::documents, Card::duplicate }))
        << "no reminder, final invoice or correction on a cancelled invoice";

    // Corrections and credit notes keep only their documents: they are neither dunned, duplicated
    // nor corrected in turn.
    Invoice* correction = issued(QStringLiteral("sent"), DocumentType::correction);
    EXPECT_EQ(InvoiceActionsPlan::cards(*correction, false), (QList<Card> { Card::documents }));
    Invoice* creditNote = issued(QStringLiteral("sent"), DocumentType::creditNote);
    EXPECT_EQ(InvoiceActionsPlan::cards(*creditNote, false), (QList<Card> { Card::documents }));
}

TEST_F(InvoiceActionsPlanTest, ASettledDepositOffersNeitherFinalInvoiceNorDirectDebitNorCorrection)
{
    Invoice* deposit = issued(QStringLiteral("paid"), DocumentType::deposit);
    deposit->setUsesDirectDebit(true);
    pay(deposit, 1190);
    // These two checks make sure the cards are there beforehand; without them the last comparison
    // could pass although the settlement had no effect.
    EXPECT_TRUE(InvoiceActionsPlan::cards(*deposit, false).contains(Card::directDebit));
    EXPECT_TRUE(InvoiceActionsPlan::cards(*deposit, false).contains(Card::finalInvoice));
    // No invoice with this random id exists, so having the id set is enough to count as settled.
    // The deposit is still paid and marked for direct debit.
    deposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    EXPECT_EQ(InvoiceActionsPlan::cards(*deposit, false), (QList<Card> { Card::documents, Card::duplicate }));
}

TEST_F(InvoiceActionsPlanTest, CorrectionEntriesAfterCredits)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    // With nothing credited yet, the whole invoice can be cancelled, so no credit for a remainder
    // is offered. The first credit turns this around.
    InvoiceCorrectionOptions fresh = InvoiceCorrectionOptions::of(*invoice);
    EXPECT_TRUE(fresh.offersCancellation());
    EXPECT_FALSE(fresh.offersRemainderCredit());
    EXPECT_TRUE(fresh.offersCreditNote());
    EXPECT_TRUE(fresh.allowsCorrection);
    EXPECT_TRUE(fresh.showsSection(*invoice));

    credit(invoice, 400);
    ASSERT_SAVED(view());
    const InvoiceCorrectionOptions partly = InvoiceCorrectionOptions::of(*invoice);
    EXPECT_FALSE(partly.offersCancellation());
    EXPECT_TRUE(partly.offersRemainderCredit());
    EXPECT_TRUE(partly.offersCreditNote());
    // Rounding to whole cents keeps floating-point noise out of the comparison: 714.00 becomes
    // 71400.
    EXPECT_EQ(qRound64(partly.remainingGross() * 100), 71400) << "1,190.00 less 476.00, gross";

    // Both credits add up to 999.999 of 1,000.00 net. The gap of about 0.0012 gross is below half
    // a cent, so the invoice must count as fully credited and not offer an empty remainder.
    credit(invoice, 599.999);
    ASSERT_SAVED(view());
    const InvoiceCorrectionOptions full = InvoiceCorrectionOptions::of(*invoice);
    EXPECT_FALSE(full.offersCancellation());
    EXPECT_FALSE(full.offersRemainderCredit());
    EXPECT_FALSE(full.offersCreditNote());
    EXPECT_TRUE(full.allowsCorrection);
    EXPECT_TRUE(full.showsSection(*invoice));
    // The status is still sent, so the id of the cancelling invoice alone hides the section, which
    // the permitted correction had kept visible until now.
    invoice->setCancelledByInvoiceID(QUuid::createUuid());
    EXPECT_FALSE(InvoiceCorrectionOptions::of(*invoice).showsSection(*invoice)) << "nothing left to offer";
}

TEST_F(InvoiceActionsPlanTest, ADepositIsNeverCreditedButCanBeCancelled)
{
    // The deposit is sent and has no credits, like the fresh invoice above, so the refused credit
    // note comes from its type alone.
    Invoice* deposit = issued(QStringLiteral("sent"), DocumentType::deposit);
    ASSERT_SAVED(view());
    const InvoiceCorrectionOptions options = InvoiceCorrectionOptions::of(*deposit);
    EXPECT_TRUE(options.offersCancellation());
    EXPECT_FALSE(options.offersCreditNote());
    EXPECT_FALSE(options.offersRemainderCredit());
    EXPECT_TRUE(options.allowsCorrection);
}

} // namespace
