// Taxation in the editor: tax-mode changes, the flat-rate switch and the questions of the tax card.
#include "InvoiceEditorTestSupport.h"

#include "model/Entities.h"

#include <gtest/gtest.h>

using Field = InvoiceEditorViewModel::Field;
using InvoiceEditorTestSupport::ChangeRecorder;
using InvoiceEditorTestSupport::localTime;
using InvoiceEditorTestSupport::rated;

namespace {

// Puts rows with chosen rates and categories into the editor, changes tax mode, flat-rate scheme
// or delivery date, and reads the rates back. Rows are re-rated at the moment of a real change of
// mode or scheme; assigning the current value again leaves even unsuitable rates alone. The
// questions of the tax card are answered from the present rows, mode, document type and company.
// Order matters for the delivery date, since it decides which flat rates are valid.
QList<double> ratesOf(const InvoiceEditorViewModel& editor)
{
    return InvoiceEditorTestSupport::ratesOf(editor.lineItems());
}

} // namespace

TEST(InvoiceEditorTaxationTest, AModeOtherThanRegularPutsEveryRowAtZero)
{
    InvoiceEditorViewModel editor;
    editor.setLineItems(
        { rated(0.19), rated(0.07, QStringLiteral("E")), rated(0.19, std::nullopt, QStringLiteral("text")) });
    editor.setVatExemption(VATExemption::custom(QStringLiteral("Befreit")));
    ChangeRecorder recorder(editor);

    editor.setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_EQ(ratesOf(editor), (QList<double> { 0, 0, 0 }));
    // Only the rate is cleared; the category and the exemption text survive the change of mode.
    EXPECT_EQ(editor.lineItems().at(1).vatCategoryRaw, QStringLiteral("E"));
    EXPECT_EQ(editor.vatExemption(), VATExemption::custom(QStringLiteral("Befreit")));
    EXPECT_EQ(recorder.count(Field::taxMode), 1);
    // Three announcements for three rows, where picking several catalog items gives just one.
    EXPECT_EQ(recorder.count(Field::lineItems), 3);

    editor.setTaxMode(TaxMode::regular);
    // The earlier rates are not kept anywhere to return to, so going back to regular leaves the
    // rows at zero.
    EXPECT_EQ(ratesOf(editor), (QList<double> { 0, 0, 0 }));

    editor.setTaxMode(TaxMode::reverseCharge);
    // A rate entered by hand is accepted under reverse charge. The next change of mode clears it,
    // even though neither of the two modes is regular.
    editor.updateLineItem([&] {
        LineItemFormData row = editor.lineItems().first();
        row.vatRate = 0.19;
        return row;
    }());
    editor.setTaxMode(TaxMode::intraCommunitySupply);
    EXPECT_EQ(ratesOf(editor), (QList<double> { 0, 0, 0 }));

    editor.updateLineItem([&] {
        LineItemFormData row = editor.lineItems().first();
        row.vatRate = 0.19;
        return row;
    }());
    recorder.clear();
    // The mode is already set, so nothing runs and the 19 % entered just before stays.
    editor.setTaxMode(TaxMode::intraCommunitySupply);
    EXPECT_TRUE(recorder.fields().isEmpty());
    EXPECT_EQ(editor.lineItems().first().vatRate, 0.19);
    EXPECT_TRUE(recorder.announcementsPaired());
}

TEST_F(InvoiceEditorTest, FlatRateSwitchReRatesOnlyOnARealChangeInRegularMode)
{
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    auto editor = makeEditor();
    editor->setDeliveryDate(localTime(2026, 3, 29, 2, 30));
    ASSERT_TRUE(editor->flatRateScheme());
    editor->setLineItems({ rated(0.19), rated(0.107), rated(0.07, QStringLiteral("E")) });

    ChangeRecorder recorder(*editor);
    // The editor took this scheme over from the company, so the call changes nothing, and rows
    // outside the flat rates are not corrected.
    editor->setFlatRateScheme(FlatRateScheme::germanAgriculture);
    EXPECT_TRUE(recorder.fields().isEmpty());
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0.19, 0.107, 0.07 }));

    editor->setFlatRateScheme(std::nullopt);
    // The scheme is announced before the rows, and the rows once in all. Only the 10.7 % row
    // moves, to 19 %; the other two already have regular rates.
    EXPECT_EQ(recorder.fields(), (QList<Field> { Field::flatRateScheme, Field::lineItems }));
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0.19, 0.19, 0.07 }));

    editor->setLineItems({ rated(0.19), rated(0.107, QStringLiteral("Z")) });
    editor->setFlatRateScheme(FlatRateScheme::germanAgriculture);
    // On 29 March 2026 both rows go to 7.8 %, and the category Z, which no longer fits a taxed
    // row, is removed.
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0.078, 0.078 }));
    EXPECT_EQ(editor->lineItems().at(1).vatCategoryRaw, std::nullopt);

    // Under another mode the scheme is stored and the rows stay.
    editor->setTaxMode(TaxMode::reverseCharge);
    // Setting rows does not apply the mode: 19 % stays under reverse charge, since rows are
    // cleared only when the mode changes.
    editor->setLineItems({ rated(0.19) });
    editor->setFlatRateScheme(std::nullopt);
    EXPECT_EQ(editor->flatRateScheme(), std::nullopt);
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0.19 }));
}

