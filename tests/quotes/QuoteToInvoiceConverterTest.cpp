// Invoices made from quotes on a real store: header mapping, lines and discounts of the full,
// partial and final invoices, the deposits a final invoice deducts and settles, and rollback.
#include "FollowUpTestSupport.h"

#include "quotes/QuoteToInvoiceConverter.h"

#include "payments/InvoicePaymentLedger.h"
#include "store/SaveFailure.h"
#include "tax/Money.h"

namespace {

// Lists the positions in the order of sortedLineItems(), so a comparison shows both gaps and
// renumbering: 1, 4, 7 means the positions were kept, 1, 2 that they were assigned afresh.
QList<int> positions(const Invoice* invoice)
{
    QList<int> result;
    for (const InvoiceLineItem* line : invoice->sortedLineItems())
        result.append(line->position());
    return result;
}

} // namespace

// Every call of converter() builds a new converter on the same store view and clock, so what one
// conversion knows of an earlier one comes from the quote and the store alone. m_company is shared
// too: a test that changes it several times has to set it again before each conversion.
class QuoteToInvoiceConverterTest : public FollowUpTest
{
protected:
    QuoteToInvoiceConverter converter() { return QuoteToInvoiceConverter(view(), clock()); }
    // A failed conversion is reported here with its full description and comes back as nullptr, so
    // callers assert on the pointer before they read the invoice. Tests that expect a refusal call
    // the converter directly instead.
    Invoice* converted(Quote* q)
    {
        Result<Invoice*> result = converter().convert(*q, *m_company);
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : qPrintable(result.error().fullDescription()));
        return result.ok() ? result.value() : nullptr;
    }
};

TEST_F(QuoteToInvoiceConverterTest, PaymentTermIsBoundedAndTheDueDateFollowsIt)
{
    struct Case
    {
        const char* name;
        // No value means the client has no term of its own and the company's default applies; zero
        // is a term of its own.
        std::optional<int> clientDays;
        int companyDays;
        int expected;
    };
    // The term is kept within 0 to 365 days whichever side it comes from: 400 becomes 365 and -3
    // becomes 0. A client's negative term is raised to 0 and does not fall back to the company's
    // 14.
    const QList<Case> cases {
        { "client zero", 0, 14, 0 },
        { "client negative", -3, 14, 0 },
        { "client 400", 400, 14, 365 },
        { "client 30", 30, 14, 30 },
        { "company default", std::nullopt, 21, 21 },
        { "company negative", std::nullopt, -1, 0 },
        { "company 500", std::nullopt, 500, 365 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_company->setDefaultPaymentTermDays(c.companyDays);
        Quote* q = quote({ { 1, 100 } });
        Client* buyer = client();
        buyer->setDefaultPaymentTermDaysValue(c.clientDays);
        q->setClient(buyer);
        Invoice* invoice = converted(q);
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(invoice->paymentTermDays(), c.expected);
        // The due date counts from the invoice date with the bounded term, so the client with 400
        // days is due 365 days from today.
        EXPECT_EQ(invoice->dueDate(), m_today.addingDays(c.expected));
        EXPECT_EQ(invoice->invoiceDate(), m_today);
    }
}

TEST_F(QuoteToInvoiceConverterTest, HeaderCarriesQuoteReferencesClientLanguageAndFrenchFieldsOnlyInFrance)
{
    Quote* q = quote({ { 2, 50 } });
    Client* buyer = client();
    buyer->setLanguageCode(QStringLiteral("en"));
    buyer->setLeitwegID(QStringLiteral("04011000-1234512345-06"));
    q->setClient(buyer);
    // The quote was written in German while the client now has English; the invoice takes the
    // client's language.
    q->setLanguageCodeSnapshot(QStringLiteral("de"));
    // The reference is trimmed at both ends, and one made of spaces alone, like the purchase order
    // below, ends up as no value. The empty JSON object likewise gives no delivery address.
    q->setOrderConfirmationNumber(QStringLiteral("  AB-2024-007 \n"));
    q->setPurchaseOrderReference(QStringLiteral("   "));
    q->setDeliveryAddressJSON(QStringLiteral("{}"));
    Invoice* invoice = converted(q);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->languageCodeSnapshot(), QStringLiteral("en"));
    EXPECT_EQ(invoice->clientLeitwegIDSnapshot(), QStringLiteral("04011000-1234512345-06"));
    EXPECT_EQ(invoice->sourceQuoteID(), q->id());
    EXPECT_EQ(invoice->quoteReference(), QStringLiteral("AN-2024-001"));
    EXPECT_EQ(invoice->orderConfirmationReference(), QStringLiteral("AB-2024-007"));
    EXPECT_FALSE(invoice->purchaseOrderReference());
    EXPECT_FALSE(invoice->deliveryAddressJSON());
    EXPECT_EQ(invoice->deliveryDate(), m_today);
    EXPECT_FALSE(invoice->operationNatureRaw());
    // Conversion yields a draft, and a draft has no invoice number yet.
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());

    // The country code is given in lower case and still counts as France, so the company's default
    // operation nature and its VAT on debits reach the invoice.
    m_company->setCountry(QStringLiteral("fr"));
    m_company->setVatOnDebits(true);
    m_company->setDefaultOperationNatureRaw(QStringLiteral("goods"));
    Invoice* french = converted(quote({ { 1, 10 } }));
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->operationNatureRaw(), QStringLiteral("goods"));
    EXPECT_TRUE(french->vatOnDebits());
}

