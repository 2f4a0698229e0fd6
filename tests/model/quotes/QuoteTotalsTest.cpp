// The values a quote derives from its lines: per-rate totals with the discount, the order
// confirmation, selections for partial invoices, labour cost, stale warnings and linked invoices.
#include "TaxValuesTestSupport.h"

#include "einvoice/amounts/QuoteAmountRules.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rows are written as positional initialisers, so the order of these fields is part of every table
// below: a new field belongs at the end. The defaults give one ordered standard line at 19 %
// without a discount, so { 1, 100 } is a single item at 100.
struct LineSpec
{
    double quantity = 1;
    double unitPrice = 0;
    double vatRate = 0.19;
    // Null leaves the category that insert() sets.
    const char* category = nullptr;
    // Read together with the flag below: 10 means 10 % when it is true and an amount of 10 when it
    // is false.
    double discountValue = 0;
    bool discountIsPercentage = true;
    const char* itemType = "standard";
    bool notOrdered = false;
    bool laborCost = false;
};

class QuoteTotalsTest : public TaxValuesTest
{
protected:
    // The company country is static state that outlives a test and decides the currency. It is
    // reset here because TearDown() also runs after a failed ASSERT has left the test body early.
    void TearDown() override
    {
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        TaxValuesTest::TearDown();
    }

    // Builds an unsaved quote whose other values come from insert(), hence a draft under regular
    // taxation.
    Quote* quoteWith(const QList<LineSpec>& specs, bool pricesIncludeVat = false)
    {
        auto* quote = view().insert<Quote>();
        quote->setPricesIncludeVat(pricesIncludeVat);
        int position = 0;
        for (const LineSpec& spec : specs) {
            auto* line = view().insert<QuoteLineItem>();
            // Positions follow the specs, so sortedLineItems()[i] is the line made from specs[i].
            // The tests rely on this when they pick lines by index.
            line->setPosition(position++);
            line->setQuantity(spec.quantity);
            line->setUnitPrice(spec.unitPrice);
            line->setVatRate(spec.vatRate);
            if (spec.category)
                line->setVatCategoryRaw(QString::fromLatin1(spec.category));
            line->setDiscountValue(spec.discountValue);
            line->setDiscountIsPercentage(spec.discountIsPercentage);
            line->setItemType(QString::fromLatin1(spec.itemType));
            line->setNotOrdered(spec.notOrdered);
            line->setIsLaborCost(spec.laborCost);
            line->setQuote(quote);
        }
        return quote;
    }

    // Value and kind are set together, since a flag left from an earlier step would turn a fixed
    // 50 into 50 %.
    static void setDiscount(Quote* quote, double value, bool percentage)
    {
        quote->setDiscountValue(value);
        quote->setDiscountIsPercentage(percentage);
    }

    // The invoice is tied to the quote through the source id alone; no line is marked as invoiced.
    // Type and status are raw so that an unreadable status such as "?" can be stored.
    Invoice* invoiceFromQuote(Quote* quote, const char* type, const char* status, double createdAt = 0)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setSourceQuoteID(quote->id());
        invoice->setDocumentTypeRaw(QString::fromLatin1(type));
        invoice->setStatusRaw(QString::fromLatin1(status));
        // Zero leaves the stamp from the insert. Tests that check the order of invoices pass a
        // value of their own.
        if (createdAt > 0)
            invoice->setCreatedAt(Date(createdAt));
        return invoice;
    }
};

// The rates are compared exactly on purpose, because rateNets() groups by the exact stored value.
double netOfRate(const QList<DocumentTotals::RateAmount>& nets, double rate)
{
    double sum = 0;
    int found = 0;
    for (const DocumentTotals::RateAmount& entry : nets) {
        if (entry.rate == rate) {
            sum += entry.amount;
            ++found;
        }
    }
    // Without this count a missing rate would pass wherever the expected sum is 0, and a rate
    // split over two entries would go unnoticed.
    EXPECT_EQ(found, 1) << "rate " << rate;
    return sum;
}

} // namespace

