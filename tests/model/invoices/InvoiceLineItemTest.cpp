// Invoice lines: insert defaults, exemption, the input of the amount engine, the amount shown for
// a line, position numbers; and the insert defaults and kinds of payment rows.
#include "InvoiceTestSupport.h"

#include "format/DateFormatting.h"

// Checks what a line item holds after insertion, what it hands to the amount engine through
// `amountInput`, and what `lineTotal` shows for it. The owning invoice supplies the tax mode and
// the gross flag, so the same price can give different totals; a line without an invoice counts as
// net. Numbering and sorting are tested on whole lists, where the order of the lines decides the
// result. Raw texts are matched exactly throughout: an unrecognised one falls back to a default or
// to no value, depending on the field.
class InvoiceLineItemTest : public InvoiceTest
{
};

TEST_F(InvoiceLineItemTest, NewLineIsAStandardPositionAtNineteenPercent)
{
    auto* item = view().insert<InvoiceLineItem>();
    EXPECT_FALSE(item->id().isNull());
    EXPECT_EQ(item->itemType(), QStringLiteral("standard"));
    EXPECT_EQ(item->quantity(), 1);
    EXPECT_EQ(item->unitPrice(), 0);
    EXPECT_EQ(item->vatRate(), 0.19);
    EXPECT_EQ(item->discountValue(), 0);
    EXPECT_TRUE(item->discountIsPercentage());
    EXPECT_FALSE(item->isLaborCost());
    EXPECT_EQ(item->unit(), LocalizedStrings::text(QStringLiteral("Stück")));
    // The German text is the lookup key as well, so the result is also compared with the literal.
    EXPECT_EQ(item->unit(), QStringLiteral("Stück"));
    // A missing purchase price is distinct from 0; the unit price, by contrast, starts at 0.
    EXPECT_FALSE(item->purchasePrice());
    item->setPurchasePriceValue(12.5);
    EXPECT_EQ(item->purchasePrice(), 12.5);
}

TEST_F(InvoiceLineItemTest, ExemptLinesEnterTheEngineAtRateZero)
{
    struct Case
    {
        std::optional<QString> category;
        bool exempt;
        double engineRate;
    };
    // The stored rate stays at the inserted 0.19 in all four rows. Just the exact code "E"
    // exempts; "Z" and a lower-case "e" leave the rate alone.
    for (const Case& c : { Case { std::nullopt, false, 0.19 }, Case { QStringLiteral("Z"), false, 0.19 },
             Case { QStringLiteral("E"), true, 0 }, Case { QStringLiteral("e"), false, 0.19 } }) {
        auto* item = view().insert<InvoiceLineItem>();
        item->setVatCategoryRaw(c.category);
        EXPECT_EQ(item->isVATExempt(), c.exempt);
        // The engine gets rate 0 and the exempt flag together, so it need not know the category
        // codes.
        EXPECT_EQ(item->amountInput().vatRate, c.engineRate);
        EXPECT_EQ(item->amountInput().isVATExempt, c.exempt);
    }
}

TEST_F(InvoiceLineItemTest, LineTotalIsGrossOnlyForGrossEnteredRegularInvoices)
{
    // Without an invoice: net prices.
    auto* loose = view().insert<InvoiceLineItem>();
    loose->setQuantity(2);
    loose->setUnitPrice(59.5);
    EXPECT_FALSE(loose->amountInput().pricesIncludeVat);
    // 2 × 59.5 = 119, with no tax taken out or added.
    EXPECT_EQ(loose->lineTotal(), 119);

    struct Case
    {
        const char* taxMode;
        bool gross;
        int amountsVersion;
        double total;
    };
    // Each line is 1 × 119 at 19 percent. Entered gross under reverse charge, it shows 119 / 1.19
    // = 100; a regular gross line keeps 119, and a net one is 119 already. An unknown mode behaves
    // like the regular one.
    for (const Case& c : { Case { "regular", true, 1, 119 }, Case { "regular", false, 1, 119 },
             Case { "reverseCharge", true, 1, 100 }, Case { "unknown", true, 1, 119 },
             Case { "regular", true, 0, 119 } }) { // the amount version is not consulted here
        Invoice* document = invoice();
        document->setTaxModeRaw(QString::fromLatin1(c.taxMode));
        document->setPricesIncludeVat(c.gross);
        document->setAmountsVersion(c.amountsVersion);
        InvoiceLineItem* item = line(document, 1, 119);
        // The flag reaches the engine unchanged even under reverse charge; the tax is taken out in
        // the total, not by altering the input.
        EXPECT_EQ(item->amountInput().pricesIncludeVat, c.gross);
        // Compared with a tolerance, as 119 / 1.19 need not come out as exactly 100 in binary.
        EXPECT_DOUBLE_EQ(item->lineTotal(), c.total) << c.taxMode << " gross=" << c.gross;
    }
    Invoice* document = invoice();
    InvoiceLineItem* text = line(document, 1, 119, 0.19, "text");
    EXPECT_FALSE(text->amountInput().isStandard);
    // A text line counts as 0 even though it carries a price of 119.
    EXPECT_EQ(text->lineTotal(), 0);
}

