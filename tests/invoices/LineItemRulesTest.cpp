// The row rules the invoice, quote and recurring editors share.
#include "InvoiceEditorTestSupport.h"

#include "invoices/LineItemFormData.h"
#include "invoices/LineItemRules.h"
#include "model/Entities.h"

#include <gtest/gtest.h>

using InvoiceEditorTestSupport::localTime;
using InvoiceEditorTestSupport::rated;
using InvoiceEditorTestSupport::ratesOf;

namespace {

// Starts from a blank row of the given type and sets only the four fields the discount cases vary,
// so everything else keeps the value blank() gives it. The type defaults to "standard", the kind
// of row that carries an amount.
LineItemFormData row(double quantity, double price, double discount, bool percentage,
    const QString& itemType = QStringLiteral("standard"))
{
    LineItemFormData result = LineItemFormData::blank(itemType);
    result.quantity = quantity;
    result.unitPrice = price;
    result.discountValue = discount;
    result.discountIsPercentage = percentage;
    return result;
}

} // namespace

TEST(LineItemFormDataTest, DiscountedTotalCapsPercentagesAndStopsAmountsAtZero)
{
    struct Case
    {
        LineItemFormData row;
        double expected;
    };
    // Both ends are bounded. 10 % off 3 × 10 leaves 27, while 150 % counts as 100 % and leaves 0
    // rather than -15. A fixed 50 on a row of 30 also stops at 0. A discount of -5 % is ignored,
    // so it cannot raise the total to 31.5. Text and page break rows total 0 whatever quantity and
    // price they hold.
    const Case cases[] = {
        { row(3, 10, 10, true), 27 },
        { row(3, 10, 150, true), 0 },
        { row(3, 10, 50, false), 0 },
        { row(2, 10, 25, false), 0 },
        { row(2, 10, 5, false), 15 },
        { row(3, 10, 0, false), 30 },
        { row(3, 10, -5, true), 30 },
        { row(3, 10, 10, true, QStringLiteral("text")), 0 },
        { row(3, 10, 0, true, QStringLiteral("pageBreak")), 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.row.discountedTotal(), c.expected)
            << c.row.quantity << " × " << c.row.unitPrice << " less " << c.row.discountValue;
}

// The row names what a fixed discount above its quantity × price takes instead, so that the form
// can say so beside the box that still holds the larger amount.
TEST(LineItemFormDataTest, AFixedDiscountAboveTheRowNamesWhatItTakes)
{
    struct Case
    {
        LineItemFormData row;
        // Empty when the discount applies as entered; otherwise the amount that is really
        // deducted.
        std::optional<double> taken;
    };
    // A fixed 50 on 3 × 10 takes 30. A discount equal to the row is no cap, and neither is 20.004
    // on 20, because the excess is less than half a cent. Percentages report nothing here, even at
    // 150 %, and text rows report nothing at all. A row of -10 has nothing to deduct from, so its
    // discount of 5 takes 0, which is a reported value and not the empty one.
    const Case cases[] = {
        { row(3, 10, 50, false), 30 },
        { row(2, 10, 20, false), std::nullopt },
        { row(2, 10, 20.004, false), std::nullopt },
        { row(2, 10, 5, false), std::nullopt },
        { row(3, 10, 150, true), std::nullopt },
        { row(1, -10, 5, false), 0 },
        { row(3, 10, 50, false, QStringLiteral("text")), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.row.cappedDiscount(), c.taken)
            << c.row.quantity << " × " << c.row.unitPrice << " less " << c.row.discountValue;
}

TEST(LineItemFormDataTest, ZeroRateCategoryStoresOnlyExemptOrTheCategoryOfAZeroRate)
{
    struct Case
    {
        double rate;
        std::optional<QString> category;
        std::optional<QString> stored;
    };
    // E is stored at any rate, the other categories only at a rate of zero. The comparison with
    // zero leaves no room for small rates: at 0.000001 the Z is already dropped. A zero rate
    // without a category stays without one.
    const Case cases[] = {
        { 0, QStringLiteral("Z"), QStringLiteral("Z") },
        { 0, std::nullopt, std::nullopt },
        { 0, QStringLiteral("K"), QStringLiteral("K") },
        { 0.19, QStringLiteral("Z"), std::nullopt },
        { 0.19, QStringLiteral("E"), QStringLiteral("E") },
        { 0.000001, QStringLiteral("Z"), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rated(c.rate, c.category).zeroRateCategory(), c.stored) << c.rate;
}

// A reload puts the stored rows in place of the held ones, but never a stored number in place of a
// refused text: the row of the same id takes the texts over; a refusing row the store lacks stays,
// numbered after the last; a held row without a refused text gives way to the store.
TEST(LineItemFormDataTest, AReloadKeepsTheRefusedTexts)
{
    using Box = LineItemFormData::Box;
    LineItemFormData kept = rated(0.19);
    kept.position = 1;
    kept.unitPrice = 100;
    LineItemFormData plain = rated(0.19);
    plain.position = 2;
    LineItemFormData unsaved = rated(0.19);
    unsaved.position = 3;
    // The list holds copies, so the edits below change the held rows only. kept and plain stay as
    // they were and can serve as the stored side.
    QList<LineItemFormData> held { kept, plain, unsaved };
    held[0].refusedTexts.insert(Box::unitPrice, QStringLiteral("abc"));
    held[1].name = QStringLiteral("typed, not refused");
    held[2].refusedTexts.insert(Box::quantity, QStringLiteral("5,5,5"));
    // Copied from kept, so it has the id of held[0] but no refused text. That shared id is what
    // lets the reload pair the two rows.
    LineItemFormData storedFirst = kept;
    storedFirst.unitPrice = 120;
    storedFirst.name = QStringLiteral("changed elsewhere");
    const QList<LineItemFormData> stored { storedFirst, plain };

    const QList<LineItemFormData> rows = LineItemFormData::reloaded(stored, held);
    ASSERT_EQ(rows.size(), 3);
    // The paired row takes its name and its price of 120 from the store. The refused "abc" stays
    // beside the price as text and does not replace the number.
    EXPECT_EQ(rows[0].name, QStringLiteral("changed elsewhere"));
    EXPECT_EQ(rows[0].unitPrice, 120);
    EXPECT_EQ(rows[0].refusedTexts.value(Box::unitPrice), QStringLiteral("abc"));
    // The name typed into held[1] is gone: it was accepted text, so nothing in that row holds out
    // against the store.
    EXPECT_EQ(rows[1], plain);
    EXPECT_EQ(rows[2].id, unsaved.id);
    // The stored rows end at position 2, so the surviving unsaved row is numbered 3.
    EXPECT_EQ(rows[2].position, 3);
    EXPECT_EQ(rows[2].refusedTexts.value(Box::quantity), QStringLiteral("5,5,5"));
    // With no held rows the result is exactly the stored list.
    EXPECT_EQ(LineItemFormData::reloaded(stored, {}), stored);
}

TEST(LineItemFormDataTest, RowsDifferInAnyOfTheirFields)
{
    const LineItemFormData first = rated(0.19);
    // A copy shares the id and all values with the first row, so the one field changed afterwards
    // is the only difference.
    LineItemFormData second = first;
    EXPECT_EQ(first, second);
    // Equal rows must hash alike or hashed containers would miss them. Nothing is expected of the
    // hashes of unequal rows, since those may collide.
    EXPECT_EQ(qHash(first), qHash(second));
    second.purchasePrice = 4.5;
    EXPECT_NE(first, second);
    // Starts again from the first row, so that the next inequality rests on notOrdered alone.
    second = first;
    second.notOrdered = true;
    EXPECT_NE(first, second);
}

TEST_F(InvoiceEditorTest, CatalogRowsAreNumberedAfterTheHighestPosition)
{
    QList<LineItemFormData> rows { rated(0.19), rated(0.19) };
    // The highest position is deliberately not in the last row. Numbering from the last row would
    // give 4 and 5, and counting the rows would give 3 and 4; the expected values are 8 and 9.
    rows[0].position = 7;
    rows[1].position = 3;
    const CatalogItem* first = addCatalogItem(QStringLiteral("Beratung"), 80, 0.19);
    const CatalogItem* second = addCatalogItem(QStringLiteral("Anfahrt"), 30, 0.07);
    LineItemFormData::appendCatalogItems({ first, second }, rows, TaxMode::regular, std::nullopt, false, false);

    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].position, 8);
    EXPECT_EQ(rows[3].position, 9);
    EXPECT_EQ(rows[2].name, QStringLiteral("Beratung"));
    EXPECT_EQ(rows[2].catalogItemID, first->id());
    EXPECT_EQ(rows[3].vatRate, 0.07);
    EXPECT_NE(rows[2].id, rows[3].id);

    // With no rows there is no highest position, and numbering starts at 1.
    QList<LineItemFormData> empty;
    LineItemFormData::appendCatalogItems({ first }, empty, TaxMode::regular, std::nullopt, false, false);
    EXPECT_EQ(empty.first().position, 1);
}

TEST_F(InvoiceEditorTest, CatalogPricesAreConvertedBetweenNetAndGross)
{
    struct Case
    {
        const char* what;
        double catalogPrice;
        TaxMode taxMode;
        bool documentGross;
        bool catalogGross;
        double expectedPrice;
        double expectedRate;
    };
    // The net price 10.00 × 1.19 gives 11.90. A net price in whole cents gives a gross in cents:
    // 10.01 × 1.19 = 11.9119 becomes 11.91. A net price with a fraction of a cent keeps a third
    // decimal: 10.005 × 1.19 = 11.90595 becomes 11.906. Where both sides are net or both gross,
    // nothing is rounded. Reverse charge ends at rate 0, yet still uses the item's own 19 % to
    // take the net 10.0 out of 11.90.
    const Case cases[] = {
        { "net into a gross document", 10.00, TaxMode::regular, true, false, 11.90, 0.19 },
        { "net with a fraction of a cent", 10.005, TaxMode::regular, true, false, 11.906, 0.19 },
        { "whole cents give a gross in cents", 10.01, TaxMode::regular, true, false, 11.91, 0.19 },
        { "gross into a net document", 11.90, TaxMode::regular, false, true, 10.0, 0.19 },
        { "gross into a gross document", 11.90, TaxMode::regular, true, true, 11.90, 0.19 },
        { "net into a net document", 10.005, TaxMode::regular, false, false, 10.005, 0.19 },
        { "small business keeps the price", 11.90, TaxMode::kleinunternehmer, true, true, 11.90, 0 },
        { "margin scheme keeps the price", 11.90, TaxMode::marginSecondHand, false, true, 11.90, 0 },
        { "reverse charge takes the net of a gross price", 11.90, TaxMode::reverseCharge, true, true, 10.0, 0 },
        { "reverse charge keeps a net price in a gross document", 10.0, TaxMode::reverseCharge, true, false, 10.0, 0 },
    };
    for (const Case& c : cases) {
        // A new list for each case, so that first() is the row just added.
        QList<LineItemFormData> rows;
        const CatalogItem* item = addCatalogItem(QStringLiteral("Artikel"), c.catalogPrice, 0.19);
        LineItemFormData::appendCatalogItems({ item }, rows, c.taxMode, std::nullopt, c.documentGross, c.catalogGross);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows.first().unitPrice, c.expectedPrice) << c.what;
        EXPECT_EQ(rows.first().vatRate, c.expectedRate) << c.what;
    }
}

