// Invoice lookups in the store and the release of the links that point at an invoice when it is
// cancelled or deleted for good (never when it is trashed).
#include "InvoiceTestSupport.h"

#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/RemainderHandling.h"

using TaxTestSupport::noon;

// Supplies invoices for the lookups and a deposit already closed by a final invoice for the
// release cases. The links are plain ids, so nothing clears them by itself:
// `releaseSettledDeposits` and `releaseQuoteLinks` have to be called, and the cases check both
// what they free and what they must leave alone.
class InvoiceLinksTest : public InvoiceTest
{
protected:
    // Without a company id the invoice belongs to the main company, which is how the lookups by
    // `CompanyScope` tell the two apart.
    Invoice* numbered(const char* number, const char* status, std::optional<QUuid> company = std::nullopt)
    {
        Invoice* document = invoice(status);
        document->setInvoiceNumber(QString::fromLatin1(number));
        document->setCompanyID(company);
        return document;
    }

    // A deposit of 119.00 paid with 59.50, whose rest the final invoice closed by a settlement.
    Invoice* settledDeposit(Invoice* final)
    {
        Invoice* deposit = invoice("sent", "deposit");
        // 100 net at 19 percent is 119 gross; the payment and the settlement of 59.50 each cover
        // it exactly.
        line(deposit, 1, 100);
        payment(deposit, 59.5, "bankTransfer", noon(2024, 3, 1));
        auto* settlement = view().insert<InvoicePayment>();
        settlement->setKind(InvoicePayment::Kind::settlement);
        settlement->setReasonRaw(QStringLiteral("finalInvoice"));
        settlement->setAmount(59.5);
        settlement->setDate(noon(2024, 3, 20));
        settlement->setInvoice(deposit);
        deposit->setSettledByFinalInvoiceID(final->id());
        // Must follow both rows: the status is derived from them, and with the payment alone the
        // deposit would not count as paid.
        InvoicePaymentLedger::applyStatus(*deposit);
        return deposit;
    }
};

TEST_F(InvoiceLinksTest, FetchFindsTrashedInvoices)
{
    Invoice* trashed = invoice("sent");
    trashed->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    // The trash does not hide an invoice from a lookup by id; an unknown id gives null.
    EXPECT_EQ(Invoice::fetch(trashed->id(), view()), trashed);
    EXPECT_EQ(Invoice::fetch(QUuid::createUuid(), view()), nullptr);
}

TEST_F(InvoiceLinksTest, NumberExistsWithinTheCompanyOnly)
{
    const QUuid other = QUuid::createUuid();
    Invoice* draft = numbered("2024-001", "draft");
    // Both a draft and trashed, and its number still counts as taken.
    draft->setTrashedAt(Date::now());
    numbered("2024-002", "sent", other);
    ASSERT_SAVED(view());
    EXPECT_TRUE(Invoice::numberExists(QStringLiteral("2024-001"), CompanyScope::main(), view()));
    // Numbers are compared as they are, so a trailing blank makes a different one.
    EXPECT_FALSE(Invoice::numberExists(QStringLiteral("2024-001 "), CompanyScope::main(), view()));
    EXPECT_FALSE(Invoice::numberExists(QStringLiteral("2024-001"), CompanyScope::additional(other), view()));
    EXPECT_TRUE(Invoice::numberExists(QStringLiteral("2024-002"), CompanyScope::additional(other), view()));
    EXPECT_FALSE(Invoice::numberExists(QStringLiteral("2024-002"), CompanyScope::main(), view()));
}

