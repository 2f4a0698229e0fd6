// The amounts of stored invoices and quotes: which lines enter, how the stored attributes choose the
// path, deposit deductions and the prepaid amount, and the writers' line figures.
#include "AmountsTestSupport.h"
#include "StoreTestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "store/ObjectContext.h"

namespace {

class InvoiceAmounts : public StoreTest
{
protected:
    Invoice* invoice(bool pricesIncludeVat = false)
    {
        auto* document = view().insert<Invoice>();
        document->setPricesIncludeVat(pricesIncludeVat);
        return document;
    }

    // Position is given apart from the order of insertion, so that a test can insert lines out of
    // order.
    InvoiceLineItem* addLine(Invoice* document, int position, double quantity, double unitPrice, double rate,
        const QString& itemType = QStringLiteral("standard"))
    {
        auto* line = view().insert<InvoiceLineItem>();
        line->setPosition(position);
        line->setQuantity(quantity);
        line->setUnitPrice(unitPrice);
        line->setVatRate(rate);
        line->setItemType(itemType);
        line->setInvoice(document);
        return line;
    }

    // Splits each gross amount at 19 %: 119.00 becomes 100.00 net and 19.00 VAT. The list goes in
    // through its JSON form, the same attribute that the test of unreadable deductions fills by
    // hand.
    static void setDeductions(Invoice* document, const QList<double>& grossTotals)
    {
        QList<DepositDeduction> deductions;
        for (double grossTotal : grossTotals) {
            DepositDeduction deduction;
            deduction.id = QUuid::createUuid();
            // The size is read before the append, so the numbers run AR-1, AR-2 and so on.
            deduction.number = QStringLiteral("AR-%1").arg(deductions.size() + 1);
            deduction.netTotal = grossTotal / 1.19;
            deduction.vatBreakdown = { { 0.19, grossTotal / 1.19, grossTotal - grossTotal / 1.19 } };
            deduction.grossTotal = grossTotal;
            deductions.append(deduction);
        }
        document->setDepositDeductionsJSON(DepositDeduction::encodeList(deductions));
    }
};

// Inserts position 3 before 1 and 2, so only sorting by position can give the expected indexes.
TEST_F(InvoiceAmounts, LinesEnterInPositionOrderWithTheirStoredCategory)
{
    Invoice* document = invoice();
    InvoiceLineItem* third = addLine(document, 3, 1, 30, 0.19);
    InvoiceLineItem* first = addLine(document, 1, 2, 10, 0.19);
    // Keeps a stored rate of 19 % beside category E; the tax expected for E below is still 0.
    InvoiceLineItem* exempt = addLine(document, 2, 1, 50, 0.19);
    exempt->setVatCategoryRaw(QStringLiteral("E"));
    InvoiceLineItem* zeroRated = addLine(document, 4, 1, 5, 0);
    zeroRated->setVatCategoryRaw(QStringLiteral("Z"));
    // A text line priced at 99 must count for nothing, yet it keeps its place among the lines so
    // that lineIndex covers each line of the invoice.
    InvoiceLineItem* text = addLine(document, 5, 1, 99, 0.19, QStringLiteral("text"));
    ASSERT_SAVED(view());

    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);
    ASSERT_EQ(amounts.lines.size(), 5);
    EXPECT_EQ(amounts.lineIndex.value(first), 0);
    EXPECT_EQ(amounts.lineIndex.value(exempt), 1);
    EXPECT_EQ(amounts.lineIndex.value(third), 2);
    EXPECT_EQ(amounts.lineIndex.value(zeroRated), 3);
    EXPECT_EQ(amounts.lineIndex.value(text), 4);
    EXPECT_EQ(cents(amounts.lines[0].net), 2000);
    EXPECT_EQ(cents(amounts.lines[4].net), 0);

    // S holds the lines at positions 1 and 3: 2 x 10 + 30 = 50.00. The categories don't follow the
    // lines: E comes last although its line stands second, before the one with Z.
    ASSERT_EQ(amounts.categories.size(), 3);
    EXPECT_EQ(amounts.categories[0].categoryCode, QStringLiteral("S"));
    EXPECT_EQ(cents(amounts.categories[0].lineNet), 5000);
    EXPECT_EQ(amounts.categories[1].categoryCode, QStringLiteral("Z"));
    EXPECT_EQ(amounts.categories[2].categoryCode, QStringLiteral("E"));
    EXPECT_EQ(cents(amounts.categories[2].tax), 0);
}