TEST_F(InvoiceEditorTest, CatalogRowsTakeAFlatRateOfTheDate)
{
    const Date day = localTime(2026, 3, 29);
    QList<LineItemFormData> rows;
    // With a date given, rates are matched to the flat rates of that day. 19 % is kept and loses
    // its Z, and 7 % becomes 7.8 %. The exempt row keeps both its 0 and its E, and the text row is
    // left alone.
    LineItemFormData::appendCatalogItems(
        { addCatalogItem(QStringLiteral("Getränk"), 10, 0.19, QStringLiteral("Z")),
            addCatalogItem(QStringLiteral("Eier"), 10, 0.07),
            addCatalogItem(QStringLiteral("Befreit"), 10, 0, QStringLiteral("E")),
            addCatalogItem(QStringLiteral("Hinweis"), 0, 0.07, std::nullopt, QStringLiteral("text")) },
        rows, TaxMode::regular, day, false, false);

    EXPECT_EQ(ratesOf(rows), (QList<double> { 0.19, 0.078, 0, 0.07 }));
    EXPECT_EQ(rows[0].vatCategoryRaw, std::nullopt);
    EXPECT_EQ(rows[2].vatCategoryRaw, QStringLiteral("E"));
}

TEST_F(InvoiceEditorTest, SwitchingTheFlatRateOnMovesOfferedAndOutdatedRates)
{
    // In Central European time 02:30 occurs twice on this day, as the clocks go back. Either
    // reading has to give the same rate.
    const Date day = localTime(2026, 10, 25, 2, 30);
    // The 10.7 % row moves to 7.8 % and loses its Z on the way. The exempt row and the text row
    // keep their 7 %, although a standard row at that offered rate would move.
    QList<LineItemFormData> rows { rated(0.19), rated(0.107, QStringLiteral("Z")), rated(0.055),
        rated(0.07, QStringLiteral("E")), rated(0.07, std::nullopt, QStringLiteral("text")) };
    LineItemFormData::rederiveVATRates(rows, FlatRateScheme::germanAgriculture, day, m_company);

    // 19 % is offered, so it was no choice for the scheme; 5.5 % is not offered and stays.
    EXPECT_EQ(ratesOf(rows), (QList<double> { 0.078, 0.078, 0.055, 0.07, 0.07 }));
    EXPECT_EQ(rows[1].vatCategoryRaw, std::nullopt);
    EXPECT_EQ(rows[3].vatCategoryRaw, QStringLiteral("E"));

    // The same on one row, with the company's own rates including 5.5 %.
    m_company->setTaxRegionRaw(QStringLiteral("custom"));
    // This makes 5.5 % an offered rate. The rate that stayed in the list above therefore moves to
    // 7.8 % here, which shows that the company's offer decides and not the rate itself.
    m_company->setCustomVATRates({ { 0.19, QStringLiteral("19 %") }, { 0.055, QStringLiteral("5,5 %") } });
    LineItemFormData single = rated(0.055, QStringLiteral("Z"));
    single.rederiveVATRate(FlatRateScheme::germanAgriculture, day, m_company);
    EXPECT_EQ(single.vatRate, 0.078);
    EXPECT_EQ(single.vatCategoryRaw, std::nullopt);
}

