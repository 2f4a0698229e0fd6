// The company profile form's input on a real store: loading, unsaved input, the save rules, the
// tax and country rules, and that one company's input never reaches another company.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/CompanyProfileForm.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"
#include "store/UserDefaults.h"

using namespace CompanyTestSupport;
using Values = CompanyProfileForm::Values;

namespace {

using LocalizedStrings::text;

} // namespace

// The forms are built in the tests themselves, because several tests need a fresh one for each
// case or one that was never loaded.
class CompanyProfileFormTest : public StoreTest
{
protected:
    // A form loaded with the main company's profile.
    void loadMain(CompanyProfileForm& form)
    {
        // Passes the scope along with the profile, since the form needs its company even when the
        // lookup finds no profile.
        form.loadIfNeeded(CompanyScope::main(), CompanyDirectory::profile(CompanyScope::main(), view()));
    }
};

TEST_F(CompanyProfileFormTest, WithoutProfileShowsInitialValuesAndSavingCreatesTheMainProfile)
{
    CompanyProfileForm form;
    // No profile for the main company is a normal start, not an error.
    form.loadIfNeeded(CompanyScope::main(), nullptr);
    EXPECT_EQ(form.values(), Values());
    EXPECT_EQ(form.values().legalFormID, QStringLiteral("einzelunternehmen"));
    EXPECT_EQ(form.values().country, QStringLiteral("DE"));
    EXPECT_TRUE(form.values().paymentQRCodeEnabled);
    EXPECT_FALSE(form.hasUnsavedChanges());

    form.edit([](Values& v) { v.companyName = QStringLiteral("Bäckerei Korn"); });
    // Null for the profile makes the form create it, which works for the main company only. The
    // last null means that there is no active company to refresh.
    ASSERT_TRUE(form.save(nullptr, view(), nullptr).ok());
    const QList<CompanyProfile*> profiles = CompanyProfile::fetchAll(view());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first()->companyName(), QStringLiteral("Bäckerei Korn"));
    EXPECT_FALSE(form.hasUnsavedChanges());
    // It starts with the design new companies get, stored (it differs from the plain default).
    EXPECT_EQ(profiles.first()->designSettings().infoBlockAlignment, DesignSettings::InfoBlockAlignment::right);
    // Design data must be present: reading the settings would also give a result without stored
    // data, namely the plain default.
    EXPECT_TRUE(profiles.first()->designSettingsData().has_value());
    EXPECT_EQ(profiles.first()->designSettings().toJSON(), DesignSettings::standard().toJSON());
}

TEST_F(CompanyProfileFormTest, SavingAnExistingProfileLeavesItsDesign)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    DesignSettings design;
    // Differs from the right alignment that a new profile receives, so a design overwritten on
    // saving would be noticed.
    design.infoBlockAlignment = DesignSettings::InfoBlockAlignment::din;
    profile->setDesignSettings(design);
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) { v.companyName = QStringLiteral("Korn & Söhne"); });
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    EXPECT_EQ(profile->designSettings().infoBlockAlignment, DesignSettings::InfoBlockAlignment::din);
}

TEST_F(CompanyProfileFormTest, AdditionalCompanyWithoutProfileFailsAndCreatesNothing)
{
    CompanyProfileForm form;
    // The scope names a company that does not exist in the store, so there is nothing to save
    // into.
    form.loadIfNeeded(CompanyScope::additional(QUuid::createUuid()), nullptr);
    form.edit([](Values& v) { v.companyName = QStringLiteral("Neu"); });
    const Status saved = form.save(nullptr, view(), nullptr);
    ASSERT_FALSE(saved.ok());
    // The message joins the reason and the note that the input was kept, separated by one blank.
    EXPECT_EQ(CompanyProfileForm::saveFailureMessage(saved.error()),
        text("company.profileMissing") + QLatin1Char(' ') + text("saveFailure.inputKept"));
    EXPECT_TRUE(CompanyDirectory::allCompanies(view()).isEmpty());
    // The failure must not leave a half-made profile in the context, which the next save would
    // write.
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_TRUE(form.hasUnsavedChanges());
    EXPECT_EQ(form.values().companyName, QStringLiteral("Neu"));
}