TEST_F(QuoteToInvoiceConverterTest, FullConversionKeepsPositionsWithGapsAndMarksTheQuoteConverted)
{
    // The last value of each line is its position and the flag before it marks an optional line.
    // None is optional here, so the whole quote is ordered and the gaps between 1, 4 and 7
    // survive.
    Quote* q = quote({ { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("A"), false, 1 },
        { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis"), false, 4 },
        { 2, 50, 0.07, QStringLiteral("standard"), QStringLiteral("B"), false, 7 } });
    q->setStatusRaw(QStringLiteral("sent"));
    q->setDiscountValue(10);
    q->setDiscountIsPercentage(false);
    q->setDiscountLabel(QStringLiteral("Treue"));
    // Has to follow the last change to lines or discount: a quote whose stored totals no longer
    // match is refused by the converter.
    refreshTotals(q);
    Invoice* invoice = converted(q);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(positions(invoice), (QList<int> { 1, 4, 7 }));
    EXPECT_EQ(invoice->discountValue(), 10);
    EXPECT_EQ(invoice->discountLabel(), QStringLiteral("Treue"));
    // 100 + 100 less 10 fixed, split over the rates by net: 19 % on 95, 7 % on 95.
    EXPECT_NEAR(invoice->netTotal(), 190, 0.001);
    // 95 * 1.19 is 113.05 and 95 * 1.07 is 101.65, together 214.70. Each rate is rounded to cents
    // by itself before the sum, and the tolerance leaves room for one cent.
    EXPECT_NEAR(invoice->grossTotal(), Money::roundedToCents(95 * 1.19) + Money::roundedToCents(95 * 1.07), 0.011);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("accepted"));
    EXPECT_EQ(q->convertedToInvoiceID(), invoice->id());
    // A full conversion is recorded on the quote alone. The mark on a line belongs to partial
    // invoices, where it tells billed lines from open ones.
    for (const QuoteLineItem* line : q->sortedLineItems())
        EXPECT_FALSE(line->invoicedInvoiceID());
    // The converter saves its own work, so the caller has nothing left to write.
    EXPECT_FALSE(view().hasChanges());
}

// The optional line was not ordered and stays off the invoice, which leaves 100 + 60 = 160 net.
// With a line missing, the rest is numbered from 1. Ten percent still fits the smaller sum and
// gives 144, whereas a fixed 10 was granted on the whole quote and is dropped.
TEST_F(QuoteToInvoiceConverterTest, UnorderedLinesRenumberAndDropAFixedButKeepAPercentageDiscount)
{
    for (const bool percentage : { false, true }) {
        SCOPED_TRACE(percentage ? "percentage" : "fixed");
        Quote* q = quote({ { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("A"), false, 3 },
            { 1, 40, 0.19, QStringLiteral("standard"), QStringLiteral("Option"), true, 5 },
            { 1, 60, 0.19, QStringLiteral("standard"), QStringLiteral("C"), false, 9 } });
        q->setDiscountValue(10);
        q->setDiscountIsPercentage(percentage);
        q->setDiscountLabel(QStringLiteral("Rabatt"));
        refreshTotals(q);
        Invoice* invoice = converted(q);
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(positions(invoice), (QList<int> { 1, 2 }));
        EXPECT_EQ(invoice->discountValue(), percentage ? 10 : 0);
        EXPECT_EQ(invoice->discountIsPercentage(), percentage);
        // The label goes with its discount: when the fixed one is dropped, no label without an
        // amount may remain on the invoice.
        EXPECT_EQ(invoice->discountLabel().has_value(), percentage);
        EXPECT_NEAR(invoice->netTotal(), percentage ? 144 : 160, 0.001);
    }
}