TEST_F(InvoiceEditorTest, SwitchingTheFlatRateOffReturnsToTheCompanysRates)
{
    struct Case
    {
        const char* what;
        QString country;
        double defaultRate;
        double expected;
    };
    // The default rate is used only if it is offered and not zero; otherwise the standard rate of
    // the country applies. A default of 16 % is not offered and gives 19 %. The country code is
    // read without regard to case, so "at" gives 20 %.
    const Case cases[] = {
        { "default rate offered", QStringLiteral("DE"), 0.19, 0.19 },
        { "default 7 % offered", QStringLiteral("DE"), 0.07, 0.07 },
        { "default 0 takes the standard rate", QStringLiteral("DE"), 0, 0.19 },
        { "default not offered takes the standard rate", QStringLiteral("DE"), 0.16, 0.19 },
        { "Austrian company", QStringLiteral("at"), 0, 0.20 },
        { "unknown country counts as Germany", QStringLiteral("XY"), 0, 0.19 },
    };
    for (const Case& c : cases) {
        m_company->setCountry(c.country);
        // The region stays German while the country changes. That is why 19 % remains an offered
        // rate for the Austrian company too, while its 7.8 % row goes to 20 %.
        m_company->setTaxRegionRaw(QStringLiteral("DE"));
        m_company->setDefaultVATRate(c.defaultRate);
        QList<LineItemFormData> rows { rated(0.078, QStringLiteral("Z")), rated(0.07), rated(0.19) };
        LineItemFormData::rederiveVATRates(rows, std::nullopt, localTime(2026, 3, 1), m_company);
        EXPECT_EQ(rows[0].vatRate, c.expected) << c.what;
        EXPECT_EQ(rows[0].vatCategoryRaw, std::nullopt) << c.what;
        // Offered rates stay.
        EXPECT_EQ(rows[1].vatRate, 0.07) << c.what;
        EXPECT_EQ(rows[2].vatRate, 0.19) << c.what;
    }

    // Without a company the flat rate falls back to 19 %.
    QList<LineItemFormData> withoutCompany { rated(0.078) };
    LineItemFormData::rederiveVATRates(withoutCompany, std::nullopt, localTime(2026, 3, 1), nullptr);
    EXPECT_EQ(withoutCompany.first().vatRate, 0.19);
}