TEST_F(CompanyProfileFormTest, ChangesAreTrackedOverTheValuesOnly)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    // The stored text has blanks around it and the second bank name consists of nothing else. The
    // two tell apart a padded value from an empty one.
    profile->setSupervisoryBoardChair(QStringLiteral("  Eva Stein "));
    profile->setSecondBankName(QStringLiteral(" \n"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    int signalled = 0;
    // Connected before loading, so a signal sent by the load itself would be counted too.
    QObject::connect(&form, &CompanyProfileForm::hasUnsavedChangesChanged, [&] { ++signalled; });
    loadMain(form);
    // The blocks open by content: the padded name counts, blanks alone do not.
    EXPECT_TRUE(form.showsSupervisoryBoard());
    EXPECT_FALSE(form.showsSecondAccount());
    EXPECT_FALSE(form.showsFurtherManagers());

    // Shown blocks and the typed own rate are no input of the profile.
    form.setShowsFurtherManagers(true);
    form.setNewCustomRate(QStringLiteral("12"));
    EXPECT_FALSE(form.hasUnsavedChanges());

    form.edit([](Values& v) { v.city = QStringLiteral("Kassel"); });
    EXPECT_TRUE(form.hasUnsavedChanges());
    // Back to the loaded value. The form compares its values with those it loaded, so undoing an
    // edit by hand makes it clean again.
    form.edit([](Values& v) { v.city.clear(); });
    EXPECT_FALSE(form.hasUnsavedChanges());
    // One signal when the city was entered and one when it was cleared. Loading, showing a block
    // and typing a rate sent none.
    EXPECT_EQ(signalled, 2);

    // Showing the form again keeps the input.
    form.edit([](Values& v) { v.logoData = QByteArray("x"); });
    loadMain(form);
    // Loading the same company again is skipped, so the logo entered just before is still there
    // and still unsaved.
    EXPECT_TRUE(form.hasUnsavedChanges());
}

TEST_F(CompanyProfileFormTest, SavesEachFieldByItsRule)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    // The input mixes three kinds of padding: around a value, blanks or line breaks alone, and
    // none because the field was emptied. The rule differs by field, as the checks below show.
    form.edit([](Values& v) {
        v.phone = QStringLiteral(" 0561 123 ");
        v.ownerAcademicTitle = QStringLiteral(" Dr.\t");
        v.secondIBAN = QStringLiteral("  DE02 1203 0000 0000 2020 51\n");
        v.secondBankName = QStringLiteral("   ");
        v.glaeubigerID = QStringLiteral(" DE98ZZZ09999999999 ");
        v.furtherManagers = QStringLiteral("\n");
        v.registeredSeat = QStringLiteral(" Kassel ");
        v.generalPartnerName = QStringLiteral(" Korn Verwaltungs GmbH ");
        v.vatID = QStringLiteral("  ");
        v.website.clear();
        v.iban = QStringLiteral("DE89 3704 0044 0532 0130 00 ");
    });
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    // The phone number is stored as typed, and so are the VAT ID and the first IBAN further down.
    EXPECT_EQ(profile->phone(), QStringLiteral(" 0561 123 "));
    // A trimmed field: the blank in front and the tab behind are removed.
    EXPECT_EQ(profile->ownerAcademicTitle(), QStringLiteral("Dr."));
    // Trimming touches the ends only; the blanks that group the digits stay.
    EXPECT_EQ(profile->secondIBAN(), QStringLiteral("DE02 1203 0000 0000 2020 51"));
    // Nothing is left after trimming, so the field is stored as null and not as an empty string.
    EXPECT_EQ(profile->secondBankName(), std::nullopt);
    EXPECT_EQ(profile->glaeubigerID(), QStringLiteral("DE98ZZZ09999999999"));
    EXPECT_EQ(profile->furtherManagers(), std::nullopt);
    EXPECT_EQ(profile->registeredSeat(), QStringLiteral("Kassel"));
    EXPECT_EQ(profile->generalPartnerName(), QStringLiteral("Korn Verwaltungs GmbH"));
    // Not trimmed, therefore two blanks are a value and are stored. This matches the form's check
    // for a missing tax identifier, which accepts blanks as entered.
    EXPECT_EQ(profile->vatID(), QStringLiteral("  "));
    // An emptied optional field becomes null as well.
    EXPECT_EQ(profile->website(), std::nullopt);
    EXPECT_EQ(profile->iban(), QStringLiteral("DE89 3704 0044 0532 0130 00 "));
    // The form keeps its values as shown and is clean again.
    EXPECT_EQ(form.values().phone, QStringLiteral(" 0561 123 "));
    // Clean although some stored values differ from those shown: the comparison runs against the
    // form's values at the time of saving, not against the trimmed ones.
    EXPECT_FALSE(form.hasUnsavedChanges());
}