TEST_F(QuoteToInvoiceConverterTest, PartialInvoicesConsumeOpenLinesAndTheLastOneCompletesTheQuote)
{
    Quote* q = quote({ { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("A") },
        { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis") },
        { 2, 30, 0.19, QStringLiteral("standard"), QStringLiteral("B") } });
    q->setDiscountValue(50);
    refreshTotals(q);
    // Saved first, so that hasChanges() further down speaks only of what the converter did.
    ASSERT_SAVED(view());
    const QList<QuoteLineItem*> lines = q->sortedLineItems();

    // Text lines alone: refused, nothing changed.
    Result<Invoice*> textOnly = converter().makePartialInvoice(*q, *m_company, { lines[1] });
    ASSERT_FALSE(textOnly.ok());
    EXPECT_EQ(textOnly.error().description(), QStringLiteral("Bitte mindestens eine offene Position auswählen."));
    EXPECT_EQ(count<Invoice>(), 0);
    EXPECT_FALSE(view().hasChanges());

    // A text line may accompany an open position. Both are copied and numbered 1 and 2, although
    // they were passed in the opposite order.
    Result<Invoice*> first = converter().makePartialInvoice(*q, *m_company, { lines[1], lines[0] });
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(positions(first.value()), (QList<int> { 1, 2 }));
    EXPECT_EQ(first.value()->discountValue(), 0) << "a fixed discount never goes to a partial invoice";
    EXPECT_NEAR(first.value()->netTotal(), 100, 0.001);
    EXPECT_EQ(lines[0]->invoicedInvoiceID(), first.value()->id());
    // Text lines are never used up: this one was copied but carries no mark. Otherwise a remark
    // could appear on one partial invoice only.
    EXPECT_FALSE(lines[1]->invoicedInvoiceID());
    // Line B is still open, so the quote does not count as converted yet.
    EXPECT_FALSE(q->convertedToInvoiceID());

    // The invoiced line again: nothing open is selected.
    EXPECT_FALSE(converter().makePartialInvoice(*q, *m_company, { lines[0] }).ok());

    Result<Invoice*> last = converter().makePartialInvoice(*q, *m_company, { lines[2] });
    ASSERT_TRUE(last.ok());
    // B was the last open line that can be billed. The unmarked text line does not hold up
    // completion, and the quote points to the invoice that finished it.
    EXPECT_EQ(q->convertedToInvoiceID(), last.value()->id());

    // A full conversion after partial invoices still copies every ordered line.
    Invoice* full = converted(q);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->sortedLineItems().size(), 3);
}

TEST_F(QuoteToInvoiceConverterTest, PartialInvoiceCarriesAPercentageDiscountWithItsLabel)
{
    Quote* q = quote({ { 1, 200 }, { 1, 100 } });
    q->setDiscountValue(10);
    q->setDiscountIsPercentage(true);
    q->setDiscountLabel(QStringLiteral("Frühbucher"));
    refreshTotals(q);
    // Only the first line is billed, and the percentage applies to that line's net: 200 less 10 %
    // is 180.
    Result<Invoice*> partial = converter().makePartialInvoice(*q, *m_company, { q->sortedLineItems()[0] });
    ASSERT_TRUE(partial.ok());
    EXPECT_TRUE(partial.value()->discountIsPercentage());
    EXPECT_EQ(partial.value()->discountLabel(), QStringLiteral("Frühbucher"));
    EXPECT_NEAR(partial.value()->netTotal(), 180, 0.001);
}

TEST_F(QuoteToInvoiceConverterTest, StaleTotalsAreRefusedBeforeAnythingChanges)
{
    Quote* q = quote({ { 1, 100 } });
    q->setStatusRaw(QStringLiteral("draft"));
    // The gross total is overwritten without refreshTotals(), so it no longer agrees with the line
    // of 100 net. The store itself accepts this quote in the save below; the refusal comes from
    // the conversion.
    q->setGrossTotal(5);
    ASSERT_SAVED(view());
    Result<Invoice*> result = converter().convert(*q, *m_company);
    ASSERT_FALSE(result.ok());
    // A broken rule is told apart from a store that could not write, although both reach the
    // caller as a failed result.
    EXPECT_EQ(SaveFailure::fromError(result.error()).cause(), SaveFailure::Cause::Rule);
    EXPECT_EQ(count<Invoice>(), 0);
    EXPECT_FALSE(q->convertedToInvoiceID());
}

TEST_F(QuoteToInvoiceConverterTest, FailedSaveLeavesQuoteAndStoreAsBefore)
{
    Quote* q = quote({ { 1, 100 }, { 1, 50 } });
    q->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Comes after the save above, which would otherwise fail as well.
    makeSavesFail();
    const int invoicesBefore = count<Invoice>();
    const QList<QuoteLineItem*> lines = q->sortedLineItems();

    // The three kinds of conversion run one after the other on the same quote, so each has to undo
    // its changes completely or the next would start from a half-converted quote.
    EXPECT_FALSE(converter().convert(*q, *m_company).ok());
    EXPECT_FALSE(converter().makePartialInvoice(*q, *m_company, { lines[0], lines[1] }).ok());
    EXPECT_FALSE(converter().makeFinalInvoice(*q, *m_company).ok());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(q->convertedToInvoiceID());
    EXPECT_FALSE(lines[0]->invoicedInvoiceID());
    EXPECT_EQ(count<Invoice>(), invoicesBefore);
    // No invoice exists in this test, so invoicesBefore is 0 and serves as the expected number of
    // line items too.
    EXPECT_EQ(count<InvoiceLineItem>(), invoicesBefore);
    // Anything left pending would be written by the next successful save, even one that has
    // nothing to do with this quote.
    EXPECT_FALSE(view().hasChanges());

    m_failSaves = false;
    // The same quote converts once saving works again, so the failed attempts left no mark that
    // blocks it.
    EXPECT_TRUE(converter().convert(*q, *m_company).ok());
}