TEST_F(InvoiceEditorTest, CurrentFlatRatesKeepValidRatesAndClearCategories)
{
    // On the chosen day 0, 5.5 % and 19 % are valid and stay. 7 % and 7.81 % are not and take the
    // general rate of 9.5 %. Z is cleared even where the rate stays, E is kept, and the page break
    // row is not touched.
    QList<LineItemFormData> rows { rated(0.0, QStringLiteral("E")), rated(0.055), rated(0.07),
        rated(0.19, QStringLiteral("Z")), rated(0.0781), rated(0.19, std::nullopt, QStringLiteral("pageBreak")) };
    // Before 2023 the general rate was 9.5 %.
    LineItemFormData::adjustVATRates(rows, localTime(2022, 6, 1));
    EXPECT_EQ(ratesOf(rows), (QList<double> { 0, 0.055, 0.095, 0.19, 0.095, 0.19 }));
    EXPECT_EQ(rows[0].vatCategoryRaw, QStringLiteral("E"));
    EXPECT_EQ(rows[3].vatCategoryRaw, std::nullopt);
}

TEST_F(InvoiceEditorTest, TaxableRatesAndUnofferedFlatRates)
{
    // The result holds rates, one for each taxable row. Exempt and text rows drop out. Z does not
    // take a row out when its rate is 7 %, so two entries remain.
    EXPECT_EQ(LineItemRules::taxableLineItems({ rated(0.19, QStringLiteral("E")), rated(0.07, QStringLiteral("Z")),
                  rated(0.19, std::nullopt, QStringLiteral("text")), rated(0.07) }),
        (QList<double> { 0.07, 0.07 }));

    struct Case
    {
        double rate;
        bool mismatch;
    };
    // The company offers 19 %, 7 % and 0 %.
    const Case cases[]
        = { { 0.078, true }, { 0.0780001, true }, { 0.095, true }, { 0.1, false }, { 0.07, false }, { 0.19, false } };
    for (const Case& c : cases)
        EXPECT_EQ(LineItemRules::hasUnofferedFlatRate(m_company, { rated(0.19), rated(c.rate) }), c.mismatch) << c.rate;
    // An exempt row is passed over, although its 7.8 % would count otherwise.
    EXPECT_FALSE(LineItemRules::hasUnofferedFlatRate(m_company, { rated(0.078, QStringLiteral("E")) }));
    // Without a company nothing is offered, so any known flat rate counts.
    EXPECT_TRUE(LineItemRules::hasUnofferedFlatRate(nullptr, { rated(0.055) }));
}