// Each row holds one line, so the single entry shows that line's net. Gross prices are divided by
// 1 plus the rate: 10 × 11.90 = 119 gross gives 100. A fixed discount is taken off in the same
// terms as the price: 119 − 11.90 = 107.10 gross gives 90. The category E line is not divided and
// stays at 119.
TEST_F(QuoteTotalsTest, RateNetsFollowTheLineRules)
{
    struct Case
    {
        const char* name;
        LineSpec line;
        bool gross;
        double net;
    };
    const Case cases[] = {
        { "gross entry", { 10, 11.90, 0.19 }, true, 100 },
        { "net entry", { 10, 11.90, 0.19 }, false, 119 },
        { "exempt line keeps its gross price", { 1, 119, 0.19, "E" }, true, 119 },
        { "zero-rated category is divided", { 1, 119, 0.19, "Z" }, true, 100 },
        { "percentage capped at 100 %", { 1, 80, 0.19, nullptr, 150, true }, false, 0 },
        { "fixed line discount on gross price", { 1, 119, 0.19, nullptr, 11.90, false }, true, 90 },
        { "fixed line discount capped at the net", { 1, 50, 0.19, nullptr, 80, false }, false, 0 },
        { "discount on a line of net 0", { 0, 80, 0.19, nullptr, 10, true }, false, 0 },
        { "negative line keeps its sign", { 1, -100, 0.19, nullptr, 10, true }, false, -90 },
        { "text line adds nothing", { 3, 100, 0.19, nullptr, 0, true, "text" }, false, 0 },
    };
    for (const Case& c : cases) {
        Quote* quote = quoteWith({ c.line }, c.gross);
        const QList<DocumentTotals::RateAmount> nets = Quote::rateNets(quote->sortedLineItems());
        // An assertion that ends the test, as first() must not be called on an empty list.
        ASSERT_EQ(nets.size(), 1) << c.name;
        // The entry carries the line's stored rate, also for the exempt line, whose amount is
        // calculated as if the rate were 0.
        EXPECT_EQ(nets.first().rate, 0.19) << c.name;
        EXPECT_NEAR(nets.first().amount, c.net, 1e-9) << c.name;
    }
}

// Rates are neither rounded nor merged when close: 0.19 and 0.1900001 stay apart, while the two
// lines at exactly 0.19 add up to 105.
TEST_F(QuoteTotalsTest, RateNetsGroupByExactRate)
{
    Quote* quote = quoteWith({ { 1, 100, 0.19 }, { 1, 50, 0.1900001 }, { 2, 10, 0.07 }, { 1, 5, 0.19 },
        { 1, 999, 0.05, nullptr, 0, true, "pageBreak" } });
    const QList<DocumentTotals::RateAmount> nets = Quote::rateNets(quote->sortedLineItems());
    // The page break adds no amount, but its rate still appears with 0, which makes four entries
    // and not three.
    EXPECT_EQ(nets.size(), 4);
    EXPECT_DOUBLE_EQ(netOfRate(nets, 0.19), 105);
    EXPECT_DOUBLE_EQ(netOfRate(nets, 0.1900001), 50);
    EXPECT_DOUBLE_EQ(netOfRate(nets, 0.07), 20);
    EXPECT_DOUBLE_EQ(netOfRate(nets, 0.05), 0);
}

TEST_F(QuoteTotalsTest, FixedDiscountIsCappedAtTheGrossOrTheNet)
{
    // Gross entry, regular: the discount is a gross amount capped at the whole gross (119), whose
    // net part is 100.
    Quote* gross = quoteWith({ { 10, 11.90, 0.19 } }, true);
    setDiscount(gross, 200, false);
    DocumentTotals totals = gross->computedTotals();
    ASSERT_EQ(totals.buckets.size(), 1);
    EXPECT_NEAR(totals.buckets.first().netBeforeDiscount, 100, 1e-9);
    EXPECT_NEAR(totals.buckets.first().discountNet, 100, 1e-9);
    EXPECT_FALSE(totals.taxExempt);

    Quote* net = quoteWith({ { 10, 11.90, 0.19 } }, false);
    // With net entry the cap is the net: 150 is cut to the 119 that the line is worth, so the
    // total cannot turn negative.
    setDiscount(net, 150, false);
    totals = net->computedTotals();
    EXPECT_NEAR(totals.buckets.first().discountNet, 119, 1e-9);

    // Another tax mode takes a fixed discount as net even with gross entry.
    gross->setTaxMode(TaxMode::reverseCharge);
    setDiscount(gross, 50, false);
    totals = gross->computedTotals();
    // Under regular taxation 50 gross would be about 42.02 net (50 / 1.19). Here the full 50 comes
    // off the net, as no VAT is charged.
    EXPECT_NEAR(totals.buckets.first().discountNet, 50, 1e-9);
    EXPECT_TRUE(totals.taxExempt);
}