TEST_F(QuoteToInvoiceConverterTest, FinalInvoiceDeductsOnlyPaidIssuedDepositsAndClosesTheirOpenRest)
{
    // Order of 1,000 net at 19 %: 1,190 gross. A deposit of 1,190 with 500 received.
    Quote* q = quote({ { 1, 1000 } });
    // Makes a deposit invoice of 1,190 gross tied to the quote by its source ID. With nothing
    // received there is no payment row at all, rather than one of zero.
    auto deposit = [&](const QString& status, double received, bool trashed = false) {
        Invoice* d = invoice(1000, 0.19, status, QStringLiteral("deposit"));
        d->setSourceQuoteID(q->id());
        if (received > 0)
            payment(d, received, noon(2024, 3, 2));
        if (trashed)
            d->setTrashedAt(noon(2024, 3, 3));
        return d;
    };
    Invoice* paidPart = deposit(QStringLiteral("sent"), 500);
    // Each of these four misses a different condition: not issued, nothing received, cancelled
    // despite 200 received, and in the trash although fully paid. Only paidPart meets them all.
    Invoice* draftDeposit = deposit(QStringLiteral("draft"), 0);
    Invoice* unpaid = deposit(QStringLiteral("sent"), 0);
    Invoice* cancelled = deposit(QStringLiteral("cancelled"), 200);
    Invoice* trashed = deposit(QStringLiteral("paid"), 1190, true);
    ASSERT_SAVED(view());

    Result<Invoice*> result = converter().makeFinalInvoice(*q, *m_company);
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    Invoice* final = result.value();
    EXPECT_EQ(final->documentTypeRaw(), QStringLiteral("finalInvoice"));
    // The whole order is billed; the deduction is only what was received.
    EXPECT_NEAR(final->grossTotal(), 1190, 0.001);
    const QList<DepositDeduction> deductions = final->depositDeductions();
    ASSERT_EQ(deductions.size(), 1);
    EXPECT_NEAR(final->depositDeductionsGross(), 500, 0.001);
    // 1,190 billed less the 500 received leaves 690 to pay.
    EXPECT_NEAR(final->grossAfterDeductions(), 690, 0.001);

    EXPECT_EQ(paidPart->settledByFinalInvoiceID(), final->id());
    // The deposit's open 690 is closed by its settlement: nothing left to pay on it.
    EXPECT_NEAR(InvoicePaymentLedger::of(*paidPart).openAmount(), 0, 0.001);
    for (Invoice* skipped : { draftDeposit, unpaid, cancelled, trashed })
        EXPECT_FALSE(skipped->settledByFinalInvoiceID());
    EXPECT_EQ(q->convertedToInvoiceID(), final->id());

    // A second final invoice deducts none of the deposits the first one settled.
    Result<Invoice*> second = converter().makeFinalInvoice(*q, *m_company);
    // A quote that already points to an invoice does not stop another final invoice. The
    // settlement mark on the deposit is what keeps its 500 from being deducted twice.
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second.value()->depositDeductions().isEmpty());
}

TEST_F(QuoteToInvoiceConverterTest, FailedFinalInvoiceLeavesTheDepositUnsettled)
{
    Quote* q = quote({ { 1, 1000 } });
    Invoice* d = invoice(1000, 0.19, QStringLiteral("sent"), QStringLiteral("deposit"));
    d->setSourceQuoteID(q->id());
    payment(d, 500, noon(2024, 3, 2));
    ASSERT_SAVED(view());
    // Counted before the attempt because neither the settlement mark nor an additional payment row
    // may outlive the failed save.
    const int paymentsBefore = count<InvoicePayment>();
    makeSavesFail();
    EXPECT_FALSE(converter().makeFinalInvoice(*q, *m_company).ok());
    EXPECT_FALSE(d->settledByFinalInvoiceID());
    EXPECT_EQ(count<InvoicePayment>(), paymentsBefore);
    // 1,190 less 500 is open again; a closing that survived the failure would show 0 here.
    EXPECT_NEAR(InvoicePaymentLedger::of(*d).openAmount(), 690, 0.001);
}