TEST_F(InvoiceEditorTest, DefaultPaymentTermIsClampedToAYear)
{
    struct Case
    {
        std::optional<int> client;
        std::optional<int> company;
        int expected;
    };
    // The client's term goes before the company's, and 14 days apply when neither has one. The
    // result is then held between 0 and 365, so 400 becomes 365 and -5 becomes 0. A client term of
    // 0 is a set value and does not fall through to the company's 30.
    const Case cases[] = {
        { 10, 30, 10 },
        { 400, 30, 365 },
        { std::nullopt, -5, 0 },
        { std::nullopt, 30, 30 },
        { 0, 30, 0 },
        { std::nullopt, std::nullopt, 14 },
        { 45, std::nullopt, 45 },
    };
    for (const Case& c : cases) {
        Client* client = view().insert<Client>();
        if (c.client)
            client->setDefaultPaymentTermDaysValue(*c.client);
        // The company is shared by all cases and keeps the term of an earlier one. A case without
        // a company term therefore passes a null company below instead of relying on the field
        // being empty.
        if (c.company)
            m_company->setDefaultPaymentTermDays(*c.company);
        EXPECT_EQ(LineItemRules::defaultPaymentTermDays(client, c.company ? m_company : nullptr), c.expected)
            << c.client.value_or(-1) << " / " << c.company.value_or(-1);
    }
    EXPECT_EQ(LineItemRules::defaultPaymentTermDays(nullptr, nullptr), 14);
}

