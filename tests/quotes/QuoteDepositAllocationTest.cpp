// The deposit split over the VAT rates of an order and the deposit invoice made from it.
#include "FollowUpTestSupport.h"

#include "quotes/QuoteDepositAllocation.h"
#include "quotes/QuoteToInvoiceConverter.h"

using Allocation = QuoteDepositAllocation;
using Mode = QuoteDepositAllocation::Mode;
using Part = QuoteDepositAllocation::Part;

// The fixture adds only the converter to the shared follow-up setup, so tests of the split alone
// call the static functions of Allocation and need no stored quote.
class QuoteDepositAllocationTest : public FollowUpTest
{
protected:
    // Builds a new converter on each call over the test's store view and clock, so no converter
    // state carries over from one invoice to the next.
    QuoteToInvoiceConverter converter() { return QuoteToInvoiceConverter(view(), clock()); }
};

// The order is worth 1190 + 535 = 1725 gross, and 30 % of that is 517.50. Split by rate this is
// 300 net + 57 VAT at 19 % and 150 net + 10.50 VAT at 7 %, one invoice line for each rate.
TEST_F(QuoteDepositAllocationTest, ThirtyPercentOverTwoRatesSplitsByGrossAndNamesEachRate)
{
    Quote* q = quote({ { 1, 1000, 0.19 }, { 1, 500, 0.07 } });
    // The language has to be set before the invoice is made, because the line names, the unit and
    // the header note are written in it.
    q->setLanguageCodeSnapshot(QStringLiteral("de"));
    const std::optional<Allocation> allocation = Allocation::compute(*q, Mode::percent(30));
    ASSERT_TRUE(allocation);
    EXPECT_FALSE(allocation->taxExempt);
    // A Part reads rate, unit price, line net, tax. With net prices the unit price and the line
    // net are the same amount.
    EXPECT_EQ(allocation->parts, (QList<Part> { { 0.19, 300, 300, 57 }, { 0.07, 150, 150, 10.5 } }));

    Result<Invoice*> made = converter().makeDepositInvoice(*q, *m_company, *allocation);
    ASSERT_TRUE(made.ok()) << qPrintable(made.error().fullDescription());
    Invoice* deposit = made.value();
    EXPECT_EQ(deposit->documentTypeRaw(), QStringLiteral("deposit"));
    EXPECT_FALSE(deposit->deliveryDate());
    EXPECT_NEAR(deposit->grossTotal(), 517.5, 0.001);
    const QList<InvoiceLineItem*> lines = deposit->sortedLineItems();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->name(), QStringLiteral("Abschlag 30 % auf Leistungen zu 19 % MwSt."));
    EXPECT_EQ(lines[1]->name(), QStringLiteral("Abschlag 30 % auf Leistungen zu 7 % MwSt."));
    EXPECT_EQ(lines[0]->unit(), QStringLiteral("Pauschal"));
    EXPECT_EQ(lines[0]->quantity(), 1);
    EXPECT_EQ(lines[1]->vatRate(), 0.07);
    EXPECT_EQ(deposit->headerNote(),
        QStringLiteral("Gemäß unserem Angebot AN-2024-001 vom 20.02.2024 berechnen wir Ihnen folgende Abschlagszahlung:"));
    EXPECT_EQ(q->statusRaw(), QStringLiteral("accepted"));
    // A deposit bills only a share of the quote, so the quote must not be recorded as converted by
    // it.
    EXPECT_FALSE(q->convertedToInvoiceID());
}

// A fixed amount of 595 gross at 19 % gives 500 net. With a fixed amount and a single rate the
// line name carries neither a percentage nor a rate, and it refers to the order once a
// confirmation number is set.
TEST_F(QuoteDepositAllocationTest, LineTextsFollowTheDocumentLanguageAndTheOrder)
{
    Quote* q = quote({ { 1, 1000, 0.19 } });
    q->setLanguageCodeSnapshot(QStringLiteral("en"));
    // The blanks around the number are deliberate: the line name below expects them trimmed.
    q->setOrderConfirmationNumber(QStringLiteral(" AB-2024-003 "));
    q->setOrderConfirmationDate(noon(2024, 2, 25));
    const std::optional<Allocation> allocation = Allocation::compute(*q, Mode::fixedGross(595));
    ASSERT_TRUE(allocation);
    Result<Invoice*> made = converter().makeDepositInvoice(*q, *m_company, *allocation);
    ASSERT_TRUE(made.ok());
    const QList<InvoiceLineItem*> lines = made.value()->sortedLineItems();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->name(), QStringLiteral("Deposit on order AB-2024-003"));
    EXPECT_EQ(lines[0]->unit(), QStringLiteral("flat rate"));
    EXPECT_EQ(lines[0]->unitPrice(), 500);
    EXPECT_TRUE(made.value()->headerNote()->contains(QStringLiteral("AB-2024-003")));
}

