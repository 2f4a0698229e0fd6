// The totals the editor shows: from the amount engine, with labour cost, discount shares and margin.
#include "InvoiceDocumentFixtures.h"

#include "model/CompanyProfile.h"

// Checks the figures the editor derives from its rows: tax per category, labour cost, the split of
// a fixed discount and the margin scheme. The tests fill an editor through its setters and read
// the results straight back, without saving, so a changed row, mode or document type has to show
// in the next getter call.
class InvoiceEditorTotalsTest : public InvoiceDocumentTest
{
};

TEST_F(InvoiceEditorTotalsTest, AmountsPerRateAndExemptRowsCarryNoTax)
{
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 1, 100, 0.19), row(QStringLiteral("B"), 1, 100, 0.07) });
    EInvoiceAmounts amounts = editor->amounts();
    ASSERT_EQ(amounts.categories.size(), 2);
    EXPECT_DOUBLE_EQ(amounts.categories[0].tax, 19);
    EXPECT_DOUBLE_EQ(amounts.categories[1].tax, 7);
    EXPECT_DOUBLE_EQ(amounts.grandTotal(), 226);

    // lineItems() is edited as a copy and takes effect only through setLineItems. Row B keeps its
    // rate of 0.07, but category E removes its tax: 200 net + 19 = 219.
    QList<LineItemFormData> rows = editor->lineItems();
    rows[1].vatCategoryRaw = QStringLiteral("E");
    editor->setLineItems(rows);
    amounts = editor->amounts();
    EXPECT_DOUBLE_EQ(amounts.taxTotal(), 19);
    EXPECT_DOUBLE_EQ(amounts.grandTotal(), 219);
}

TEST_F(InvoiceEditorTotalsTest, LabourCostAfterTheDocumentDiscount)
{
    struct Case
    {
        TaxMode mode;
        double expected;
    };
    // Only the labour row counts: 100 less 10 % is 90, and with 19 % tax 107.10. Without tax the
    // same 90 stays as it is.
    for (const Case& c : { Case { TaxMode::regular, 107.10 }, Case { TaxMode::kleinunternehmer, 90.00 } }) {
        auto editor = makeEditor();
        LineItemFormData labour = row(QStringLiteral("Montage"), 1, 100, 0.19);
        labour.isLaborCost = true;
        editor->setLineItems({ labour, row(QStringLiteral("Material"), 1, 50, 0.19) });
        editor->setDiscountValue(10);
        editor->setDiscountIsPercentage(true);
        editor->setTaxMode(c.mode);
        if (c.mode != TaxMode::regular) {
            // The rate a row held before the mode changed still groups it.
            QList<LineItemFormData> rows = editor->lineItems();
            rows[0].vatRate = 0.19;
            editor->setLineItems(rows);
        }
        EXPECT_DOUBLE_EQ(editor->laborCostTotal(), c.expected);
        EXPECT_TRUE(editor->showsLaborCost(m_company));
    }
}

TEST_F(InvoiceEditorTotalsTest, FixedDiscountIsSharedByNetAmounts)
{
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 1, 100, 0.19), row(QStringLiteral("B"), 1, 100, 0.07) });
    editor->setDiscountValue(50);
    editor->setDiscountIsPercentage(false);
    const InvoiceEditorViewModel::DiscountReductions reductions = editor->discountReductionsByRate();
    ASSERT_EQ(reductions.entries.size(), 2);
    // Entries come in ascending order of rate, so 0.07 is first although the 0.19 row was entered
    // first. Both rows hold 100 of the 200 net, so each carries half of the 50.
    EXPECT_DOUBLE_EQ(reductions.entries[0].rate, 0.07);
    EXPECT_DOUBLE_EQ(reductions.entries[0].reduction, 25);
    EXPECT_DOUBLE_EQ(reductions.entries[1].reduction, 25);
    EXPECT_FALSE(reductions.labourCostIsNet);
}

TEST_F(InvoiceEditorTotalsTest, MarginLinesAndTheVATInTheMargin)
{
    auto editor = makeEditor();
    editor->setTaxMode(TaxMode::marginSecondHand);
    LineItemFormData sold = row(QStringLiteral("Kommode"), 1, 500, 0);
    sold.purchasePrice = 300;
    editor->setLineItems({ sold, row(QStringLiteral("Stuhl"), 1, 100, 0) });
    std::optional<MarginScheme> scheme = editor->marginScheme();
    ASSERT_TRUE(scheme);
    ASSERT_EQ(scheme->lines.size(), 2);
    EXPECT_DOUBLE_EQ(scheme->lines[0].sale, 500);
    EXPECT_EQ(scheme->lines[0].purchase, 300);
    EXPECT_FALSE(scheme->lines[1].purchase);
    // 200.00 margin (the second line has no purchase and counts 0) at 19 % contained VAT.
    ASSERT_TRUE(editor->marginVAT());
    // The tax is taken out of the margin, not added to it: 200 * 0.19 / 1.19 = 31.932, rounded to
    // 31.93.
    EXPECT_DOUBLE_EQ(*editor->marginVAT(), 31.93);

    editor->setDocumentType(DocumentType::creditNote);
    // On a credit note the missing purchase price is reported as 0 instead of staying empty, as it
    // did for the same row above.
    EXPECT_EQ(editor->marginScheme()->lines[1].purchase, 0);
    editor->setTaxMode(TaxMode::regular);
    EXPECT_FALSE(editor->marginScheme());
}