TEST(LineItemRulesTest, SwappingTwoRowsKeepsTheOthers)
{
    QList<LineItemFormData> rows { rated(0.19), rated(0.07), rated(0) };
    const QList<LineItemFormData> before = rows;
    // Swapping a row with itself must leave the list as it is.
    LineItemRules::swapLineItems(rows, 1, 1);
    EXPECT_EQ(rows, before);
    LineItemRules::swapLineItems(rows, 0, 1);
    EXPECT_EQ(rows, (QList<LineItemFormData> { before[1], before[0], before[2] }));
    // The indices may come in either order, and a second swap undoes the first.
    LineItemRules::swapLineItems(rows, 1, 0);
    EXPECT_EQ(rows, before);
}

TEST_F(InvoiceEditorTest, StoredLinesBecomeRows)
{
    auto* invoice = view().insert<Invoice>();
    invoice->setDocumentTypeRaw(QStringLiteral("creditNote"));
    auto* line = view().insert<InvoiceLineItem>();
    line->setInvoice(invoice);
    line->setPosition(4);
    line->setName(QStringLiteral("Montage"));
    // Negative on purpose: loading keeps the sign, also for a line of a credit note.
    line->setQuantity(-2);
    line->setUnitPrice(45);
    line->setIsLaborCost(true);
    line->setPurchasePriceValue(20);
    line->setVatCategoryRaw(QStringLiteral("Z"));

    // Loading keeps the line's own id and position, so the row still stands for the stored line.
    const LineItemFormData loaded = LineItemFormData::fromLineItem(*line);
    EXPECT_EQ(loaded.id, line->id());
    EXPECT_EQ(loaded.position, 4);
    EXPECT_EQ(loaded.quantity, -2);
    EXPECT_EQ(loaded.itemDescription, QString());
    EXPECT_EQ(loaded.purchasePrice, 20);
    EXPECT_EQ(loaded.vatCategoryRaw, QStringLiteral("Z"));
    EXPECT_EQ(loaded.invoicedInvoiceID, std::nullopt);

    // A copy is a row of its own with a new id. Its position comes from the index passed in, plus
    // one, and not from the line: index 0 gives 1, although the line is at 4.
    const LineItemFormData copy = LineItemFormData::copyOf(*line, 0);
    EXPECT_NE(copy.id, line->id());
    EXPECT_EQ(copy.position, 1);
    EXPECT_TRUE(copy.isLaborCost);
    EXPECT_EQ(copy.purchasePrice, 20);

    // Index 2 gives position 3. Unlike a copy, a credit row drops the purchase price; the labor
    // cost mark is carried over by both.
    const LineItemFormData credit = LineItemFormData::creditOf(*line, 2, *invoice);
    EXPECT_EQ(credit.position, 3);
    EXPECT_EQ(credit.purchasePrice, std::nullopt);
    EXPECT_TRUE(credit.isLaborCost);
}