TEST_F(InvoiceEditorTest, CurrentFlatRatesUseTheReferenceDate)
{
    auto editor = makeEditor();
    editor->setLineItems(
        { rated(0, QStringLiteral("E")), rated(0.055), rated(0.07), rated(0.19, QStringLiteral("Z")) });
    editor->setDeliveryDate(localTime(2024, 12, 5, 23, 30));
    editor->applyCurrentFlatRates();
    // 5.5 % and 19 % already belong to the scheme and stay, while 7 % becomes the 9 % valid on
    // that day. The exempt row keeps its zero and its category, but the Z on the 19 % row is
    // dropped.
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0, 0.055, 0.09, 0.19 }));
    EXPECT_EQ(editor->lineItems().at(3).vatCategoryRaw, std::nullopt);
    EXPECT_EQ(editor->lineItems().at(0).vatCategoryRaw, QStringLiteral("E"));

    // One hour after the previous delivery date but on the next local day, and 7 % now becomes 8.4
    // % instead of 9 %. The calendar day decides, so a shift by a time zone would pick the wrong
    // rate.
    editor->setDeliveryDate(localTime(2024, 12, 6, 0, 30));
    editor->setLineItems({ rated(0.07) });
    editor->applyCurrentFlatRates();
    EXPECT_EQ(ratesOf(*editor), (QList<double> { 0.084 }));
}

TEST_F(InvoiceEditorTest, FlatRateAppliesToRegularDocumentsOfGermanCompaniesOnly)
{
    struct Case
    {
        const char* what;
        QString country;
        TaxMode mode;
        bool scheme;
        bool applies;
    };
    const Case cases[] = {
        { "German company", QStringLiteral("DE"), TaxMode::regular, true, true },
        { "unknown country counts as Germany", QStringLiteral("XX"), TaxMode::regular, true, true },
        { "without scheme", QStringLiteral("DE"), TaxMode::regular, false, false },
        { "small business", QStringLiteral("DE"), TaxMode::kleinunternehmer, true, false },
        { "Austrian company", QStringLiteral("AT"), TaxMode::regular, true, false },
    };
    for (const Case& c : cases) {
        m_company->setCountry(c.country);
        // A new editor for each case, so that neither mode nor scheme carries over from the one
        // before.
        InvoiceEditorViewModel editor;
        editor.setProfile(m_company);
        editor.setTaxMode(c.mode);
        editor.storeFlatRateScheme(c.scheme ? std::optional(FlatRateScheme::germanAgriculture) : std::nullopt);
        EXPECT_EQ(editor.appliesFlatRate(), c.applies) << c.what;
    }
    // Without a profile there is no country to rule the flat rate out, so the regular mode and a
    // stored scheme are enough.
    InvoiceEditorViewModel withoutCompany;
    withoutCompany.storeFlatRateScheme(FlatRateScheme::germanAgriculture);
    EXPECT_TRUE(withoutCompany.appliesFlatRate());
}