// Each case enters all three options, so the country and the tax mode alone decide what reaches
// the profile.
TEST_F(CompanyProfileFormTest, TaxOptionsAreStoredOnlyWhereTheyApply)
{
    struct Case
    {
        const char* country;
        TaxMode mode;
        bool flatRateStored;
        bool vatOnDebitsStored;
        bool cashAccountingStored;
    };
    // The unknown country "XX" behaves like Germany. The small business mode stores none of the
    // options, even in a country that has one.
    const Case cases[] = {
        { "DE", TaxMode::regular, true, false, false },
        { "XX", TaxMode::regular, true, false, false },
        { "AT", TaxMode::regular, false, false, false },
        { "DE", TaxMode::kleinunternehmer, false, false, false },
        { "FR", TaxMode::regular, false, true, false },
        { "FR", TaxMode::kleinunternehmer, false, false, false },
        { "LU", TaxMode::regular, false, false, true },
        { "LU", TaxMode::reverseCharge, false, false, false },
    };
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    ASSERT_SAVED(view());
    // The cases share one profile and run in order, so options stored earlier also have to be
    // taken back: "LU" with regular taxation stores cash accounting, and the reverse charge case
    // after it must clear it.
    for (const Case& c : cases) {
        CompanyProfileForm form;
        loadMain(form);
        form.edit([&](Values& v) {
            v.country = QString::fromLatin1(c.country);
            v.taxMode = c.mode;
            v.flatRate = FlatRateScheme::germanAgriculture;
            v.vatOnDebits = true;
            v.cashAccounting = true;
        });
        ASSERT_TRUE(form.save(profile, view(), nullptr).ok()) << c.country;
        EXPECT_EQ(profile->flatRateSchemeRaw().has_value(), c.flatRateStored) << c.country;
        EXPECT_EQ(profile->vatOnDebits(), c.vatOnDebitsStored) << c.country;
        EXPECT_EQ(profile->cashAccounting(), c.cashAccountingStored) << c.country;
        // The form's own values stay as the user left them.
        EXPECT_TRUE(form.values().vatOnDebits);
    }
}

TEST_F(CompanyProfileFormTest, OperationNatureAndOwnRatesAreWrittenOnlyWhereTheyBelong)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    // A value stored earlier, different from the one entered below, so that it shows whether the
    // save wrote the field.
    profile->setDefaultOperationNatureRaw(QStringLiteral("mixed"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) {
        v.defaultOperationNature = OperationNature::goods;
        // Rates are entered, but the tax region is not the custom one, so they must not be stored.
        v.customVATRates = { { 0.1, QStringLiteral("10 %") }, CompanyProfileForm::zeroRate() };
    });
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    // For this country the save leaves the stored value as it is instead of clearing it.
    EXPECT_EQ(profile->defaultOperationNatureRaw(), QStringLiteral("mixed"));
    EXPECT_EQ(profile->customVATRatesData(), std::nullopt);

    // Only country and region change. The goods setting and the rates are still in the form from
    // the first edit and are written now.
    form.edit([](Values& v) {
        v.country = QStringLiteral("FR");
        v.taxRegion = TaxRegion::custom;
    });
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    EXPECT_EQ(profile->defaultOperationNatureRaw(), QStringLiteral("goods"));
    ASSERT_TRUE(profile->customVATRatesData().has_value());
    // The zero rate is stored along with the 10 % rate.
    EXPECT_EQ(VATRate::decodeList(*profile->customVATRatesData())->size(), 2);
}

TEST_F(CompanyProfileFormTest, DefaultRateIsCheckedOnlyWhenCountryOrRegionChanged)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    // 5 % is not among the rates the form offers for Germany, so any check of the rate would
    // replace it.
    profile->setDefaultVATRate(0.05);
    profile->setDefaultVATCategoryRaw(QStringLiteral("S"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) { v.city = QStringLiteral("Kassel"); });
    // Country and region are as loaded, so the unusual rate and its category survive a save that
    // only changes the city.
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    EXPECT_DOUBLE_EQ(profile->defaultVATRate(), 0.05);
    EXPECT_EQ(profile->defaultVATCategoryRaw(), QStringLiteral("S"));

    form.applyCountry(CompanyCountry::austria);
    ASSERT_TRUE(form.save(profile, view(), nullptr).ok());
    // Now the rate is checked: 5 % does not fit Austria and becomes 20 %, and the category stored
    // with the old rate is removed.
    EXPECT_DOUBLE_EQ(profile->defaultVATRate(), 0.2);
    EXPECT_EQ(profile->defaultVATCategoryRaw(), std::nullopt);
}