// A fixed discount is shared in proportion to the nets: of 40 on 400, the 300 at 19 % takes 30 and
// the 100 at 7 % takes 10. The text line has a price of 50 but stays out of the base.
TEST_F(QuoteTotalsTest, DiscountIsSpreadOverTheRatesHighestFirst)
{
    Quote* quote = quoteWith({ { 1, 100, 0.07 }, { 1, 300, 0.19 }, { 1, 50, 0.07, nullptr, 0, true, "text" } });
    setDiscount(quote, 40, false);
    const DocumentTotals totals = quote->computedTotals();
    ASSERT_EQ(totals.buckets.size(), 2);
    // The buckets run from the highest rate down, although the 7 % line comes first in the quote.
    EXPECT_EQ(totals.buckets[0].rate, 0.19);
    EXPECT_NEAR(totals.buckets[0].discountNet, 30, 1e-9);
    EXPECT_EQ(totals.buckets[1].rate, 0.07);
    EXPECT_NEAR(totals.buckets[1].discountNet, 10, 1e-9);

    // A percentage above 100 is capped, so each bucket loses its whole net and no more.
    setDiscount(quote, 150, true);
    const DocumentTotals whole = quote->computedTotals();
    EXPECT_NEAR(whole.buckets[0].discountNet, 300, 1e-9);
    EXPECT_NEAR(whole.buckets[1].discountNet, 100, 1e-9);
}

// The selections narrow step by step. Ordered lines keep text lines; billable ones drop them; open
// and invoiced then split the billable ones by whether an invoice id is set on the line.
TEST_F(QuoteTotalsTest, LineSelections)
{
    Quote* quote = quoteWith(
        { { 1, 10 }, { 1, 0, 0.19, nullptr, 0, true, "text" }, { 1, 20, 0.19, nullptr, 0, true, "standard", true },
            { 1, 30 }, { 1, 0, 0.19, nullptr, 0, true, "text", true } });
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    // The mark on the line decides. No invoice with this id exists, and the line still counts as
    // invoiced.
    lines[3]->setInvoicedInvoiceID(QUuid::createUuid());

    EXPECT_EQ(quote->orderedLineItems(), (QList<QuoteLineItem*> { lines[0], lines[1], lines[3] }));
    EXPECT_EQ(quote->billableLineItems(), (QList<QuoteLineItem*> { lines[0], lines[3] }));
    EXPECT_EQ(quote->openBillableLineItems(), (QList<QuoteLineItem*> { lines[0] }));
    EXPECT_EQ(quote->invoicedBillableLineItems(), (QList<QuoteLineItem*> { lines[3] }));
    EXPECT_TRUE(quote->hasUnorderedLines());

    // An unordered text line does not count as an unordered line.
    lines[2]->setNotOrdered(false);
    EXPECT_FALSE(quote->hasUnorderedLines());
}

// A fixed discount was granted for the whole quote, so it is dropped, not reduced, when a standard
// line is not ordered. A percentage still fits the smaller order. The discount itself, the amounts
// and the document totals must follow the same rule.
TEST_F(QuoteTotalsTest, OrderConfirmationDropsAFixedDiscountOnceALineIsNotOrdered)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 100, 0.19, nullptr, 0, true, "standard", true }, { 1, 100 } });
    setDiscount(quote, 50, false);
    EXPECT_EQ(quote->orderConfirmationDiscount(), (Quote::Discount { false, 0 }));
    // Two ordered lines of 100 without any discount: 200 × 1.19 = 238.
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationTotals(*quote).grandTotal(), 238, 1e-9);
    const DocumentTotals totals = quote->orderConfirmationDocumentTotals();
    ASSERT_EQ(totals.buckets.size(), 1);
    EXPECT_NEAR(totals.buckets.first().netBeforeDiscount, 200, 1e-9);
    EXPECT_EQ(totals.buckets.first().discountNet, 0);

    setDiscount(quote, 10, true);
    EXPECT_EQ(quote->orderConfirmationDiscount(), (Quote::Discount { true, 10 }));
    // 200 less 10 % is 180 net, and 180 × 1.19 = 214.20.
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationTotals(*quote).grandTotal(), 214.2, 1e-9);
    EXPECT_NEAR(quote->orderConfirmationDocumentTotals().buckets.first().discountNet, 20, 1e-9);

    // With every line ordered the quote's own discount stands, whatever it is.
    quote->sortedLineItems()[1]->setNotOrdered(false);
    setDiscount(quote, 50, false);
    EXPECT_EQ(quote->orderConfirmationDiscount(), (Quote::Discount { false, 50 }));
    // All three lines again: 300 − 50 = 250 net, and 250 × 1.19 = 297.50.
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationTotals(*quote).grandTotal(), 297.5, 1e-9);
}