TEST_F(InvoiceLineItemTest, PositionNumbersCountStandardLinesOnly)
{
    Invoice* document = invoice();
    line(document, 1, 1, 0.19, "text");
    line(document, 1, 1);
    line(document, 1, 1, 0.19, "text");
    line(document, 1, 1);
    line(document, 1, 1, 0.19, "pageBreak");
    line(document, 1, 1);
    QList<int> numbers;
    // Yields one pair for every line, not just for the numbered ones.
    for (const auto& [number, item] : numberedLines(document->sortedLineItems())) {
        numbers.append(number);
        EXPECT_NE(item, nullptr);
    }
    // Text and page break lines repeat the number of the last standard line; the leading text has
    // none before it and gets 0.
    EXPECT_EQ(numbers, (QList<int> { 0, 1, 1, 2, 2, 3 }));
}

TEST_F(InvoiceLineItemTest, NewPaymentIsAPaymentOfZeroAtNoonToday)
{
    auto* row = view().insert<InvoicePayment>();
    EXPECT_FALSE(row->id().isNull());
    EXPECT_EQ(row->amount(), 0);
    EXPECT_EQ(row->kindRaw(), QStringLiteral("payment"));
    EXPECT_EQ(row->kind(), InvoicePayment::Kind::payment);
    EXPECT_EQ(row->date(), DateFormatting::noon(Date::now()));
    // Noon is meant in local time, which a comparison in UTC would miss.
    EXPECT_EQ(row->date().toLocalDateTime().time(), QTime(12, 0));

    row->setKind(InvoicePayment::Kind::settlement);
    row->setReasonRaw(QStringLiteral("writeOff"));
    EXPECT_EQ(row->kindRaw(), QStringLiteral("settlement"));
    EXPECT_EQ(row->reason(), InvoicePayment::SettlementReason::writeOff);
    row->setKindRaw(QStringLiteral("Settlement")); // exact texts only
    // An unreadable kind counts as a payment, whereas an unreadable method below gives no value.
    EXPECT_EQ(row->kind(), InvoicePayment::Kind::payment);
    row->setMethodRaw(QStringLiteral("paypal"));
    EXPECT_EQ(row->method(), PaymentMethod::paypal);
    row->setMethodRaw(QStringLiteral("cheque"));
    EXPECT_FALSE(row->method());
}

namespace {

// The least a row needs for `sortedByPosition`: a `position()`. The name serves to read the
// resulting order as a string.
struct PositionedRow
{
    int at = 0;
    char name = 0;
    int position() const { return at; }
};

} // namespace

// Rows of equal position keep the order they were given in: an editor's inserted rows stay where
// they were placed until renumbered.
TEST(SortedByPositionTest, ByPositionEqualOnesInTheGivenOrder)
{
    struct Case
    {
        QList<PositionedRow> rows;
        QString expected;
    };
    // In the third row the positions are a1 b0 c1 d0 e1: first b and d, then a, c and e, each
    // group as given. An unstable sort could swap them. Negative positions come before 0.
    const QList<Case> cases = {
        { {}, QString() },
        { { { 2, 'a' }, { 0, 'b' }, { 1, 'c' } }, QStringLiteral("bca") },
        { { { 1, 'a' }, { 0, 'b' }, { 1, 'c' }, { 0, 'd' }, { 1, 'e' } }, QStringLiteral("bdace") },
        { { { 0, 'a' }, { -1, 'b' }, { 0, 'c' } }, QStringLiteral("bac") },
    };
    for (const Case& test : cases) {
        // A changeable copy, since the case is const. The pointers refer to its elements, so the
        // list must not grow or shrink once they are taken.
        QList<PositionedRow> rows = test.rows;
        QList<PositionedRow*> pointers;
        for (PositionedRow& row : rows)
            pointers.append(&row);
        QString names;
        for (const PositionedRow* row : DocumentLine::sortedByPosition(pointers))
            names.append(QLatin1Char(row->name));
        EXPECT_EQ(names, test.expected);
    }
}
