// Tax modes, choices and settings, with the names and legal notes per company country.
#include "TaxTestSupport.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/EuMemberStates.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeChoice.h"
#include "tax/TaxRegion.h"
#include "tax/TaxSetting.h"

#include <gtest/gtest.h>

using C = CompanyCountry;

// Pins the fixed texts and mappings behind the tax settings: the raw texts that are read back from
// storage, the order of the cases, and names and legal notes per company country. A TaxModeChoice
// is what the picker offers and does not match TaxMode one to one: one margin choice covers three
// margin modes, and the agricultural choice is the regular mode plus a flat-rate scheme, which
// TaxSetting holds together. Many expected names are German because the test environment sets that
// interface language before the tests run.
TEST(TaxModeTest, ReadsOnlyTheExactRawTexts)
{
    QStringList raw;
    for (TaxMode mode : TaxMode::allCases()) {
        raw.append(mode.rawValue());
        EXPECT_EQ(TaxMode::fromRawValue(mode.rawValue()), mode);
    }
    EXPECT_EQ(raw,
        QStringList({ "regular", "kleinunternehmer", "reverseCharge", "intraCommunitySupply", "exportSupply",
            "notTaxable", "marginSecondHand", "marginArt", "marginCollectors" }));
    EXPECT_FALSE(TaxMode::fromRawValue(u"Regular"));
    EXPECT_FALSE(TaxMode::fromRawValue(u""));
    // fromRawValue reports an unknown text as no value, whereas fromStored falls back: a text in
    // the wrong case or a missing one becomes regular.
    EXPECT_EQ(TaxMode::fromStored(QStringLiteral("Regular")), TaxMode::regular);
    EXPECT_EQ(TaxMode::fromStored(std::nullopt), TaxMode::regular);
    EXPECT_EQ(TaxMode::fromStored(QStringLiteral("marginArt")), TaxMode::marginArt);
}

TEST(TaxModeTest, AvailabilityAndMarginModesFollowTheCountry)
{
    EXPECT_FALSE(TaxMode(TaxMode::marginSecondHand).isAvailable(C::switzerland));
    EXPECT_FALSE(TaxMode(TaxMode::intraCommunitySupply).isAvailable(C::switzerland));
    EXPECT_TRUE(TaxMode(TaxMode::intraCommunitySupply).isAvailable(C::luxembourg));
    // Switzerland has no margin mode for second-hand goods, so its list starts with marginArt, the
    // mode a margin choice falls back to there.
    EXPECT_EQ(TaxMode::marginModes(C::switzerland), QList<TaxMode>({ TaxMode::marginArt, TaxMode::marginCollectors }));
    EXPECT_EQ(TaxMode::marginModes(C::france),
        QList<TaxMode>({ TaxMode::marginSecondHand, TaxMode::marginArt, TaxMode::marginCollectors }));
}

TEST(TaxModeTest, VATCategoryCodes)
{
    EXPECT_FALSE(TaxMode(TaxMode::regular).vatCategoryCode());
    // Category codes of the electronic invoice in the order of the modes, without regular, which
    // has none: E for the small business and the margin modes, AE for reverse charge, K for
    // intra-Community supply, G for export, O for not taxable.
    const QStringList expected = { "E", "AE", "K", "G", "O", "E", "E", "E" };
    // Starts at 1 to skip regular, so the index into the list is one lower: mode 2, reverseCharge,
    // is compared with entry 1, AE. A mode added to allCases needs an entry here too, or at() runs
    // past the end.
    for (int i = 1; i < TaxMode::allCases().size(); ++i)
        EXPECT_EQ(TaxMode::allCases().at(i).vatCategoryCode(), expected.at(i - 1));
}

TEST(TaxModeChoiceTest, ReadsOnlyTheExactRawTexts)
{
    QStringList raw;
    for (TaxModeChoice choice : TaxModeChoice::allCases()) {
        raw.append(choice.rawValue());
        EXPECT_EQ(TaxModeChoice::fromRawValue(choice.rawValue()), choice);
    }
    EXPECT_EQ(raw,
        QStringList({ "regular", "agriculturalFlatRate", "kleinunternehmer", "reverseCharge", "intraCommunitySupply",
            "exportSupply", "notTaxable", "marginScheme" }));
    EXPECT_FALSE(TaxModeChoice::fromRawValue(u"marginscheme"));
    EXPECT_FALSE(TaxModeChoice::fromRawValue(u"marginSecondHand"));
}