// lineIndex maps a line to its place among the ordered lines, not to its position in the quote.
// The unordered second line leaves no gap, so the last line moves from 3 to 2. Text lines take a
// place as well.
TEST_F(QuoteTotalsTest, OrderConfirmationTotalsIndexTheOrderedLines)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 100, 0.19, nullptr, 0, true, "standard", true },
        { 1, 0, 0.19, nullptr, 0, true, "text" }, { 1, 50, 0.07 } });
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    const EInvoiceAmounts amounts = QuoteAmountRules::orderConfirmationTotals(*quote);
    EXPECT_EQ(amounts.lines.size(), 3);
    // The fallback of -1 matters because 0 is a valid index: a missing line would otherwise look
    // like the first one.
    EXPECT_EQ(amounts.lineIndex.value(lines[0], -1), 0);
    EXPECT_FALSE(amounts.lineIndex.contains(lines[1]));
    EXPECT_EQ(amounts.lineIndex.value(lines[2], -1), 1);
    EXPECT_EQ(amounts.lineIndex.value(lines[3], -1), 2);
}

// The chosen lines are compared with the quote's standard lines. The fixed discount applies when
// the choice covers them all, with or without text lines; a percentage applies to any choice.
TEST_F(QuoteTotalsTest, OrderConfirmationGrossAppliesAFixedDiscountOnlyToTheWholeQuote)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 100 }, { 1, 100 }, { 1, 0, 0.19, nullptr, 0, true, "text" } });
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    setDiscount(quote, 30, false);
    // All standard lines (the text line does not matter): 300 − 30 net, plus 19 %.
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationGross(*quote, { lines[0], lines[1], lines[2] }), 321.3, 1e-9);
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationGross(*quote, lines), 321.3, 1e-9);
    // Three lines are passed, but one of them is text, so just two of the three standard lines are
    // covered. The discount falls away: 200 × 1.19 = 238.
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationGross(*quote, { lines[0], lines[1], lines[3] }), 238, 1e-9);

    setDiscount(quote, 10, true);
    EXPECT_NEAR(QuoteAmountRules::orderConfirmationGross(*quote, { lines[0], lines[1] }), 214.2, 1e-9);
}

// These are the totals of a selection for a partial invoice, and here a fixed discount never
// counts: 300 × 1.19 = 357, even though all lines are chosen. This differs from
// orderConfirmationGross(), which would take the 30 off for the same lines.
TEST_F(QuoteTotalsTest, SelectionTotalsIgnoreAFixedDiscountEvenWhenAllLinesAreOpen)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 100 }, { 1, 100 } });
    setDiscount(quote, 30, false);
    EXPECT_NEAR(QuoteAmountRules::totals(*quote, quote->openBillableLineItems()), 357, 1e-9);
    setDiscount(quote, 10, true);
    // 10 % of 300 leaves 270 net, or 321.30 gross. A single line gives 90 net, or 107.10.
    EXPECT_NEAR(QuoteAmountRules::totals(*quote, quote->openBillableLineItems()), 321.3, 1e-9);
    EXPECT_NEAR(QuoteAmountRules::totals(*quote, { quote->sortedLineItems().first() }), 107.1, 1e-9);
    // An empty selection is allowed and comes to 0.
    EXPECT_EQ(QuoteAmountRules::totals(*quote, {}), 0);
}