// Two lines of 10.00 gross with 10 % off tell the two paths apart by one cent. On the gross path
// 20.00 less 2.00 is 18.00. On the net path each line is 10 / 1.19 = 8.40, together 16.80, less
// 1.68 is 15.12, and 2.87 VAT makes 17.99.
TEST_F(InvoiceAmounts, AmountsVersionZeroKeepsIssuedGrossDocumentsOnTheNetPath)
{
    Invoice* document = invoice(true);
    document->setDiscountValue(10);
    document->setDiscountIsPercentage(true);
    addLine(document, 1, 1, 10, 0.19);
    addLine(document, 2, 1, 10, 0.19);
    document->setAmountsVersion(0);

    // A draft of version 0 is computed with the current rules.
    EXPECT_TRUE(document->usesGrossPricing());
    EXPECT_EQ(cents(EInvoiceAmounts::forInvoice(*document).grandTotal()), 1800);

    // Once issued, a version 0 invoice has to keep the total it went out with, so the same data
    // now gives the net path's cent less.
    document->setStatusRaw(QStringLiteral("sent"));
    EXPECT_FALSE(document->usesGrossPricing());
    EXPECT_EQ(cents(EInvoiceAmounts::forInvoice(*document).grandTotal()), 1799);

    // A draft credit note copies its original and keeps version 0.
    document->setStatusRaw(QStringLiteral("draft"));
    document->setDocumentTypeRaw(QStringLiteral("creditNote"));
    EXPECT_FALSE(document->usesGrossPricing());

    document->setDocumentTypeRaw(QStringLiteral("standard"));
    // From here the version no longer decides, only the tax mode: kleinunternehmer rules out gross
    // pricing, while a value that can't be read does not.
    document->setAmountsVersion(1);
    document->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    EXPECT_FALSE(document->usesGrossPricing());
    document->setTaxModeRaw(QStringLiteral("unreadable"));
    EXPECT_TRUE(document->usesGrossPricing());
}

// The tax mode overrides the rates of the lines. Lines at 19 % and 7 % would otherwise form two
// categories; here both fall into AE at rate 0, where gross equals net.
TEST_F(InvoiceAmounts, TaxModeCodeFormsOneCategory)
{
    Invoice* document = invoice();
    document->setTaxModeRaw(QStringLiteral("reverseCharge"));
    addLine(document, 1, 1, 100, 0.19);
    addLine(document, 2, 1, 50, 0.07);
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);
    ASSERT_EQ(amounts.categories.size(), 1);
    EXPECT_EQ(amounts.categories[0].categoryCode, QStringLiteral("AE"));
    EXPECT_EQ(amounts.categories[0].rate, 0);
    EXPECT_EQ(cents(amounts.categories[0].tax), 0);
    EXPECT_EQ(cents(amounts.categories[0].lineGross), cents(amounts.categories[0].lineNet));
}

// The same two deductions, 119.00 + 59.50 = 178.50, stay stored while the type changes, so the
// type alone decides whether they count.
TEST_F(InvoiceAmounts, OnlySubtractingTypesCarryTheirDeductions)
{
    Invoice* document = invoice();
    addLine(document, 1, 1, 1000, 0.19);
    setDeductions(document, { 119.00, 59.50 });

    struct TypeCase
    {
        // Empty stands for an invoice whose type was never recorded; like an unknown name, it
        // subtracts nothing.
        std::optional<QString> type;
        qint64 deductionCents;
    };
    const QList<TypeCase> cases = {
        { QStringLiteral("finalInvoice"), 17850 },
        { QStringLiteral("cancellation"), 17850 },
        { QStringLiteral("correction"), 17850 },
        { QStringLiteral("standard"), 0 },
        { QStringLiteral("deposit"), 0 },
        { QStringLiteral("creditNote"), 0 },
        { std::nullopt, 0 },
        { QStringLiteral("unknown"), 0 },
    };
    for (const TypeCase& c : cases) {
        document->setDocumentTypeRaw(c.type);
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);
        EXPECT_EQ(cents(amounts.deductionsGross), c.deductionCents)
            << qPrintable(c.type.value_or(QStringLiteral("none")));
        // Unsettled without payments, the prepaid amount is the deductions.
        EXPECT_EQ(cents(amounts.prepaidAmount()), c.deductionCents);
        // Marked as settled, the prepaid amount is the whole total of 1000.00 + 190.00 = 1190.00,
        // whatever the type and its deductions.
        EXPECT_EQ(cents(amounts.withPaymentState(true, 0).prepaidAmount()), 119000);
    }
}