TEST_F(CompanyProfileFormTest, FailedSaveRollsBackTheStoreAndKeepsTheInput)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) { v.companyName = QStringLiteral("Korn & Söhne"); });
    // The table is broken after loading, so the form holds its input and only the save meets the
    // fault.
    breakTable(storePath(), QStringLiteral("CompanyProfile"));
    const Status saved = form.save(profile, view(), nullptr);
    ASSERT_FALSE(saved.ok());
    // The store is readable again; the profile holds what it held before.
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    // Undoes breakTable(), which had renamed the table, so that the stored state can be read at
    // the end.
    ASSERT_TRUE(connection.value()->exec(QStringLiteral("ALTER TABLE \"CompanyProfile_unreadable\" RENAME TO \"CompanyProfile\"")).ok());
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_TRUE(form.hasUnsavedChanges());
    EXPECT_EQ(form.values().companyName, QStringLiteral("Korn & Söhne"));
    // Releases this extra connection before the store is closed and opened again.
    connection.value().reset();
    closeController();
    // The new controller has no objects in memory, so the name checked next comes from the store
    // and not from the old context.
    openController();
    // Neither the failed save nor closing the store wrote the new name.
    EXPECT_EQ(CompanyProfile::fetchAll(view()).first()->companyName(), QStringLiteral("Korn"));
}

TEST_F(CompanyProfileFormTest, AnotherCompanyEmptiesTheFormAndNeverReceivesTheOtherInput)
{
    CompanyProfile* main = insertMainProfile(view(), QStringLiteral("Korn"));
    main->setIban(QStringLiteral("DE89370400440532013000"));
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Mehl GmbH"));
    ASSERT_SAVED(view());
    const CompanyScope secondScope = CompanyScope::additional(second->id());

    // One form is used for both companies, as when the user switches company while it is open.
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) { v.street = QStringLiteral("Ungespeichert 1"); });
    // Another scope makes the load necessary again, and the unsaved street of the main company is
    // dropped.
    form.loadIfNeeded(secondScope, second);
    EXPECT_EQ(form.scope(), secondScope);
    EXPECT_EQ(form.values().companyName, QStringLiteral("Mehl GmbH"));
    EXPECT_TRUE(form.values().street.isEmpty());
    // A field that is empty in the second company must be emptied too, or the main company's IBAN
    // would be saved into the wrong profile.
    EXPECT_TRUE(form.values().iban.isEmpty());
    EXPECT_FALSE(form.hasUnsavedChanges());

    // The profile handed in must be the form's own company's.
    form.edit([](Values& v) { v.city = QStringLiteral("Fulda"); });
    // The form now belongs to the second company. A profile of another company is refused before
    // anything is written to it.
    EXPECT_FALSE(form.save(main, view(), nullptr).ok());
    EXPECT_TRUE(main->city().isEmpty());
    // The refusal kept the input, so the same edit can still be saved into the right profile.
    ASSERT_TRUE(form.save(second, view(), nullptr).ok());
    EXPECT_EQ(second->city(), QStringLiteral("Fulda"));
    // The street typed for the main company reached neither profile: it was discarded with the
    // switch.
    EXPECT_EQ(main->street(), QString());
    EXPECT_EQ(main->iban(), QStringLiteral("DE89370400440532013000"));
}