// Four lines separate the conditions: ordered labour at 19 %, an ordinary line, labour at 7 % that
// is not ordered, and a text line marked as labour, which is ignored because of its type.
TEST_F(QuoteTotalsTest, LaborCost)
{
    LineSpec labour { 1, 100 };
    labour.laborCost = true;
    LineSpec unorderedLabour { 1, 50, 0.07 };
    unorderedLabour.laborCost = true;
    unorderedLabour.notOrdered = true;
    LineSpec labourText { 1, 70, 0.19, nullptr, 0, true, "text" };
    labourText.laborCost = true;
    Quote* quote = quoteWith({ labour, { 1, 100 }, unorderedLabour, labourText });

    EXPECT_TRUE(quote->hasLaborCostLines());
    EXPECT_TRUE(quote->hasOrderedLaborCostLines());
    // The split by rate covers the whole quote, so the 50 at 7 % appears although that line is not
    // ordered. The order confirmation's figure below leaves it out.
    const QList<DocumentTotals::RateAmount> byRate = quote->laborCostNetByRate();
    EXPECT_EQ(byRate.size(), 2);
    EXPECT_DOUBLE_EQ(netOfRate(byRate, 0.19), 100);
    EXPECT_DOUBLE_EQ(netOfRate(byRate, 0.07), 50);

    // 10 % off: the labour line of 19 % keeps 90 net, 107.10 gross; the unordered one is left out.
    setDiscount(quote, 10, true);
    EXPECT_DOUBLE_EQ(quote->orderConfirmationLaborCost(), 107.1);
    // A fixed discount falls away with the unordered line.
    setDiscount(quote, 50, false);
    // With the 50 dropped, the ordered labour line keeps its full 100 net, which is 119 gross.
    EXPECT_DOUBLE_EQ(quote->orderConfirmationLaborCost(), 119);
    // Without VAT the labour cost is net.
    setDiscount(quote, 10, true);
    quote->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_DOUBLE_EQ(quote->orderConfirmationLaborCost(), 90);

    // The text line is still ordered and marked as labour, yet nothing is left to report. The type
    // is therefore checked here too.
    quote->sortedLineItems()[0]->setNotOrdered(true);
    EXPECT_FALSE(quote->hasOrderedLaborCostLines());
    EXPECT_EQ(quote->orderConfirmationLaborCost(), 0);
}

// The saved gross total is compared with one recalculated from the lines. Against 100.01, a stored
// 100.00 is one cent off and passes, while 99.99 is two cents off and gives the warning.
TEST_F(QuoteTotalsTest, StaleTotalsWarningAllowsOneCent)
{
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    // A rate of 0 makes the gross equal to the price, so the distance to the stored total is
    // exactly what the numbers show.
    Quote* quote = quoteWith({ { 1, 100.01, 0, "Z" } });
    quote->setGrossTotal(100.00);
    // Saving brings store and context into line. Otherwise the other cause of a warning, a store
    // that differs from the context, could interfere with this one.
    ASSERT_SAVED(view());
    EXPECT_EQ(QuoteAmountRules::staleLineItemsWarning(*quote), std::nullopt);

    quote->setGrossTotal(99.99);
    ASSERT_SAVED(view());
    const std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(*quote);
    ASSERT_TRUE(warning.has_value());
    // The stored total comes first in the message and the recalculated one second.
    EXPECT_EQ(*warning,
        LocalizedStrings::format(QStringLiteral("document.staleTotals %@ %@"),
            { CurrencyStore::format(99.99), CurrencyStore::format(100.01) }));
    EXPECT_TRUE(warning->contains(QStringLiteral("€")));

    // The amounts are in the company's currency.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_TRUE(QuoteAmountRules::staleLineItemsWarning(*quote)->contains(QStringLiteral("CHF")));

    // Only a draft (or an unreadable status) is checked.
    for (const char* status : { "sent", "accepted", "rejected", "expired" }) {
        quote->setStatusRaw(QString::fromLatin1(status));
        EXPECT_EQ(QuoteAmountRules::staleLineItemsWarning(*quote), std::nullopt) << status;
    }
    quote->setStatusRaw(QStringLiteral("unknown"));
    EXPECT_TRUE(QuoteAmountRules::staleLineItemsWarning(*quote).has_value());
}