TEST_F(InvoiceEditorTest, FlatRateMismatchAndRatesOutsideTheScheme)
{
    auto editor = makeEditor();
    editor->setLineItems({ rated(0.19), rated(0.078) });
    EXPECT_FALSE(editor->companyUsesFlatRate());
    EXPECT_FALSE(editor->hasFlatRateMismatch());

    // The company changes after the editor was set up, so it now uses the flat rate while the
    // document still has no scheme. The 7.8 % row makes that a mismatch.
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    EXPECT_TRUE(editor->companyUsesFlatRate());
    EXPECT_TRUE(editor->hasFlatRateMismatch());
    editor->setLineItems({ rated(0.19), rated(0.1) });
    // With 10 % in place of 7.8 % no row carries a reduced flat rate, and 19 % alone is no sign of
    // one, as it occurs in regular documents too.
    EXPECT_FALSE(editor->hasFlatRateMismatch());
    editor->setLineItems({ rated(0.078) });
    editor->setTaxMode(TaxMode::reverseCharge);
    EXPECT_FALSE(editor->hasFlatRateMismatch());

    editor->setTaxMode(TaxMode::regular);
    editor->storeFlatRateScheme(FlatRateScheme::germanAgriculture);
    EXPECT_FALSE(editor->hasFlatRateMismatch());
    editor->setDeliveryDate(localTime(2026, 6, 1));
    editor->setLineItems({ rated(0.19), rated(0.07), rated(0.078), rated(0.0700001), rated(0.05, QStringLiteral("E")),
        rated(0.07, std::nullopt, QStringLiteral("text")), rated(0.0) });
    // 19 % and 7.8 % belong to the scheme in June 2026, and exempt and text rows are skipped.
    // 0.0700001 counts as 7 %, so that rate is listed once, and the result is in ascending order.
    EXPECT_EQ(editor->nonFlatRatesInUse(), (QList<double> { 0, 0.07 }));

    // Cancellations and credit notes report no such rates although the rows are the same; a
    // correction does.
    for (DocumentType type : { DocumentType::cancellation, DocumentType::creditNote }) {
        editor->setDocumentType(type);
        EXPECT_TRUE(editor->nonFlatRatesInUse().isEmpty());
    }
    editor->setDocumentType(DocumentType::correction);
    EXPECT_FALSE(editor->nonFlatRatesInUse().isEmpty());
    editor->storeFlatRateScheme(std::nullopt);
    EXPECT_TRUE(editor->nonFlatRatesInUse().isEmpty());
}

TEST_F(InvoiceEditorTest, OfferedVATChoices)
{
    InvoiceEditorViewModel editor;
    EXPECT_EQ(editor.vatChoices(),
        (QList<VATChoice> { { 0.19, false }, { 0.07, false }, { 0, false }, VATChoice::exempt() }));

    m_company->setTaxRegionRaw(QStringLiteral("custom"));
    m_company->setCustomVATRates({ { 0.2, QStringLiteral("20 %") }, { 0.1, QStringLiteral("10 %") } });
    editor.setProfile(m_company);
    // The company's own rates replace 19 % and 7 %, while zero and exempt are offered in addition.
    EXPECT_EQ(
        editor.vatChoices(), (QList<VATChoice> { { 0.2, false }, { 0.1, false }, { 0, false }, VATChoice::exempt() }));

    editor.storeFlatRateScheme(FlatRateScheme::germanAgriculture);
    editor.setDeliveryDate(localTime(2023, 6, 1));
    const QList<VATChoice> flat = editor.vatChoices();
    // Four choices leave no room for the company's 20 % and 10 % or for a plain zero rate. The
    // order of the three flat rates is left open; only the exempt choice has to come last.
    EXPECT_EQ(flat.size(), 4);
    EXPECT_TRUE(flat.contains(VATChoice { 0.09, false }));
    EXPECT_TRUE(flat.contains(VATChoice { 0.055, false }));
    EXPECT_TRUE(flat.contains(VATChoice { 0.19, false }));
    EXPECT_EQ(flat.last(), VATChoice::exempt());
}

TEST(InvoiceEditorTaxationTest, ExemptionReasonZeroRatesAndGrossPricing)
{
    InvoiceEditorViewModel editor;
    // Neither row raises a question: the zero rate has a category, and the exempt row is a text
    // row, which is not taxed.
    editor.setLineItems({ rated(0, QStringLiteral("Z")), rated(0.19, QStringLiteral("E"), QStringLiteral("text")) });
    EXPECT_FALSE(editor.needsExemptionReason());
    EXPECT_FALSE(editor.hasZeroRateLineWithoutCategory());

    editor.setLineItems({ rated(0), rated(0.19, QStringLiteral("E")) });
    EXPECT_TRUE(editor.needsExemptionReason());
    EXPECT_TRUE(editor.hasZeroRateLineWithoutCategory());
    // The zero-rate row without a category and the exempt row are both still there, so the answers
    // change because of the mode alone.
    editor.setTaxMode(TaxMode::exportSupply);
    EXPECT_FALSE(editor.needsExemptionReason());
    EXPECT_FALSE(editor.hasZeroRateLineWithoutCategory());

    editor.setPricesIncludeVat(true);
    // The setting is kept but has no effect outside the regular mode. It applies again after the
    // return to regular, without being set a second time.
    EXPECT_FALSE(editor.usesGrossPricing());
    editor.setTaxMode(TaxMode::regular);
    EXPECT_TRUE(editor.usesGrossPricing());
}