TEST_F(InvoiceLinksTest, DuplicateNumbersOfIssuedInvoices)
{
    const QUuid other = QUuid::createUuid();
    numbered("2024-001", "draft");
    numbered("2024-001", "sent");
    // A draft does not count: one issued invoice with this number is no duplicate yet.
    EXPECT_TRUE(Invoice::duplicateNumbers(CompanyScope::main(), view()).isEmpty());

    // The second issued "2024-001". Lying in the trash does not exempt it, and neither does being
    // cancelled further down.
    Invoice* trashed = numbered("2024-001", "paid");
    trashed->setTrashedAt(Date::now());
    // Entered before "2024-002", so the expected list also shows that the result is sorted by
    // number.
    numbered("2024-010", "sent");
    numbered("2024-010", "cancelled");
    numbered("2024-002", "overdue");
    numbered("2024-002", "sent");
    numbered("2024-003", "sent");
    // The same number in another company is no duplicate, neither there nor in the main one.
    numbered("2024-003", "sent", other);
    // Two issued invoices without a number; an empty number must not be reported as a duplicate.
    numbered("", "sent");
    numbered("", "sent");
    ASSERT_SAVED(view());
    EXPECT_EQ(Invoice::duplicateNumbers(CompanyScope::main(), view()),
        (QStringList { QStringLiteral("2024-001"), QStringLiteral("2024-002"), QStringLiteral("2024-010") }));
    EXPECT_TRUE(Invoice::duplicateNumbers(CompanyScope::additional(other), view()).isEmpty());
}

TEST_F(InvoiceLinksTest, DepositsOfAQuote)
{
    const QUuid quoteID = QUuid::createUuid();
    // Sets the creation time explicitly, since invoices made in quick succession would give no
    // dependable order.
    auto made = [&](const char* type, qint64 createdSeconds) {
        Invoice* document = invoice("sent", type);
        document->setSourceQuoteID(quoteID);
        document->setCreatedAt(Date(double(createdSeconds)));
        return document;
    };
    // Inserted first but created later, so the expected order can come from the creation date
    // alone.
    Invoice* second = made("deposit", 2000);
    Invoice* first = made("deposit", 1000);
    // This and the next two each miss one condition: one is trashed, one is no deposit, one
    // belongs to another quote.
    made("deposit", 500)->setTrashedAt(Date::now());
    made("standard", 100);
    invoice("sent", "deposit")->setSourceQuoteID(QUuid::createUuid());
    ASSERT_SAVED(view());
    EXPECT_EQ(Invoice::depositsOfQuote(quoteID, view()), (QList<Invoice*> { first, second }));
}

TEST_F(InvoiceLinksTest, ReleasingAFinalInvoiceFreesItsDeposits)
{
    Invoice* final = invoice("sent", "finalInvoice");
    Invoice* deposit = settledDeposit(final);
    // A standard invoice that carries the same link is not a deposit and keeps it.
    Invoice* standard = invoice("sent");
    standard->setSettledByFinalInvoiceID(final->id());
    ASSERT_SAVED(view());
    EXPECT_EQ(deposit->statusRaw(), QStringLiteral("paid"));
    // Read after the save, to show later that the release itself moved the time on.
    const Date before = deposit->updatedAt();

    // Both releases read the final invoice, so they run before it is deleted.
    InvoicePaymentRules::releaseSettledDeposits(*final, view());
    Invoice::releaseQuoteLinks(*final, view());
    view().deleteObject(final);
    ASSERT_SAVED(view());

    EXPECT_FALSE(deposit->settledByFinalInvoiceID());
    // The settlement row is gone and the real payment stays; clearing the link alone would leave
    // the deposit looking paid.
    ASSERT_EQ(deposit->paymentRows().size(), 1);
    EXPECT_EQ(deposit->paymentRows().first()->kind(), InvoicePayment::Kind::payment);
    // 59.50 of 119 is left, so the status has to be derived again.
    EXPECT_EQ(deposit->statusRaw(), QStringLiteral("sent")); // its own payment covers half
    EXPECT_GT(deposit->updatedAt(), before);
    EXPECT_TRUE(deposit->isCancellable());
    EXPECT_TRUE(standard->settledByFinalInvoiceID());
}