// The region codes are stored in the company profile; the names come from the string tables.
TEST(TaxRegionTest, StoredCodesAndCountryNames)
{
    QStringList raw;
    QStringList names;
    for (TaxRegion region : TaxRegion::allCases()) {
        raw.append(region.rawValue());
        names.append(region.countryName());
        EXPECT_EQ(TaxRegion::fromRawValue(region.rawValue()), region);
    }
    EXPECT_EQ(raw, QStringList({ "DE", "AT", "CH", "FR", "LU", "NL", "custom" }));
    EXPECT_EQ(names,
        QStringList({ "Deutschland", "Österreich", "Schweiz", "Frankreich", "Luxemburg", "Niederlande", "Individuell" }));
    EXPECT_FALSE(TaxRegion::fromRawValue(u"de"));
    EXPECT_FALSE(TaxRegion::fromRawValue(u"Custom"));
    EXPECT_EQ(CompanyCountry(CompanyCountry::netherlands).rawValue(), QStringLiteral("NL"));
}

TEST(TaxModeChoiceTest, ChoiceOfASetting)
{
    struct Case
    {
        TaxMode mode;
        bool scheme;
        TaxModeChoice expected;
    };
    // The scheme makes a difference only beside the regular mode: regular with a scheme is the
    // agricultural choice, while marginArt and exportSupply with the same scheme keep their own
    // choice.
    const Case cases[] = {
        { TaxMode::regular, false, TaxModeChoice::regular },
        { TaxMode::regular, true, TaxModeChoice::agriculturalFlatRate },
        { TaxMode::marginArt, true, TaxModeChoice::marginScheme },
        { TaxMode::marginCollectors, false, TaxModeChoice::marginScheme },
        { TaxMode::exportSupply, true, TaxModeChoice::exportSupply },
        { TaxMode::notTaxable, false, TaxModeChoice::notTaxable },
    };
    for (const Case& c : cases) {
        const auto scheme = c.scheme ? std::optional<FlatRateScheme>(FlatRateScheme::germanAgriculture) : std::nullopt;
        EXPECT_EQ(TaxModeChoice::of(c.mode, scheme), c.expected) << qPrintable(c.mode.rawValue());
    }
}

TEST(TaxModeChoiceTest, ModeOfAChoiceKeepsAFittingMarginMode)
{
    const TaxModeChoice margin = TaxModeChoice::marginScheme;
    // The second-hand mode is not available in Switzerland, so the choice moves to the first
    // margin mode there; in Germany the same current mode is kept.
    EXPECT_EQ(margin.taxMode(TaxMode::marginSecondHand, C::switzerland), TaxMode::marginArt);
    EXPECT_EQ(margin.taxMode(TaxMode::marginSecondHand, C::germany), TaxMode::marginSecondHand);
    EXPECT_EQ(margin.taxMode(TaxMode::marginCollectors, C::switzerland), TaxMode::marginCollectors);
    EXPECT_EQ(margin.taxMode(TaxMode::regular, C::germany), TaxMode::marginSecondHand);
    // The agricultural choice ignores the current mode, because the scheme stored beside the mode
    // carries the difference.
    for (TaxMode current : TaxMode::allCases())
        EXPECT_EQ(TaxModeChoice(TaxModeChoice::agriculturalFlatRate).taxMode(current, C::germany), TaxMode::regular);
}

TEST(TaxModeChoiceTest, PickerEntriesPerCountry)
{
    using T = TaxModeChoice;
    EXPECT_EQ(T::options(C::germany, true, true),
        QList<T>({ T::regular, T::agriculturalFlatRate, T::kleinunternehmer, T::reverseCharge, T::intraCommunitySupply,
            T::exportSupply, T::notTaxable, T::marginScheme }));
    // Intra-Community supply is missing because the mode is not available to Swiss companies, and
    // with both flags off neither the flat rate nor the margin scheme is offered.
    EXPECT_EQ(T::options(C::switzerland, false, false),
        QList<T>({ T::regular, T::kleinunternehmer, T::reverseCharge, T::exportSupply, T::notTaxable }));
    // The flat rate is German only, whatever the flag says.
    EXPECT_FALSE(T::options(C::austria, true, true).contains(T::agriculturalFlatRate));
    // A client's list leaves out the small business and margin choices, which the full German list
    // above contains.
    EXPECT_EQ(T::clientOptions(C::germany, true),
        QList<T>({ T::regular, T::agriculturalFlatRate, T::reverseCharge, T::intraCommunitySupply, T::exportSupply,
            T::notTaxable }));
    EXPECT_EQ(T::companyOptions(C::germany),
        QList<T>({ T::regular, T::agriculturalFlatRate, T::kleinunternehmer, T::reverseCharge }));
    EXPECT_EQ(T::companyOptions(C::netherlands), QList<T>({ T::regular, T::kleinunternehmer, T::reverseCharge }));
}

