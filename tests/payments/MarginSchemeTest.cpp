// The margin scheme: sales after discounts, purchases, the margin with and without offsetting
// losses, and the VAT it contains.
#include "PaymentsTestSupport.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/QuoteLineItem.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/MarginScheme.h"

namespace {

// Checks how a document in a margin tax mode is reduced to pairs of sale and purchase, and how the
// margin and its VAT follow from them. The fixture builds a sent invoice from such pairs;
// forInvoice or forQuote turns the document into a scheme, or into nothing when the tax mode is a
// regular one. Discounts are taken off the sales before margins are formed, and netAfterDeductions
// then lowers net revenue by the VAT inside the margin. Amounts are mostly compared in whole
// cents.
class MarginTest : public PaymentsTest
{
protected:
    Invoice* marginInvoice(
        const QList<std::pair<double, std::optional<double>>>& lines, const QString& type = QStringLiteral("standard"))
    {
        auto* document = view().insert<Invoice>();
        document->setStatusRaw(QStringLiteral("sent"));
        document->setDocumentTypeRaw(type);
        document->setTaxModeRaw(QStringLiteral("marginSecondHand"));
        int position = 0;
        for (const auto& [sale, purchase] : lines) {
            InvoiceLineItem* line = addLine(document, sale, 0.19, position++);
            // An empty purchase is passed on as it is: a line without a purchase price behaves
            // differently from one bought for 0.
            line->setPurchasePriceValue(purchase);
        }
        return document;
    }
};

TEST_F(MarginTest, RegularInvoiceHasNoScheme)
{
    EXPECT_FALSE(MarginScheme::forInvoice(*invoice(1000, 0.19), 0.19, false));
}

TEST_F(MarginTest, MarginAndContainedVAT)
{
    const std::optional<MarginScheme> scheme = MarginScheme::forInvoice(*marginInvoice({ { 1000, 800 } }), 0.19, false);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->lines, (QList<MarginScheme::Line> { { 1000, 800 } }));
    EXPECT_EQ(cents(scheme->margin()), 20000);
    // The margin is a gross amount, so the VAT is taken out of it rather than added: 200.00 * 0.19
    // / 1.19 = 31.93.
    EXPECT_EQ(cents(scheme->containedVAT()), 3193);
}

TEST_F(MarginTest, LossesCountOnlyWhenOffset)
{
    const std::optional<MarginScheme> scheme
        = MarginScheme::forInvoice(*marginInvoice({ { 500, 600 }, { 300, 100 } }), 0.19, false);
    ASSERT_TRUE(scheme);
    // The first line loses 100.00 and the second gains 200.00. Without offsetting, the loss counts
    // as zero and 200.00 remains; with it, the two net to 100.00.
    EXPECT_EQ(cents(scheme->margin(false)), 20000);
    EXPECT_EQ(cents(scheme->margin(true)), 10000);
}

TEST_F(MarginTest, LineWithoutPurchasePrice)
{
    const std::optional<MarginScheme> onInvoice
        = MarginScheme::forInvoice(*marginInvoice({ { 400, std::nullopt } }), 0.19, false);
    ASSERT_TRUE(onInvoice);
    // On an ordinary invoice the missing price stays missing and the line adds nothing to the
    // margin, instead of its whole sale being treated as profit.
    EXPECT_FALSE(onInvoice->lines[0].purchase);
    EXPECT_EQ(onInvoice->margin(), 0);

    const std::optional<MarginScheme> onCredit = MarginScheme::forInvoice(
        *marginInvoice({ { -400, std::nullopt } }, QStringLiteral("creditNote")), 0.19, false);
    ASSERT_TRUE(onCredit);
    // On a credit note the missing price is read as 0, so the line's full -400.00 enters the
    // margin, and a negative margin is kept even though losses are not offset.
    EXPECT_EQ(onCredit->lines[0].purchase, 0.0);
    EXPECT_EQ(cents(onCredit->margin()), -40000) << "the full sale, negative on a credit note";
}