TEST_F(CompanyProfileFormTest, SavingRefreshesTheActiveCompany)
{
    insertMainProfile(view(), QStringLiteral("Korn"));
    insertCompany(view(), QStringLiteral("Mehl GmbH"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    // Reads the entries before the edit, so the name is outdated unless the save refreshes it.
    active.refresh(view());
    CompanyProfileForm form;
    loadMain(form);
    form.edit([](Values& v) { v.companyName = QStringLiteral("Korn KG"); });
    // Handing over the active company is what refreshes it; the test does not call refresh()
    // again.
    ASSERT_TRUE(form.save(CompanyDirectory::profile(CompanyScope::main(), view()), view(), &active).ok());
    EXPECT_EQ(active.activeEntry()->name, QStringLiteral("Korn KG"));
}

TEST_F(CompanyProfileFormTest, TaxIdentifierIsMissingByCountry)
{
    struct Case
    {
        const char* country;
        const char* taxNumber;
        const char* vatID;
        bool missing;
    };
    // In Germany, Austria and for an unknown code a tax number is enough. The Netherlands need the
    // VAT ID, Switzerland asks for neither, and its code is recognised in lower case too.
    const Case cases[] = {
        { "DE", "", "", true },
        { "DE", "12/345/67890", "", false },
        { "DE", "", "DE123456789", false },
        // A VAT ID of blanks counts as entered.
        { "DE", "", "   ", false },
        { "NL", "12345", "", true },
        { "NL", "", "NL123456789B01", false },
        { "CH", "", "", false },
        { "ch", "", "", false },
        { "XX", "", "", true },
        { "AT", "12-3456789", "", false },
    };
    for (const Case& c : cases) {
        CompanyProfileForm form;
        // The form is edited without having been loaded; it then starts from the initial values.
        form.edit([&](Values& v) {
            v.country = QString::fromLatin1(c.country);
            v.taxNumber = QString::fromLatin1(c.taxNumber);
            v.vatID = QString::fromLatin1(c.vatID);
        });
        EXPECT_EQ(form.isTaxIdentifierMissing(), c.missing) << c.country << "/" << c.taxNumber << "/" << c.vatID;
    }
    CompanyProfileForm dutch;
    dutch.edit([](Values& v) { v.country = QStringLiteral("NL"); });
    // The Netherlands have a text of their own, since a tax number would not settle the matter
    // there.
    EXPECT_EQ(dutch.taxIdentifierWarning(), text("nl.vatIDRequired"));
    CompanyProfileForm german;
    EXPECT_TRUE(german.taxIdentifierWarning().contains(QStringLiteral("USt-IdNr.")));
    EXPECT_TRUE(german.taxWarningMessage().endsWith(QStringLiteral("(Steuernummer oder USt-IdNr.).")));
}

TEST_F(CompanyProfileFormTest, OwnRatesAcceptOnlyNewRatesAboveZeroUpToHundred)
{
    CompanyProfileForm form;
    // The list is emptied so that the counts below start from a known state.
    form.edit([](Values& v) {
        v.taxRegion = TaxRegion::custom;
        v.customVATRates.clear();
    });
    // The comma is accepted as decimal separator: "10,5" becomes the rate 0.105.
    form.setNewCustomRate(QStringLiteral("10,5"));
    ASSERT_TRUE(form.addCustomRate());
    // One rate was entered but two are listed, because the zero rate is added along with it.
    ASSERT_EQ(form.values().customVATRates.size(), 2);
    EXPECT_DOUBLE_EQ(form.values().customVATRates[0].rate, 0.105);
    EXPECT_EQ(form.values().customVATRates[0].label, QStringLiteral("10,5 %"));
    EXPECT_EQ(form.values().customVATRates[1], CompanyProfileForm::zeroRate());
    // The input field is emptied only after a rate was accepted.
    EXPECT_TRUE(form.newCustomRate().isEmpty());

    // Covers values outside the range, text that is not a number, blanks and the rate already in
    // the list. "10.5001" is refused too, whereas 7.26 below is accepted.
    for (const char* refused : { "0", "-5", "101", "Zehn", "   ", "10,5", "10.5001", "1e", "" }) {
        form.setNewCustomRate(QString::fromUtf8(refused));
        EXPECT_FALSE(form.addCustomRate()) << refused;
        // The refused text stays in the field for the user to correct.
        EXPECT_EQ(form.newCustomRate(), QString::fromUtf8(refused));
        EXPECT_EQ(form.values().customVATRates.size(), 2);
    }
    // The upper limit itself is allowed; the lower one is not, as "0" was refused above.
    form.setNewCustomRate(QStringLiteral("100"));
    EXPECT_TRUE(form.addCustomRate());
    // The point works as separator too, and blanks around the number are ignored.
    form.setNewCustomRate(QStringLiteral(" 7.26\t"));
    EXPECT_TRUE(form.addCustomRate());
    QStringList labels;
    for (const VATRate& rate : form.values().customVATRates)
        labels.append(rate.label);
    // Sorted from the highest rate down with the zero rate last, whatever the order of entry. The
    // label is rounded to one decimal, so 7.26 reads "7,3 %".
    EXPECT_EQ(labels, (QStringList { QStringLiteral("100 %"), QStringLiteral("10,5 %"), QStringLiteral("7,3 %"),
                          QStringLiteral("0 % (steuerfrei)") }));
    // The row is built from the rate itself and shows the second decimal that the label loses.
    EXPECT_EQ(CompanyProfileForm::customRateRowText(form.values().customVATRates[2]), QStringLiteral("7,26 %"));
    // The summary uses the exact rates as well and leaves out the zero rate.
    EXPECT_EQ(form.availableRatesText(), text("Verfügbare Sätze") + QStringLiteral(": 100 %, 10,5 %, 7,26 %"));

    // Removed by its rate, not by its position: four entries become three.
    form.removeCustomRate(0.105);
    EXPECT_EQ(form.values().customVATRates.size(), 3);
}

TEST_F(CompanyProfileFormTest, AvailableRatesFollowTheRegion)
{
    CompanyProfileForm form;
    // A new form stands for Germany. As with the own rates, no zero rate is listed.
    EXPECT_EQ(form.availableRatesText(), text("Verfügbare Sätze") + QStringLiteral(": 19 %, 7 %"));
    form.edit([](Values& v) {
        v.taxRegion = TaxRegion::custom;
        v.customVATRates.clear();
    });
    // An empty own list gives just the heading and does not fall back to the German rates.
    EXPECT_EQ(form.availableRatesText(), text("Verfügbare Sätze") + QStringLiteral(": "));
}

TEST_F(CompanyProfileFormTest, TaxModeCardsSetModeAndFlatRate)
{
    CompanyProfileForm form;
    EXPECT_EQ(form.taxModeChoices().size(), 4);
    // This card is no tax mode of its own: it stands for regular taxation together with a flat
    // rate scheme, and both values have to be set.
    form.setTaxModeChoice(TaxModeChoice::agriculturalFlatRate);
    EXPECT_EQ(form.values().taxMode, TaxMode::regular);
    EXPECT_EQ(form.values().flatRate, FlatRateScheme::germanAgriculture);
    // Read back from the same pair, so the card is recognised again without being stored
    // separately.
    EXPECT_EQ(form.taxModeChoice(), TaxModeChoice::agriculturalFlatRate);
    form.setTaxModeChoice(TaxModeChoice::regular);
    // The mode is regular in both cards. The scheme has to be removed, or the flat rate card would
    // remain chosen.
    EXPECT_EQ(form.values().flatRate, std::nullopt);

    form.edit([](Values& v) { v.taxMode = TaxMode::intraCommunitySupply; });
    // A mode without a card shows no choice, and asking for it must not change the stored mode.
    EXPECT_EQ(form.taxModeChoice(), std::nullopt);
    EXPECT_EQ(form.values().taxMode, TaxMode::intraCommunitySupply);

    form.edit([](Values& v) { v.country = QStringLiteral("AT"); });
    // Three cards instead of four: the agricultural flat rate is not offered in Austria.
    EXPECT_EQ(form.taxModeChoices(),
        (QList<TaxModeChoice> { TaxModeChoice::regular, TaxModeChoice::kleinunternehmer, TaxModeChoice::reverseCharge }));
    form.edit([](Values& v) {
        v.country = QStringLiteral("FR");
        v.taxMode = TaxMode::kleinunternehmer;
    });
    EXPECT_TRUE(form.showsFrenchOptions());
    // The French options are shown as a block, but this one depends on the tax mode too, in line
    // with the save, which does not store it for this mode.
    EXPECT_FALSE(form.showsVATOnDebits());
    form.edit([](Values& v) {
        v.country = QStringLiteral("LU");
        v.taxMode = TaxMode::reverseCharge;
    });
    // Luxembourg offers cash accounting for regular taxation; under reverse charge it is hidden
    // and also not stored.
    EXPECT_FALSE(form.showsCashAccounting());
}

TEST_F(CompanyProfileFormTest, LegalFormDecidesRoleManagementAndCards)
{
    CompanyProfileForm form;
    EXPECT_EQ(form.representativeLabel(), text("Inhaber"));
    form.edit([](Values& v) {
        v.legalFormID = QStringLiteral("sonstige");
        v.legalFormCustom = QStringLiteral("Partnerschaft");
    });
    // The other legal form has its own label for the representative; the free text typed by the
    // user is not used for it.
    EXPECT_EQ(form.representativeLabel(), text("Vertretungsberechtigte Person"));
    form.edit([](Values& v) { v.legalFormID = QStringLiteral("gibtsnicht"); });
    // An unknown identifier does not fail and gets the same label as the initial legal form.
    EXPECT_EQ(form.representativeLabel(), text("Inhaber"));
    form.edit([](Values& v) { v.legalFormID = QStringLiteral("ugcokg"); });
    EXPECT_EQ(form.managementKind(), ManagementKind::generalPartner);
    EXPECT_TRUE(form.showsGeneralPartnerCard());
    form.edit([](Values& v) { v.country = QStringLiteral("AT"); });
    // Only the country changed and the legal form is still "ugcokg", so the card depends on both.
    EXPECT_FALSE(form.showsGeneralPartnerCard());
    form.edit([](Values& v) { v.legalFormID = QStringLiteral("gmbh"); });
    // For Austria the form gives no kind of management, even for a legal form that exists there.
    EXPECT_EQ(form.managementKind(), std::nullopt);
    EXPECT_EQ(form.registrationCardTitle(), text("Firmenbuch"));
    form.edit([](Values& v) { v.country = QStringLiteral("CH"); });
    // The legal form is still "gmbh", so it is the change to Switzerland that hides the card.
    EXPECT_FALSE(form.showsRegistrationCard());

    // Removing the further managers of a board also ends the board chair.
    form.edit([](Values& v) {
        v.country = QStringLiteral("DE");
        v.legalFormID = QStringLiteral("ag");
        v.furtherManagers = QStringLiteral("Ida Brenner");
        v.ownerChairsBoard = true;
    });
    // The block has to be open first, so that the last check shows that removing closes it.
    form.setShowsFurtherManagers(true);
    form.removeFurtherManagers();
    EXPECT_TRUE(form.values().furtherManagers.isEmpty());
    // Clearing the text alone would leave the chair flag set for a board whose further members are
    // gone.
    EXPECT_FALSE(form.values().ownerChairsBoard);
    EXPECT_FALSE(form.showsFurtherManagers());
}

TEST_F(CompanyProfileFormTest, KvKWarningFollowsTheRegisterNumberInTheNetherlands)
{
    // Exactly eight digits are wanted. The "KvK" in front and the dots are ignored, but a letter
    // behind the number is not, and a missing number warns as well.
    const std::pair<const char*, bool> cases[] = {
        { "KvK 12345678", false },
        { "12.34.56.78", false },
        { "1234567", true },
        { "", true },
        { "12345678 B", true },
    };
    for (const auto& [number, warns] : cases) {
        CompanyProfileForm form;
        const QString registerNumber = QString::fromLatin1(number);
        form.edit([&](Values& v) {
            v.country = QStringLiteral("NL");
            v.registerNumber = registerNumber;
        });
        EXPECT_EQ(form.showsKvKWarning(), warns) << number;
    }
    CompanyProfileForm german;
    // A new form has no register number either, but for Germany that is no reason to warn.
    EXPECT_FALSE(german.showsKvKWarning());
}

TEST_F(CompanyProfileFormTest, CountryChangeAsksOnlyWithIssuedDocumentsAndAnotherStoredCountry)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    profile->setCountry(QStringLiteral("DE"));
    ASSERT_SAVED(view());
    CompanyProfileForm form;
    loadMain(form);
    int asked = 0;
    // Stands for the question whether documents were issued. It counts its calls, because the form
    // is meant to ask only when the answer matters.
    const auto issued = [&asked] {
        ++asked;
        return true;
    };
    // The country is already selected, so nothing changes and nothing is asked.
    EXPECT_EQ(form.requestCountry(CompanyCountry::germany, profile, issued), CompanyProfileForm::CountryRequest::unchanged);
    // Another country than the stored one, but no issued documents: applied at once.
    EXPECT_EQ(form.requestCountry(CompanyCountry::austria, profile, [] { return false; }),
        CompanyProfileForm::CountryRequest::applied);
    EXPECT_EQ(form.values().country, QStringLiteral("AT"));
    // Back to the stored country: no question.
    EXPECT_EQ(form.requestCountry(CompanyCountry::germany, profile, issued), CompanyProfileForm::CountryRequest::applied);
    // Neither of the two requests given the counting callback called it.
    EXPECT_EQ(asked, 0);

    // Issued documents and a country other than the stored one: the request is held back.
    EXPECT_EQ(form.requestCountry(CompanyCountry::switzerland, profile, issued),
        CompanyProfileForm::CountryRequest::needsConfirmation);
    EXPECT_EQ(form.pendingCountry(), CompanyCountry::switzerland);
    // While it waits, only the pending country is set; the form's values still show the old one.
    EXPECT_EQ(form.values().country, QStringLiteral("DE"));
    form.cancelPendingCountry();
    // Cancelling drops the request and leaves the country alone.
    EXPECT_EQ(form.pendingCountry(), std::nullopt);
    EXPECT_EQ(form.values().country, QStringLiteral("DE"));
    (void)form.requestCountry(CompanyCountry::switzerland, profile, issued);
    // Confirming applies the pending country, the tax region included, and ends the waiting state.
    form.confirmPendingCountry();
    EXPECT_EQ(form.values().country, QStringLiteral("CH"));
    EXPECT_EQ(form.values().taxRegion, TaxRegion::switzerland);
    EXPECT_EQ(form.pendingCountry(), std::nullopt);
}

TEST_F(CompanyProfileFormTest, CountryChangeMessageNamesTheCurrenciesAcrossTheSwissBorder)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Korn"));
    // The message compares with the country of the profile passed in. The form is not loaded here,
    // and the profile is not saved.
    profile->setCountry(QStringLiteral("DE"));
    CompanyProfileForm form;
    const QString message = text("company.countryChange.message");
    const QString advice = text("company.countryChange.advice");
    // Germany and Austria share the euro, so the message consists of the general sentence and the
    // advice only.
    EXPECT_EQ(form.countryChangeMessage(CompanyCountry::austria, profile), message + QLatin1Char(' ') + advice);
    // The sentence on the currencies stands between the two others and names the new currency
    // first, then the old one.
    EXPECT_EQ(form.countryChangeMessage(CompanyCountry::switzerland, profile),
        message + QLatin1Char(' ')
            + LocalizedStrings::format(QStringLiteral("company.countryChange.currency %@ %@"),
                { QStringLiteral("CHF"), QStringLiteral("EUR") })
            + QLatin1Char(' ') + advice);
    profile->setCountry(QStringLiteral("CH"));
    // In the other direction the two currencies change places: the new one is the euro.
    EXPECT_TRUE(form.countryChangeMessage(CompanyCountry::france, profile)
                    .contains(LocalizedStrings::format(QStringLiteral("company.countryChange.currency %@ %@"),
                        { QStringLiteral("EUR"), QStringLiteral("CHF") })));
    // Without a stored profile there is no currency sentence.
    EXPECT_EQ(form.countryChangeMessage(CompanyCountry::switzerland, nullptr), message + QLatin1Char(' ') + advice);
}