// One bad entry voids the whole list instead of being skipped, and the amounts are then computed
// as if no deposit had been stored.
TEST_F(InvoiceAmounts, UnreadableDeductionsReadAsNone)
{
    Invoice* document = invoice();
    document->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    addLine(document, 1, 1, 100, 0.19);
    // In order: no JSON at all, an entry without grossTotal, a VAT row without vat, and a date
    // written as text instead of a number.
    const QList<QByteArray> broken = {
        "not json",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","number":"A","date":1,"netTotal":1,"vatBreakdown":[]}])",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","number":"A","date":1,"netTotal":1,"vatBreakdown":[{"rate":0.19,"net":1}],"grossTotal":2}])",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","number":"A","date":"1","netTotal":1,"vatBreakdown":[],"grossTotal":2}])",
    };
    for (const QByteArray& json : broken) {
        document->setDepositDeductionsJSON(json);
        EXPECT_TRUE(document->depositDeductions().isEmpty()) << json.constData();
        EXPECT_EQ(EInvoiceAmounts::forInvoice(*document).deductionsGross, 0);
    }
    // The counterpart that must be read: the keys stand in another order, the date has a fraction
    // and "extra" is a key the reader doesn't know.
    document->setDepositDeductionsJSON(
        R"([{"vatBreakdown":[{"vat":0.38,"net":2,"rate":0.19}],"grossTotal":2.38,"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","number":"A","date":1.5,"netTotal":2,"extra":true}])");
    const auto deductions = document->depositDeductions();
    ASSERT_EQ(deductions.size(), 1);
    EXPECT_EQ(deductions[0].date, Date(1.5));
    EXPECT_EQ(deductions[0].vatBreakdown.value(0).vat, 0.38);
}

TEST_F(InvoiceAmounts, LineValuesNeverWriteANegativePrice)
{
    Invoice* document = invoice(true);
    InvoiceLineItem* refund = addLine(document, 1, 2, -11.90, 0.19);
    InvoiceLineItem* normal = addLine(document, 2, 3, 11.90, 0.19);
    normal->setDiscountValue(10);
    normal->setDiscountIsPercentage(true);
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);

    const EInvoiceAmounts::LineValues refundValues = EInvoiceAmounts::lineValues(*refund, &amounts, false);
    EXPECT_EQ(refundValues.quantity, -2);
    EXPECT_NEAR(refundValues.netUnitPrice, 10, 1e-9);
    EXPECT_EQ(cents(refundValues.lineNet), -2000);

    // Without the invoice's amounts the figures come from the line alone: 11.90 / 1.19 = 10.00,
    // times 3 is 30.00, less 10 % (the allowance of 3.00) is 27.00.
    const EInvoiceAmounts::LineValues plain = EInvoiceAmounts::lineValues(*normal, nullptr, false);
    EXPECT_EQ(plain.quantity, 3);
    EXPECT_EQ(cents(plain.lineNet), 2700);
    EXPECT_EQ(cents(plain.allowance), 300);

    // A credit note negates quantity, net and allowance; the price stays positive.
    const EInvoiceAmounts::LineValues negated = EInvoiceAmounts::lineValues(*normal, &amounts, true);
    EXPECT_EQ(negated.quantity, -3);
    EXPECT_NEAR(negated.netUnitPrice, 10, 1e-9);
    // Compared with the invoice's own figure for this line, which has index 1 because its position
    // is 2, so the written line can't drift from the total it is part of.
    EXPECT_EQ(cents(negated.lineNet), -cents(amounts.lines[1].net));
    EXPECT_EQ(cents(negated.allowance), -300);
}

// Same prices and discount as in the version 0 test. Neither a version nor a status is set here,
// and the total must be the gross path's 18.00, not 17.99.
TEST_F(InvoiceAmounts, QuotesAlwaysUseTheGrossRulesForGrossPrices)
{
    auto* quote = view().insert<Quote>();
    quote->setPricesIncludeVat(true);
    quote->setTaxModeRaw(QStringLiteral("regular"));
    quote->setDiscountValue(10);
    quote->setDiscountIsPercentage(true);
    // Inserted in reverse; both lines must still get an index.
    for (int position : { 2, 1 }) {
        auto* line = view().insert<QuoteLineItem>();
        line->setPosition(position);
        line->setQuantity(1);
        line->setUnitPrice(10);
        line->setVatRate(0.19);
        line->setItemType(QStringLiteral("standard"));
        line->setQuote(quote);
    }
    const EInvoiceAmounts amounts = EInvoiceAmounts::forQuote(*quote);
    EXPECT_EQ(cents(amounts.grandTotal()), 1800);
    EXPECT_EQ(amounts.lineIndex.size(), 2);
    EXPECT_EQ(amounts.deductionsGross, 0);
}

} // namespace