TEST_F(InvoiceLinksTest, OnlyFinalInvoicesReleaseDeposits)
{
    Invoice* notFinal = invoice("sent", "standard");
    // The deposit is linked and settled just as before; the type of the invoice passed in is the
    // sole difference.
    Invoice* deposit = settledDeposit(notFinal);
    ASSERT_SAVED(view());
    InvoicePaymentRules::releaseSettledDeposits(*notFinal, view());
    EXPECT_EQ(deposit->settledByFinalInvoiceID(), notFinal->id());
    // Payment and settlement are both still there.
    EXPECT_EQ(deposit->paymentRows().size(), 2);
}

TEST_F(InvoiceLinksTest, ReleasingAnInvoiceMadeFromAQuote)
{
    auto* quote = view().insert<Quote>();
    // The line carries the id of the invoice that billed it, independently of the quote's own
    // conversion link.
    auto quoteLine = [&](Quote* owner, std::optional<QUuid> invoiced) {
        auto* item = view().insert<QuoteLineItem>();
        item->setInvoicedInvoiceID(invoiced);
        item->setName(QStringLiteral("Position"));
        owner->addToLineItems(item);
        return item;
    };
    Invoice* partial = invoice("sent");
    // The partial and the converted invoice name the same quote, but the quote names just the
    // second as its conversion.
    partial->setSourceQuoteID(quote->id());
    Invoice* converted = invoice("sent");
    converted->setSourceQuoteID(quote->id());
    quote->setConvertedToInvoiceID(converted->id());
    QuoteLineItem* billed = quoteLine(quote, partial->id());
    QuoteLineItem* billedElsewhere = quoteLine(quote, converted->id());
    auto* otherQuote = view().insert<Quote>();
    // A line of a different quote billed by the same partial invoice: lines are found by the
    // invoice id, not through the source quote.
    QuoteLineItem* foreign = quoteLine(otherQuote, partial->id());
    ASSERT_SAVED(view());
    const Date quoteUpdated = quote->updatedAt();

    // A partial invoice frees its lines (of any quote), not the conversion that names another invoice.
    InvoicePaymentRules::releaseSettledDeposits(*partial, view());
    Invoice::releaseQuoteLinks(*partial, view());
    EXPECT_FALSE(billed->invoicedInvoiceID());
    EXPECT_FALSE(foreign->invoicedInvoiceID());
    // The line is released, not deleted or emptied.
    EXPECT_EQ(foreign->name(), QStringLiteral("Position"));
    EXPECT_EQ(billedElsewhere->invoicedInvoiceID(), converted->id());
    EXPECT_EQ(quote->convertedToInvoiceID(), converted->id());
    // The quote itself did not change, so its time must stand still; it moves on below, when the
    // conversion is cleared.
    EXPECT_EQ(quote->updatedAt(), quoteUpdated);

    // The converted invoice frees the conversion too.
    Invoice::releaseQuoteLinks(*converted, view());
    EXPECT_FALSE(billedElsewhere->invoicedInvoiceID());
    EXPECT_FALSE(quote->convertedToInvoiceID());
    EXPECT_GT(quote->updatedAt(), quoteUpdated);
    ASSERT_SAVED(view());

    // Without a source quote nothing is released, even where a line names the invoice.
    Invoice* unrelated = invoice("sent");
    QuoteLineItem* named = quoteLine(quote, unrelated->id());
    Invoice::releaseQuoteLinks(*unrelated, view());
    // The source quote is the precondition of the whole release, so the line keeps its id here.
    EXPECT_EQ(named->invoicedInvoiceID(), unrelated->id());
}

TEST_F(InvoiceLinksTest, TrashingReleasesNothing)
{
    auto* quote = view().insert<Quote>();
    Invoice* final = invoice("sent", "finalInvoice");
    final->setSourceQuoteID(quote->id());
    quote->setConvertedToInvoiceID(final->id());
    Invoice* deposit = settledDeposit(final);
    ASSERT_SAVED(view());

    // Trashing changes the invoice alone: the settlement row, the paid status and both links
    // survive the save.
    final->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    EXPECT_EQ(deposit->settledByFinalInvoiceID(), final->id());
    EXPECT_EQ(deposit->paymentRows().size(), 2);
    EXPECT_EQ(deposit->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(quote->convertedToInvoiceID(), final->id());
}