TEST(TaxModeChoiceTest, SettingOfAChoice)
{
    const TaxSetting flat = TaxSetting::fromChoice(TaxModeChoice::agriculturalFlatRate, C::germany);
    EXPECT_EQ(flat.taxMode, TaxMode::regular);
    EXPECT_TRUE(flat.flatRateScheme);
    // Both settings have the regular mode, so equality has to look at the scheme as well. The
    // extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_FALSE((flat == TaxSetting { TaxMode::regular, std::nullopt }));
    EXPECT_EQ(TaxSetting::fromChoice(TaxModeChoice::marginScheme, C::switzerland).taxMode, TaxMode::marginArt);
}

TEST(TaxModeChoiceTest, NamesAndNotePreviews)
{
    EXPECT_EQ(TaxModeChoice(TaxModeChoice::marginScheme).displayName(C::switzerland),
        QStringLiteral("Margenbesteuerung (Art. 24a MWSTG)"));
    EXPECT_EQ(TaxModeChoice(TaxModeChoice::kleinunternehmer).displayName(C::germany),
        QStringLiteral("Kleinunternehmer (§ 19 UStG)"));
    EXPECT_EQ(TaxModeChoice(TaxModeChoice::agriculturalFlatRate).displayName(C::germany),
        LocalizedStrings::text(QStringLiteral("flatRate.de24.name")));
    EXPECT_EQ(TaxModeChoice(TaxModeChoice::kleinunternehmer).notePreview(C::austria),
        QStringLiteral("Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG"));
    // The flat-rate preview names today's rates, so it holds the beverages rate in every period.
    EXPECT_TRUE(
        TaxModeChoice(TaxModeChoice::agriculturalFlatRate).notePreview(C::germany)->contains(QStringLiteral("19 %")));
}

TEST(TaxModeTextsTest, NamesPerCountry)
{
    EXPECT_EQ(TaxMode(TaxMode::exportSupply).displayName(C::switzerland), QStringLiteral("Ausfuhr ins Ausland"));
    for (C country : { C::germany, C::austria, C::france, C::luxembourg, C::netherlands })
        EXPECT_EQ(TaxMode(TaxMode::exportSupply).displayName(country), QStringLiteral("Ausfuhr außerhalb der EU"));
    EXPECT_EQ(TaxMode(TaxMode::marginArt).displayName(C::germany),
        QStringLiteral("Differenzbesteuerung (§ 25a UStG), Kunstgegenstände"));
    EXPECT_EQ(TaxMode(TaxMode::regular).displayName(C::france), QStringLiteral("Assujetti à la TVA"));
    // The interface language is shared by the whole test program, so it is set back to German
    // below. A failed EXPECT does not leave the test, so that line is still reached.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(TaxMode(TaxMode::reverseCharge).displayName(C::germany), QStringLiteral("Reverse charge"));
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
}