TEST_F(QuoteDepositAllocationTest, NetPricesKeepTheUnadjustedNetWhenNoCentMoveComesCloser)
{
    // 1.03 gross at 19 %: net 0.87 with VAT 0.17 gives 1.04; 0.86 would give 1.02.
    const auto allocation = Allocation::compute({ { 0.19, 100, 0 } }, false, false, Mode::fixedGross(1.03));
    ASSERT_TRUE(allocation);
    // Both candidates miss 1.03 by one cent. A tie is not closer, so the plainly rounded net stays
    // and the deposit comes to 1.04.
    EXPECT_EQ(allocation->parts, (QList<Part> { { 0.19, 0.87, 0.87, 0.17 } }));
}

TEST_F(QuoteDepositAllocationTest, BalancingMovesNetsOnlyWhenStrictlyCloserAndCheapest)
{
    // Two rates whose rounded nets miss the target by two cents; one cent on one rate fixes it.
    const QList<double> rates { 0.19, 0.07 };
    const QList<double> nets { 10.00, 10.00 };
    // The gross of the nets is 11.90 + 10.70 = 22.60, which puts the target at 22.61.
    const double target = Allocation::grossOfNets(nets, rates) + 0.01;
    const QList<double> balanced = Allocation::balanceNetShares(nets, rates, target);
    EXPECT_NEAR(Allocation::grossOfNets(balanced, rates), target, 0.0001);
    // Raising either net to 10.01 reaches the target, since the rounded VAT stays at 1.90 or 0.70.
    // The test therefore sums the moves and does not fix which rate takes the cent.
    double moved = 0;
    for (qsizetype i = 0; i < nets.size(); ++i)
        moved += std::fabs(balanced[i] - nets[i]);
    EXPECT_NEAR(moved, 0.01, 1e-9);
    // Six rates: no search at all.
    const QList<double> six(6, 10.0);
    // The target is three cents away, yet the nets come back unchanged, so with this many rates a
    // caller has to accept a gross that differs from the one asked for.
    const QList<double> sixRates { 0.2, 0.19, 0.1, 0.07, 0.05, 0.025 };
    EXPECT_EQ(Allocation::balanceNetShares(six, sixRates, Allocation::grossOfNets(six, sixRates) + 0.03), six);
}

// When the quote's prices include VAT, the gross share itself becomes the unit price, and net and
// tax are taken out of it: 119 / 1.19 = 100, leaving 19.
TEST_F(QuoteDepositAllocationTest, GrossPricesTakeTheShareAsUnitPrice)
{
    const auto allocation = Allocation::compute({ { 0.19, 1000, 0 } }, false, true, Mode::fixedGross(119));
    ASSERT_TRUE(allocation);
    EXPECT_EQ(allocation->parts, (QList<Part> { { 0.19, 119, 100, 19 } }));
}

// The lines keep their rates of 19 % and 7 %, but the tax mode overrides them: both fall into one
// part, 50 % of 1500 = 750, without tax.
TEST_F(QuoteDepositAllocationTest, TaxExemptQuotesGetOnePartAtRateZeroOverTheDiscountedNet)
{
    Quote* q = quote({ { 1, 1000, 0.19 }, { 1, 500, 0.07 } });
    q->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    refreshTotals(q);
    const std::optional<Allocation> allocation = Allocation::compute(*q, Mode::percent(50));
    ASSERT_TRUE(allocation);
    EXPECT_TRUE(allocation->taxExempt);
    ASSERT_EQ(allocation->parts.size(), 1);
    EXPECT_EQ(allocation->parts[0].rate, 0);
    EXPECT_EQ(allocation->parts[0].tax, 0);
    EXPECT_NEAR(allocation->parts[0].unitPrice, 750, 0.001);
    Result<Invoice*> made = converter().makeDepositInvoice(*q, *m_company, *allocation);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value()->sortedLineItems()[0]->vatRate(), 0);
    // No category is set here, unlike the rate-zero line of a regular quote in the next test.
    EXPECT_FALSE(made.value()->sortedLineItems()[0]->vatCategoryRaw());
}