TEST_F(MarginTest, DocumentDiscountIsSplitOverTheLinesFirst)
{
    Invoice* document = marginInvoice({ { 600, 500 }, { 400, 100 } });
    document->setDiscountValue(10);
    document->setDiscountIsPercentage(true);
    const std::optional<MarginScheme> scheme = MarginScheme::forInvoice(*document, 0.19, false);
    ASSERT_TRUE(scheme);
    // Ten percent of 1000.00 is 100.00, split 60.00 and 40.00 by line value. The sales become
    // 540.00 and 360.00, and the margin is 40.00 + 260.00 = 300.00.
    EXPECT_EQ(cents(scheme->lines[0].sale), 54000);
    EXPECT_EQ(cents(scheme->lines[1].sale), 36000);
    EXPECT_EQ(cents(scheme->margin()), 30000);

    // An amount that does not split evenly: the left-over cent goes to the larger remainder.
    Invoice* uneven = marginInvoice({ { 100, std::nullopt }, { 200, std::nullopt } });
    uneven->setDiscountValue(10);
    const std::optional<MarginScheme> split = MarginScheme::forInvoice(*uneven, 0.19, false);
    ASSERT_TRUE(split);
    // The discount of 10.00 splits into 3.333 and 6.667. Rounded down that is 3.33 and 6.66, and
    // the missing cent goes to the second line, giving 96.67 and 193.33.
    EXPECT_EQ(cents(split->lines[0].sale), 9667);
    EXPECT_EQ(cents(split->lines[1].sale), 19333);
}

TEST_F(MarginTest, NetRevenueLessTheMarginVAT)
{
    Invoice* document = marginInvoice({ { 1119, 1000 } });
    document->setNetTotal(1119);
    // The margin is 119.00, which holds 19.00 of VAT at 19 %, so 1119.00 becomes 1100.00. At 20 %
    // it holds 19.83, and without a country nothing is deducted.
    EXPECT_EQ(cents(InvoicePaymentRules::netAfterDeductions(*document, CompanyCountry::germany)), 110000);
    // Austria's standard rate is 20 %.
    EXPECT_EQ(cents(InvoicePaymentRules::netAfterDeductions(*document, CompanyCountry::austria)), 109917);
    EXPECT_EQ(cents(InvoicePaymentRules::netAfterDeductions(*document, std::nullopt)), 111900);
}

TEST_F(MarginTest, QuoteUsesTheCountryAndItsOwnLineRules)
{
    auto* quote = view().insert<Quote>();
    quote->setTaxModeRaw(QStringLiteral("marginArt"));
    quote->setPricesIncludeVat(true);
    quote->setDiscountValue(119);
    quote->setDiscountIsPercentage(false);
    const QList<std::tuple<double, std::optional<double>, std::optional<QString>>> lines
        = { { 1190, 500.0, std::nullopt }, { 600, 700.0, QStringLiteral("E") }, { 100, std::nullopt, std::nullopt } };
    int position = 0;
    for (const auto& [price, purchase, category] : lines) {
        auto* line = view().insert<QuoteLineItem>();
        line->setPosition(position++);
        line->setUnitPrice(price);
        line->setVatRate(0.19);
        line->setVatCategoryRaw(category);
        line->setPurchasePriceValue(purchase);
        line->setQuote(quote);
    }
    // A text item carries no sale and must not turn up as a fourth line in the scheme.
    auto* text = view().insert<QuoteLineItem>();
    text->setItemType(QStringLiteral("text"));
    text->setQuote(quote);

    // Nets 1000.00 (the gross price divided), 600.00 (exempt: taken as it is) and 84.03. Under a
    // margin mode the fixed discount of 119.00 is a net amount, split 70.66, 42.40 and 5.94.
    const std::optional<MarginScheme> swiss = MarginScheme::forQuote(*quote, CompanyCountry::switzerland);
    ASSERT_TRUE(swiss);
    EXPECT_TRUE(swiss->offsetsLosses);
    // The scheme's rate comes from the country, while the gross prices above are divided by each
    // line's own rate of 0.19.
    EXPECT_EQ(swiss->rate, CompanyCountry(CompanyCountry::switzerland).standardVATRate().rate);
    ASSERT_EQ(swiss->lines.size(), 3);
    EXPECT_EQ(cents(swiss->lines[0].sale), 92934);
    EXPECT_EQ(cents(swiss->lines[1].sale), 55760);
    EXPECT_EQ(cents(swiss->lines[2].sale), 7809);
    EXPECT_FALSE(swiss->lines[2].purchase);
    // The gain of 429.34 is offset by the loss of 142.40 on the second line; the third has no
    // purchase price and adds nothing.
    EXPECT_EQ(cents(swiss->margin()), 28694);

    const std::optional<MarginScheme> german = MarginScheme::forQuote(*quote, CompanyCountry::germany);
    ASSERT_TRUE(german);
    EXPECT_FALSE(german->offsetsLosses);
    EXPECT_EQ(german->rate, 0.19);
    // The same lines without offsetting: the loss drops out and only the 429.34 of the first line
    // is left.
    EXPECT_EQ(cents(german->margin()), 42934);

    quote->setTaxModeRaw(QStringLiteral("regular"));
    EXPECT_FALSE(MarginScheme::forQuote(*quote, CompanyCountry::germany));
}

} // namespace