TEST(TaxModeTextsTest, LegalNotesPerCountryAndLanguage)
{
    const TaxMode intra = TaxMode::intraCommunitySupply;
    // Intra-Community supply is not available in Switzerland, but its note can still be asked for
    // and is then the one of the export.
    EXPECT_EQ(intra.invoiceNote(C::switzerland), TaxMode(TaxMode::exportSupply).invoiceNote(C::switzerland));
    EXPECT_EQ(intra.invoiceNote(C::switzerland),
        QStringLiteral("Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG)."));
    EXPECT_EQ(TaxMode(TaxMode::reverseCharge).invoiceNote(C::netherlands), QStringLiteral("btw verlegd"));
    // The invoice note is in Dutch for a Dutch company, while the exemption text of the same mode
    // comes in German when no language is given.
    EXPECT_EQ(TaxMode(TaxMode::reverseCharge).exemptionText(C::netherlands),
        QStringLiteral("Steuerschuldnerschaft des Leistungsempfängers"));
    EXPECT_EQ(TaxMode(TaxMode::marginSecondHand).invoiceNote(C::luxembourg),
        QStringLiteral("Régime particulier – Biens d'occasion."));
    EXPECT_EQ(TaxMode(TaxMode::marginCollectors).marginNote(C::netherlands),
        QStringLiteral("bijzondere regeling – voorwerpen voor verzamelingen of antiquiteiten"));
    EXPECT_FALSE(TaxMode(TaxMode::regular).invoiceNote(C::france));
    // The regular mode has no invoice note but still has an exemption text, so the loops further
    // down ask for a note only from the other modes.
    EXPECT_EQ(TaxMode(TaxMode::regular).exemptionText(C::france), QStringLiteral("TVA applicable"));
    EXPECT_FALSE(TaxMode(TaxMode::exportSupply).marginNote(C::germany));

    // Translated into the document language; French legal wording stays French everywhere.
    EXPECT_EQ(TaxMode(TaxMode::kleinunternehmer).invoiceNote(C::germany, DocumentLanguage::english),
        QStringLiteral("VAT-exempt supply under Section 19(1) UStG (small business scheme)."));
    EXPECT_EQ(TaxMode(TaxMode::kleinunternehmer).invoiceNote(C::france, DocumentLanguage::polish),
        QStringLiteral("TVA non applicable, article 293 B du code général des impôts."));
    EXPECT_EQ(TaxMode(TaxMode::kleinunternehmer).invoiceNote(C::luxembourg, DocumentLanguage::german),
        QStringLiteral("TVA non applicable – Article 57bis de la loi modifiée du 12 février 1979"));
}

TEST(TaxModeTextsTest, EveryNoteHasATextInEveryDocumentLanguage)
{
    for (TaxMode mode : TaxMode::allCases()) {
        // Runs through modes a country does not offer as well, such as the second-hand margin mode
        // for Switzerland, so a text must exist for them too.
        for (C country : C::allCases()) {
            for (DocumentLanguage language : DocumentLanguage::allCases()) {
                EXPECT_FALSE(mode.exemptionText(country, language).isEmpty());
                if (mode != TaxMode::regular) {
                    // A missing note is turned into an empty text, so a missing and an empty one
                    // both fail here.
                    EXPECT_FALSE(mode.invoiceNote(country, language).value_or(QString()).isEmpty());
                }
            }
        }
    }
    // A German key that Dutch lacks falls back to English; a missing key comes back as itself.
    EXPECT_EQ(DocumentLanguage::localizedString(QStringLiteral("Umsatz unter CHF 100’000"), DocumentLanguage::dutch),
        QStringLiteral("Omzet onder CHF 100’000"));
    EXPECT_EQ(DocumentLanguage::localizedString(QStringLiteral("nicht vorhanden"), DocumentLanguage::french),
        QStringLiteral("nicht vorhanden"));
}

TEST(EuMemberStatesTest, TwentySevenMembersWithGreeceAsGR)
{
    EXPECT_EQ(euMemberStateCodes().size(), 27);
    EXPECT_TRUE(euMemberStateCodes().contains(QStringLiteral("GR")));
    // EL and XI are prefixes of VAT identifiers, not country codes, and lower case is not matched.
    // A prefix has to go through countryFromVATID first, which turns EL into GR.
    for (const char* code : { "EL", "XI", "GB", "CH", "NO", "LI", "de" })
        EXPECT_FALSE(euMemberStateCodes().contains(QString::fromLatin1(code))) << code;
}

TEST(CompanyCountryTest, CodesAndCaptions)
{
    EXPECT_EQ(C::fromRawValue(u"de"), std::nullopt);
    EXPECT_EQ(C::fromRawValue(u"DE"), C::germany);
    EXPECT_EQ(C::fromStored(QStringLiteral("")), C::germany);
    QStringList codes;
    for (C country : C::allCases())
        codes.append(country.rawValue());
    // The order matters beyond this test: the count of exemption reasons per country pairs
    // allCases with its expected values by position.
    EXPECT_EQ(codes, QStringList({ "DE", "AT", "CH", "FR", "LU", "NL" }));
    EXPECT_EQ(C(C::austria).vatIDLabel(), QStringLiteral("UID-Nummer"));
    // The label follows the company's country, not the interface language, so it is French under
    // the German interface.
    EXPECT_EQ(C(C::france).taxNumberLabel(), QStringLiteral("Numéro fiscal (SPI)"));
    EXPECT_EQ(C(C::germany).taxNumberLabel(), QStringLiteral("Steuernummer"));
    EXPECT_EQ(C(C::netherlands).displayName(), QStringLiteral("Niederlande"));
    EXPECT_EQ(C(C::switzerland).flag(), QStringLiteral("🇨🇭"));
}