TEST_F(CompanyProfileFormTest, ApplyingACountryAdjustsRegionLegalFormAndSwissVATID)
{
    struct Case
    {
        const char* legalForm;
        CompanyCountry country;
        const char* expectedLegalForm;
    };
    // A legal form is kept if the new country has it too. "ug" in Austria and "gmbh" in France
    // fall back to the initial one.
    const Case legalForms[] = {
        { "gmbh", CompanyCountry::austria, "gmbh" },
        { "ug", CompanyCountry::austria, "einzelunternehmen" },
        { "gmbh", CompanyCountry::france, "einzelunternehmen" },
    };
    for (const Case& c : legalForms) {
        CompanyProfileForm form;
        form.edit([&](Values& v) {
            v.legalFormID = QString::fromLatin1(c.legalForm);
            // Free text and a custom region are set in advance, so that it shows which of them the
            // change of country replaces.
            v.legalFormCustom = QStringLiteral("frei");
            v.taxRegion = TaxRegion::custom;
        });
        form.applyCountry(c.country);
        EXPECT_EQ(form.values().legalFormID, QString::fromLatin1(c.expectedLegalForm)) << c.legalForm;
        // The free text is cleared exactly when the legal form was replaced. The QByteArray makes
        // this a comparison of the characters; two plain char pointers would compare addresses.
        EXPECT_EQ(form.values().legalFormCustom.isEmpty(), QByteArray(c.legalForm) != c.expectedLegalForm);
        // The region follows the country even if the user had chosen the custom one.
        EXPECT_EQ(form.values().taxRegion, TaxRegion::fromCompanyCountry(c.country));
    }

    struct VATCase
    {
        const char* taxNumber;
        const char* vatID;
        CompanyCountry country;
        const char* expectedVATID;
    };
    // For Switzerland an empty VAT ID is filled from the tax number: blanks around it are dropped
    // and " MWST" is appended. A number already ending in it, one in lower case, a VAT ID entered
    // before or another country leave the field as it was.
    const VATCase vatIDs[] = {
        { "CHE-123.456.789", "", CompanyCountry::switzerland, "CHE-123.456.789 MWST" },
        { " \tCHE-123.456.789 ", "", CompanyCountry::switzerland, "CHE-123.456.789 MWST" },
        { "CHE-123.456.789 MWST", "", CompanyCountry::switzerland, "" },
        { "che-123.456.789", "", CompanyCountry::switzerland, "" },
        { "CHE-123.456.789", "CHE-999.999.999 MWST", CompanyCountry::switzerland, "CHE-999.999.999 MWST" },
        { "CHE-123.456.789", "", CompanyCountry::austria, "" },
    };
    for (const VATCase& c : vatIDs) {
        CompanyProfileForm form;
        form.edit([&](Values& v) {
            v.taxNumber = QString::fromLatin1(c.taxNumber);
            v.vatID = QString::fromLatin1(c.vatID);
        });
        // The derivation happens on changing the country; entering the tax number in the edit
        // above does not trigger it.
        form.applyCountry(c.country);
        EXPECT_EQ(form.values().vatID, QString::fromLatin1(c.expectedVATID)) << c.taxNumber;
    }
}
