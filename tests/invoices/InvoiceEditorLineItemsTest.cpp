// Row operations of the editor: new rows with their values and default VAT, positions, removal and moves.
#include "InvoiceEditorTestSupport.h"

#include "model/Entities.h"

#include <gtest/gtest.h>

using Field = InvoiceEditorViewModel::Field;
using InvoiceEditorTestSupport::ChangeRecorder;
using InvoiceEditorTestSupport::localTime;

namespace {

// Positions are returned in list order and not sorted, so that a gap or a position out of order
// stays visible to the tests.
QList<int> positionsOf(const InvoiceEditorViewModel& editor)
{
    QList<int> positions;
    for (const LineItemFormData& row : editor.lineItems())
        positions.append(row.position);
    return positions;
}

// Names stay with their rows when positions are renumbered, which makes them the way to tell which
// row ended up where.
QStringList namesOf(const InvoiceEditorViewModel& editor)
{
    QStringList names;
    for (const LineItemFormData& row : editor.lineItems())
        names.append(row.name);
    return names;
}

// Rows named "A", "B", … at positions 1, 2, …
void fill(InvoiceEditorViewModel& editor, int count)
{
    // Rows are appended to those already there, with the letters starting at "A" again: after B, C
    // a call with 3 gives B, C, A, B, C. Positions then go on from the existing rows instead of
    // starting at 1.
    for (int index = 0; index < count; ++index) {
        editor.addLineItem();
        // This is a copy, so the new name reaches the editor only through updateLineItem.
        LineItemFormData row = editor.lineItems().last();
        row.name = QString(QChar(u'A' + index));
        editor.updateLineItem(row);
    }
}

} // namespace

// Each call that adds a row reports exactly one change. Text rows and page breaks get the same
// initial values as a standard row, down to unit and VAT rate; only the type and the page break's
// name set them apart.
TEST(InvoiceEditorLineItemsTest, NewRowsOfEachKind)
{
    InvoiceEditorViewModel editor;
    ChangeRecorder recorder(editor);
    editor.addLineItem();
    editor.addTextItem();
    editor.addPageBreak();
    EXPECT_EQ(recorder.fields(), (QList<Field> { Field::lineItems, Field::lineItems, Field::lineItems }));

    const QList<LineItemFormData> rows = editor.lineItems();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ((QStringList { rows[0].itemType, rows[1].itemType, rows[2].itemType }),
        (QStringList { QStringLiteral("standard"), QStringLiteral("text"), QStringLiteral("pageBreak") }));
    EXPECT_EQ(rows[2].name, QStringLiteral("--- Seitenumbruch ---"));
    for (const LineItemFormData& row : rows) {
        EXPECT_FALSE(row.id.isNull());
        EXPECT_EQ(row.unit, QStringLiteral("Stück"));
        EXPECT_EQ(row.quantity, 1);
        EXPECT_EQ(row.unitPrice, 0);
        EXPECT_EQ(row.vatRate, 0.19);
        EXPECT_EQ(row.vatCategoryRaw, std::nullopt);
        EXPECT_EQ(row.discountValue, 0);
        EXPECT_TRUE(row.discountIsPercentage);
        EXPECT_FALSE(row.isLaborCost);
        EXPECT_EQ(row.catalogItemID, std::nullopt);
        EXPECT_EQ(row.invoicedInvoiceID, std::nullopt);
        EXPECT_FALSE(row.notOrdered);
        EXPECT_EQ(row.purchasePrice, std::nullopt);
    }
    EXPECT_NE(rows[0].id, rows[1].id);
    // A page break counts nothing, whatever it holds.
    EXPECT_EQ(rows[2].discountedTotal(), 0);
}