// The context keeps its old view of the quote: one line and a matching total of 119. The amounts
// agree, so the warning must come from comparing with the stored quote, and it has its own text.
TEST_F(QuoteTotalsTest, StaleLinesWarningWhenTheStoreChangedBehindTheContext)
{
    Quote* quote = quoteWith({ { 1, 100 } });
    quote->setGrossTotal(119);
    ASSERT_SAVED(view());
    EXPECT_EQ(QuoteAmountRules::staleLineItemsWarning(*quote), std::nullopt);

    // Another context adds a line to the stored quote.
    auto background = controller().container().newBackgroundContext();
    // The call waits for the block, so the second save is finished before the check below. An
    // ASSERT that fails inside leaves only the lambda; the rest of the test still runs.
    background->performAndWait([&] {
        Quote* other = Quote::fetch(quote->id(), *background);
        ASSERT_NE(other, nullptr);
        auto* line = background->insert<QuoteLineItem>();
        line->setQuote(other);
        // The offset of five seconds makes the stored stamp clearly later than the one this
        // context holds, even if both saves happen at nearly the same moment.
        other->setUpdatedAt(Date::now().addingSeconds(5));
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    EXPECT_EQ(QuoteAmountRules::staleLineItemsWarning(*quote), LocalizedStrings::text(QStringLiteral("document.staleLineItems")));
}

// Only invoices that are neither trashed nor cancelled link a quote. The link both locks it and
// narrows the manual status steps, so the same quote is tried before and after a live deposit
// exists.
TEST_F(QuoteTotalsTest, LinkedInvoicesAndLocking)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 200 } });
    quote->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    EXPECT_FALSE(quote->hasLinkedInvoices(view()));
    EXPECT_FALSE(quote->isLocked(view()));

    // A cancelled deposit alone does not link the quote, nor does a trashed one.
    Invoice* cancelled = invoiceFromQuote(quote, "deposit", "cancelled");
    cancelled->setGrossTotal(50);
    Invoice* trashed = invoiceFromQuote(quote, "deposit", "sent");
    trashed->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    EXPECT_FALSE(quote->hasLinkedInvoices(view()));
    EXPECT_TRUE(quote->depositInvoices(view()).isEmpty());
    EXPECT_EQ(quote->depositGrossTotal(view()), 0);
    // The step from sent to rejected still works because nothing is linked yet. It also means that
    // the lock below comes from the invoices and not from an accepted status.
    EXPECT_TRUE(quote->setStatus(QuoteStatus::rejected, view()));

    // A deposit with an unreadable status counts as not cancelled.
    Invoice* unreadable = invoiceFromQuote(quote, "deposit", "?", 2000);
    unreadable->setGrossTotal(30.5);
    Invoice* live = invoiceFromQuote(quote, "deposit", "paid", 1000);
    live->setGrossTotal(20.25);
    ASSERT_SAVED(view());
    EXPECT_TRUE(quote->hasLinkedInvoices(view()));
    EXPECT_TRUE(quote->isLocked(view()));
    EXPECT_EQ(quote->depositInvoices(view()), (QList<Invoice*> { live, unreadable }));
    // 30.50 + 20.25; the cancelled 50 is not included.
    EXPECT_DOUBLE_EQ(quote->depositGrossTotal(view()), 50.75);
    // Linked: from rejected only accepting remains.
    EXPECT_FALSE(quote->setStatus(QuoteStatus::sent, view()));
    EXPECT_TRUE(quote->setStatus(QuoteStatus::accepted, view()));
}

// Each cause is set alone and cleared before the next, starting from "rejected", which does not
// lock by itself. When adding a cause, keep to this pattern, or an earlier lock will hide the
// result.
TEST_F(QuoteTotalsTest, LockedWhenAcceptedConfirmedConvertedOrPartlyInvoiced)
{
    Quote* quote = quoteWith({ { 1, 100 } });
    quote->setStatusRaw(QStringLiteral("accepted"));
    EXPECT_TRUE(quote->isLocked(view()));
    quote->setStatusRaw(QStringLiteral("rejected"));
    EXPECT_FALSE(quote->isLocked(view()));
    // Archived delivery notes do not lock. They stay set to the end, so the later results also
    // show that they do not matter.
    quote->setDeliveryNotesArchiveData(QByteArray("x"));
    EXPECT_FALSE(quote->isLocked(view()));
    quote->setOrderConfirmationArchiveData(QByteArray("x"));
    EXPECT_TRUE(quote->isLocked(view()));
    quote->setOrderConfirmationArchiveData(std::nullopt);
    // The id alone locks the quote; no invoice with it exists.
    quote->setConvertedToInvoiceID(QUuid::createUuid());
    EXPECT_TRUE(quote->isLocked(view()));
    quote->setConvertedToInvoiceID(std::nullopt);
    quote->sortedLineItems().first()->setInvoicedInvoiceID(QUuid::createUuid());
    EXPECT_TRUE(quote->isLocked(view()));
    // A line invoiced but no longer ordered is not billable and does not link.
    quote->sortedLineItems().first()->setNotOrdered(true);
    EXPECT_FALSE(quote->isLocked(view()));
}