// A rate of zero inside a taxed quote stays a part of its own: 10 % of 200 = 20. The category set
// on the quote line has to reach the invoice line made from that part.
TEST_F(QuoteDepositAllocationTest, ExemptLinesOfARegularQuoteGiveARateZeroPartWithCategoryE)
{
    Quote* q = quote({ { 1, 1000, 0.19 }, { 1, 200, 0 } });
    q->sortedLineItems()[1]->setVatCategoryRaw(QStringLiteral("E"));
    refreshTotals(q);
    const std::optional<Allocation> allocation = Allocation::compute(*q, Mode::percent(10));
    ASSERT_TRUE(allocation);
    ASSERT_EQ(allocation->parts.size(), 2);
    EXPECT_EQ(allocation->parts[1].rate, 0);
    EXPECT_NEAR(allocation->parts[1].unitPrice, 20, 0.001);
    Result<Invoice*> made = converter().makeDepositInvoice(*q, *m_company, *allocation);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value()->sortedLineItems()[1]->vatCategoryRaw(), QStringLiteral("E"));
}

// No result means that there is nothing to invoice, so callers must test the optional before they
// use the parts. Zero, negative and sub-cent requests end here, and so does a base below one cent.
TEST_F(QuoteDepositAllocationTest, NothingToAllocateGivesNone)
{
    const QList<Allocation::RateBase> open { { 0.19, 1000, 0 } };
    EXPECT_FALSE(Allocation::compute(open, false, false, Mode::percent(0)));
    EXPECT_FALSE(Allocation::compute(open, false, false, Mode::fixedGross(0)));
    EXPECT_FALSE(Allocation::compute(open, false, false, Mode::percent(-5)));
    EXPECT_FALSE(Allocation::compute(open, false, false, Mode::fixedGross(0.004)));
    EXPECT_FALSE(Allocation::compute({ { 0.19, 0.004, 0 } }, false, false, Mode::percent(30)));
    // A discount that eats the rate's net leaves nothing open at that rate.
    const auto onlySeven = Allocation::compute({ { 0.19, 100, 100 }, { 0.07, 100, 0 } }, false, false, Mode::percent(10));
    ASSERT_TRUE(onlySeven);
    // 100 net less a discount of 100 leaves 0 at 19 %, and that rate is dropped instead of giving
    // an empty part.
    ASSERT_EQ(onlySeven->parts.size(), 1);
    EXPECT_EQ(onlySeven->parts[0].rate, 0.07);

    // The only line is flagged as not ordered, so the order has no amount to take 30 % of,
    // although the quote itself has one.
    Quote* unordered = quote({ { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("Option"), true } });
    EXPECT_FALSE(Allocation::compute(*unordered, Mode::percent(30)));
}

// The split does not cap the request: 150 % of 100 net is 150 + 28.50 VAT = 178.50. The tolerance
// leaves room for one cent of rounding.
TEST_F(QuoteDepositAllocationTest, AboveTheTotalIsAllocatedAsAsked)
{
    const auto allocation = Allocation::compute({ { 0.19, 100, 0 } }, false, false, Mode::percent(150));
    ASSERT_TRUE(allocation);
    EXPECT_NEAR(allocation->parts[0].lineNet + allocation->parts[0].tax, 178.5, 0.011);
}

// Whole numbers lose their decimals and 12.5 keeps one. The decimal sign follows the language, and
// a missing language is written with a comma like German.
TEST_F(QuoteDepositAllocationTest, NumberTextDropsTrailingZeros)
{
    const std::optional<DocumentLanguage> german = DocumentLanguage(DocumentLanguage::german);
    EXPECT_EQ(QuoteToInvoiceConverter::depositNumberText(30, german, false), QStringLiteral("30"));
    EXPECT_EQ(QuoteToInvoiceConverter::depositNumberText(19, std::nullopt, false), QStringLiteral("19"));
    EXPECT_EQ(QuoteToInvoiceConverter::depositNumberText(12.5, german, false), QStringLiteral("12,5"));
    EXPECT_EQ(QuoteToInvoiceConverter::depositNumberText(12.5, std::nullopt, false), QStringLiteral("12,5"));
    EXPECT_EQ(QuoteToInvoiceConverter::depositNumberText(12.5, DocumentLanguage(DocumentLanguage::english), false),
        QStringLiteral("12.5"));
}