// The tax mode comes first, then the flat rate, then the company's default. Reverse charge gives 0
// despite a default of 0.19; under the regular mode the flat rate's 0.078 beats a default of 0.07.
// A default category "E" forces the rate to 0, and a default rate of 0 brings the category "Z".
TEST_F(InvoiceEditorTest, NewStandardRowTakesTheDefaultVATInOrder)
{
    struct Case
    {
        const char* what;
        // Each case has to set a mode, because the loop dereferences it without a check.
        std::optional<TaxMode> mode;
        bool flatRate;
        double defaultRate;
        std::optional<QString> defaultCategory;
        double rate;
        std::optional<QString> category;
    };
    const Case cases[] = {
        { "reverse charge", TaxMode::reverseCharge, false, 0.19, std::nullopt, 0, std::nullopt },
        { "company default", TaxMode::regular, false, 0.19, std::nullopt, 0.19, std::nullopt },
        { "company default 7 %", TaxMode::regular, false, 0.07, std::nullopt, 0.07, std::nullopt },
        { "zero default", TaxMode::regular, false, 0, std::nullopt, 0, QStringLiteral("Z") },
        { "exempt default", TaxMode::regular, false, 0.19, QStringLiteral("E"), 0, QStringLiteral("E") },
        { "flat rate before the default", TaxMode::regular, true, 0.07, std::nullopt, 0.078, std::nullopt },
        { "flat rate under another mode", TaxMode::kleinunternehmer, true, 0.07, std::nullopt, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        m_company->setDefaultVATRate(c.defaultRate);
        m_company->setDefaultVATCategoryRaw(c.defaultCategory);
        // The company is shared by all cases of the loop, so the scheme must be cleared explicitly
        // or it would carry over from the case before.
        m_company->setFlatRateSchemeRaw(c.flatRate ? std::optional(QStringLiteral("de.24")) : std::nullopt);
        auto editor = makeEditor();
        editor->setDeliveryDate(localTime(2026, 10, 25, 2, 30));
        editor->setTaxMode(*c.mode);
        // A row takes its VAT when it is added, so the delivery date and the mode have to be set
        // before this call.
        editor->addLineItem();
        EXPECT_EQ(editor->lineItems().first().vatRate, c.rate) << c.what;
        EXPECT_EQ(editor->lineItems().first().vatCategoryRaw, c.category) << c.what;
    }

    InvoiceEditorViewModel withoutCompany;
    withoutCompany.addLineItem();
    EXPECT_EQ(withoutCompany.lineItems().first().vatRate, 0.19);
}

// The new position is the largest one plus one, not the row count plus one: after 1, 2, 5 comes 6,
// where counting would give 4. Setting the rows keeps the gap as it is.
TEST(InvoiceEditorLineItemsTest, NewRowsContinueAfterTheLargestPosition)
{
    InvoiceEditorViewModel editor;
    fill(editor, 3);
    QList<LineItemFormData> rows = editor.lineItems();
    rows[2].position = 5;
    editor.setLineItems(rows);
    editor.addTextItem();
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2, 5, 6 }));
}

TEST(InvoiceEditorLineItemsTest, RemovingRenumbers)
{
    InvoiceEditorViewModel editor;
    fill(editor, 3);
    editor.removeLineItems({ 0 });
    EXPECT_EQ(namesOf(editor), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2 }));

    fill(editor, 3);
    // The rows are now B, C, A, B, C, and both indexes refer to this list. Removing them one by
    // one from the front would shift the rows and leave B, A, B instead of B, A, C.
    editor.removeLineItems({ 1, 3 });
    EXPECT_EQ(namesOf(editor), (QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2, 3 }));

    ChangeRecorder recorder(editor);
    // An index beyond the end is ignored and reports no change.
    editor.removeLineItems({ 7 });
    EXPECT_TRUE(recorder.fields().isEmpty());
    editor.removeLineItems({ 0, 1, 2 });
    EXPECT_TRUE(editor.lineItems().isEmpty());
}

TEST(InvoiceEditorLineItemsTest, MovingSwapsWithTheNeighbourAndRenumbers)
{
    InvoiceEditorViewModel editor;
    fill(editor, 3);
    QList<LineItemFormData> rows = editor.lineItems();
    // The list now holds A at 4, B at 2 and C at 3. A move goes by the place in the list, not by
    // position, so moving index 0 down swaps A with B; afterwards positions run from 1 again.
    rows[0].position = 4;
    editor.setLineItems(rows);

    editor.moveLineItemDown(0);
    EXPECT_EQ(namesOf(editor), (QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2, 3 }));
    editor.moveLineItemUp(1);
    EXPECT_EQ(namesOf(editor), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));

    // At either end nothing changes, not even a position out of order.
    rows = editor.lineItems();
    rows[2].position = 9;
    editor.setLineItems(rows);
    ChangeRecorder recorder(editor);
    // A move that cannot happen must skip the renumbering as well, or the 9 would turn into 3 and
    // a change would be reported.
    editor.moveLineItemUp(0);
    editor.moveLineItemDown(2);
    EXPECT_TRUE(recorder.fields().isEmpty());
    EXPECT_EQ(positionsOf(editor), (QList<int> { 1, 2, 9 }));
}

// The flag can be set on a text row but does not count there. That row stays in the list with its
// flag, so the later true is owed to the standard row alone.
TEST(InvoiceEditorLineItemsTest, LabourCostCountsOnStandardRowsOnly)
{
    InvoiceEditorViewModel editor;
    editor.addTextItem();
    LineItemFormData text = editor.lineItems().first();
    text.isLaborCost = true;
    editor.updateLineItem(text);
    EXPECT_FALSE(editor.hasLaborCostLines());
    editor.addLineItem();
    LineItemFormData work = editor.lineItems().last();
    work.isLaborCost = true;
    editor.updateLineItem(work);
    EXPECT_TRUE(editor.hasLaborCostLines());
}