// The invoices are collected from the ids on the lines. The later one is named by two lines and
// must appear once, and the creation date decides the order: by line order it would come first.
TEST_F(QuoteTotalsTest, PartialInvoicesOldestFirstEachOnce)
{
    Quote* quote = quoteWith({ { 1, 100 }, { 1, 200 }, { 1, 300 }, { 1, 400 } });
    Invoice* later = invoiceFromQuote(quote, "standard", "sent", 2000);
    Invoice* earlier = invoiceFromQuote(quote, "standard", "draft", 1000);
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    lines[0]->setInvoicedInvoiceID(later->id());
    lines[1]->setInvoicedInvoiceID(earlier->id());
    lines[2]->setInvoicedInvoiceID(later->id());
    // An invoice that no longer exists is left out.
    lines[3]->setInvoicedInvoiceID(QUuid::createUuid());
    ASSERT_SAVED(view());
    EXPECT_EQ(quote->partialInvoices(view()), (QList<Invoice*> { earlier, later }));
}

// The amount is quantity times price less the line discount, here 119 − 11.90 = 107.10. It is
// converted to net when prices are gross but the tax mode charges no VAT: 107.10 / 1.19 = 90. An
// unreadable mode counts as regular.
TEST_F(QuoteTotalsTest, LineDisplayAmountIsGrossOnlyForGrossEntryUnderRegularTaxation)
{
    struct Case
    {
        const char* name;
        bool gross;
        const char* taxMode;
        bool withQuote;
        double shown;
    };
    // 2 × 59.50 at 19 % with 10 % off: gross entry 119 − 11.90; net entry 119 − 11.90 as net.
    const Case cases[] = {
        { "gross, regular", true, "regular", true, 107.1 },
        { "gross, unreadable mode", true, "Regular", true, 107.1 },
        { "gross, reverse charge", true, "reverseCharge", true, 90 },
        { "net, regular", false, "regular", true, 107.1 },
        { "no quote", true, "regular", false, 107.1 },
    };
    for (const Case& c : cases) {
        Quote* quote = quoteWith({ { 2, 59.5, 0.19, nullptr, 10, true } }, c.gross);
        quote->setTaxModeRaw(QString::fromLatin1(c.taxMode));
        QuoteLineItem* line = quote->sortedLineItems().first();
        // The line is detached after it has been fetched, as it could no longer be reached through
        // the quote. Without a quote there is no entry mode to apply, and the plain amount is
        // shown.
        if (!c.withQuote)
            line->setQuote(nullptr);
        EXPECT_DOUBLE_EQ(line->displayAmount(), c.shown) << c.name;
    }
}

// The category decides, not the rate: all three lines store 19 %. For category E the calculation
// receives a rate of 0, so 119 gross stays 119. Category Z passes its 19 % on, and the same price
// is divided to 100.
TEST_F(QuoteTotalsTest, OnlyCategoryEIsExempt)
{
    Quote* quote = quoteWith({ { 1, 119, 0.19, "E" }, { 1, 119, 0.19, "Z" }, { 1, 119, 0.19 } }, true);
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    EXPECT_TRUE(lines[0]->isVATExempt());
    EXPECT_FALSE(lines[1]->isVATExempt());
    EXPECT_FALSE(lines[2]->isVATExempt());
    EXPECT_EQ(lines[0]->amountInput().vatRate, 0);
    EXPECT_EQ(lines[1]->amountInput().vatRate, 0.19);
    // The line has no setting of its own here; gross entry is chosen on the quote and handed on to
    // the line's calculation.
    EXPECT_TRUE(lines[1]->amountInput().pricesIncludeVat);
}
