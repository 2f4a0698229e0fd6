// The company profile's derived values and rules: offered rates, default rate, names, second
// account, texts of new documents, and the merge of duplicate main profiles.
#include "CapturedLog.h"
#include "TaxValuesTestSupport.h"

#include "store/ObjectContext.h"

namespace {

// The tests set stored fields through the setters and check what the getters derive from them, all
// on objects in the fixture's view context. Tests of a single company work on the one profile that
// profile() makes on first use. Tests that compare, merge or count profiles insert their own
// instead, since one more from profile() would be a further duplicate and change the result.
// Because settings add up on the shared profile, the order of the steps within a test matters: an
// expectation rests on what was set before it.
class CompanyProfileTest : public TaxValuesTest
{
protected:
    // Inserts the profile on the first call and returns the same object afterwards, so a chain of
    // profile()->set... calls edits one company. The insertion itself is a side effect: a test
    // that counts profiles must not call this.
    CompanyProfile* profile()
    {
        if (!m_profile)
            m_profile = view().insert<CompanyProfile>();
        return m_profile;
    }

    // Null until profile() is first called. GoogleTest makes a new fixture object for each test,
    // so no profile is carried from one test to the next. The fixture never deletes it.
    CompanyProfile* m_profile = nullptr;
};

// Keeps the order of the rates, so comparing the result checks the order of the offer as well as
// its texts.
QStringList labels(const QList<VATRate>& rates)
{
    QStringList result;
    for (const VATRate& rate : rates)
        result.append(rate.label);
    return result;
}

} // namespace

TEST_F(CompanyProfileTest, InsertionDefaultsOnlyForAProfileWithoutIdentity)
{
    // The profile was inserted without any values, so these are the insertion defaults.
    EXPECT_EQ(profile()->country(), QStringLiteral("DE"));
    EXPECT_EQ(profile()->taxModeRaw(), QStringLiteral("regular"));
    EXPECT_EQ(profile()->invoiceNumberPrefix(), QStringLiteral("RE-"));
    EXPECT_TRUE(profile()->paymentQRCodeEnabled());
    EXPECT_FALSE(profile()->id().isNull());

    const QUuid id = QUuid::createUuid();
    // A row that brings its own id stands for existing data. Filling in defaults would invent
    // values that the data never held, so the fields not given here have to stay empty.
    auto* restored = static_cast<CompanyProfile*>(view().insertObject(CompanyProfile::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(id) },
            { QStringLiteral("companyName"), QStringLiteral("Alt") } }));
    EXPECT_EQ(restored->id(), id);
    EXPECT_EQ(restored->companyName(), QStringLiteral("Alt"));
    // Qt treats a null and an empty QString as equal, so this check and the next accept either.
    EXPECT_EQ(restored->country(), QString());
    EXPECT_EQ(restored->invoiceNumberPrefix(), QString());
    EXPECT_FALSE(restored->paymentQRCodeEnabled());
}

TEST_F(CompanyProfileTest, TypedTaxRegionAndMode)
{
    EXPECT_EQ(profile()->taxRegion(), TaxRegion::germany);
    profile()->setTaxRegion(TaxRegion::custom);
    EXPECT_EQ(profile()->taxRegionRaw(), QStringLiteral("custom"));
    // The region was custom just before, so the check below cannot pass on a left-over value; the
    // lower-case text has to be read as Germany.
    profile()->setTaxRegionRaw(QStringLiteral("de"));
    EXPECT_EQ(profile()->taxRegion(), TaxRegion::germany);
    profile()->setTaxMode(TaxMode::marginArt);
    EXPECT_EQ(profile()->taxModeRaw(), QStringLiteral("marginArt"));
    // The capital letter does no harm. The mode was marginArt until here, so regular must come
    // from this text.
    profile()->setTaxModeRaw(QStringLiteral("Regular"));
    EXPECT_EQ(profile()->taxMode(), TaxMode::regular);
}

TEST_F(CompanyProfileTest, OfferedRatesOfTheRegionOrTheCompanysOwn)
{
    EXPECT_EQ(labels(profile()->vatRateOptions()), QStringList({ "19 % MwSt.", "7 % MwSt.", "0 % (steuerfrei)" }));
    profile()->setTaxRegion(TaxRegion::custom);
    // The expected labels come from the region itself, which keeps this test independent of the
    // preset list.
    const QStringList customPresets = labels(TaxRegion(TaxRegion::custom).presetRates(DocumentLanguage::german));
    EXPECT_EQ(labels(profile()->vatRateOptions()), customPresets);
    // Own rates that cannot be read, and further down an own list that is empty, both fall back to
    // the presets, so a company is not left without a rate to choose.
    profile()->setCustomVATRatesData(QByteArray("kein JSON"));
    EXPECT_EQ(labels(profile()->vatRateOptions()), customPresets);
    profile()->setCustomVATRates({});
    EXPECT_EQ(labels(profile()->vatRateOptions()), customPresets);

    // Own rates keep their order; their labels are made anew in the interface language.
    profile()->setCustomVATRates({ { 0.07, QStringLiteral("gespeichert") }, { 0, QStringLiteral("null") } });
    // The stored labels do not show: 0.07 becomes "7 %" and 0 becomes the tax-free label, in the
    // order in which they were stored.
    EXPECT_EQ(labels(profile()->vatRateOptions()), QStringList({ "7 %", "0 % (steuerfrei)" }));
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    const QList<VATRate> english = profile()->vatRateOptions();
    // The interface language is set through a static call and outlives this profile. It is set
    // back right after the one call that needs English, so later checks and tests see German
    // again.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    EXPECT_EQ(english.at(0).label, QStringLiteral("7%"));
    EXPECT_EQ(english.at(1).label,
        DocumentLanguage::localizedString(QStringLiteral("0 % (steuerfrei)"), DocumentLanguage::english));
    // Only the label depends on the language; the rate itself comes through unchanged.
    EXPECT_DOUBLE_EQ(english.at(0).rate, 0.07);
    // Encoded as a plain JSON array of rates.
    EXPECT_EQ(VATRate::decodeList(*profile()->customVATRatesData())->first().label, QStringLiteral("gespeichert"));
}

TEST_F(CompanyProfileTest, DefaultRateRepair)
{
    // Each row names the stored rate and the rate expected after the repair; equal values mean
    // that nothing may change. With 19, 7 and 0 percent on offer, 0.07005 is close enough to 0.07
    // to stay, and it is not rounded either. 0.16 matches no offer and becomes 0.19, the standard
    // rate of the country. The lower-case "at" shows that the country code is found in either
    // case.
    const struct
    {
        const char* country;
        const char* region;
        QList<VATRate> own;
        double stored;
        double repaired;
    } cases[] = {
        { "DE", "DE", {}, 0, 0 },
        { "DE", "DE", {}, 0.07005, 0.07005 },
        { "DE", "DE", {}, 0.16, 0.19 },
        // The standard rate of the country is not offered: the first positive offered rate.
        { "AT", "DE", {}, 0.16, 0.19 },
        { "at", "AT", {}, 0.19, 0.2 },
        // Nothing positive offered: the country's standard rate.
        { "CH", "custom", { { 0, QString() } }, 0.05, 0.081 },
        { "xx", "custom", { { 0.05, QString() }, { 0, QString() } }, 0.07, 0.05 },
    };
    for (const auto& c : cases) {
        // A new company for each row, so that neither own rates nor a category from an earlier row
        // can influence the next.
        CompanyProfile* company = view().insert<CompanyProfile>();
        company->setCountry(QString::fromLatin1(c.country));
        company->setTaxRegionRaw(QString::fromLatin1(c.region));
        // Rows without own rates leave the field unset rather than storing an empty list.
        if (!c.own.isEmpty())
            company->setCustomVATRates(c.own);
        company->setDefaultVATRate(c.stored);
        // Set before the repair so that clearing it can be observed afterwards.
        company->setDefaultVATCategoryRaw(QStringLiteral("Z"));
        company->adjustDefaultVATRate();
        EXPECT_DOUBLE_EQ(company->defaultVATRate(), c.repaired) << c.country << ' ' << c.stored;
        // The category is cleared only when the rate was repaired.
        EXPECT_EQ(company->defaultVATCategoryRaw().has_value(), c.stored == c.repaired) << c.country << ' ' << c.stored;
    }
}

TEST_F(CompanyProfileTest, GrossPricesAndTheDefaultChoice)
{
    EXPECT_FALSE(profile()->entersGrossPrices());
    profile()->setDefaultPricesIncludeVat(true);
    EXPECT_TRUE(profile()->entersGrossPrices());
    // This mode rules out gross prices although the stored choice is still true.
    profile()->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_FALSE(profile()->entersGrossPrices());
    // An empty mode does not rule them out. That the answer is true again without another setter
    // call shows that the choice was only overruled, not erased.
    profile()->setTaxModeRaw(QString());
    EXPECT_TRUE(profile()->entersGrossPrices());

    // An exempt choice and a plain zero rate both store the rate 0, so the category is what tells
    // them apart when the choice is read back: "E" here, "Z" below.
    profile()->setDefaultVAT(VATChoice::exempt());
    EXPECT_EQ(profile()->defaultVATCategoryRaw(), QStringLiteral("E"));
    EXPECT_EQ(profile()->defaultVATRate(), 0);
    EXPECT_EQ(profile()->defaultVAT(), VATChoice::exempt());
    profile()->setDefaultVAT({ 0, false });
    EXPECT_EQ(profile()->defaultVATCategoryRaw(), QStringLiteral("Z"));
    EXPECT_EQ(profile()->defaultVAT(), (VATChoice { 0, false }));
    // A positive rate needs no category, and the "Z" left by the previous choice has to be removed
    // with it.
    profile()->setDefaultVAT({ 0.07, false });
    EXPECT_EQ(profile()->defaultVATCategoryRaw(), std::nullopt);
    EXPECT_EQ(profile()->defaultVAT(), (VATChoice { 0.07, false }));
}

TEST_F(CompanyProfileTest, NamesOfTheCompanyAndItsOwner)
{
    profile()->setOwnerAcademicTitle(QStringLiteral(" Dr. "));
    profile()->setOwnerFirstName(QStringLiteral("  Eva "));
    profile()->setOwnerLastName(QStringLiteral("Berg"));
    // No company name is set yet, so the owner's name stands in. The parts are trimmed one by one
    // and joined with single blanks.
    EXPECT_EQ(profile()->displayName(), QStringLiteral("Dr. Eva Berg"));
    EXPECT_EQ(profile()->displayNameWithoutTitle(), QStringLiteral("Eva Berg"));
    // Only blanks are trimmed from the names, not line breaks.
    profile()->setOwnerFirstName(QStringLiteral("Eva\n"));
    // The line break stays at the end of the first name, and the joining blank follows it.
    EXPECT_EQ(profile()->ownerName(false), QStringLiteral("Eva\n Berg"));
    profile()->setOwnerFirstName(QString());
    profile()->setOwnerLastName(QStringLiteral("  "));
    // The title is still stored and is asked for here, but a title without a first or last name
    // does not make a name.
    EXPECT_EQ(profile()->ownerName(true), QString());
    profile()->setCompanyName(QStringLiteral(" "));
    // A company name of one blank counts as given and is returned untrimmed; it does not give way
    // to the owner's name.
    EXPECT_EQ(profile()->displayName(), QStringLiteral(" "));
    profile()->setCompanyName(QStringLiteral("Berg GmbH"));
    EXPECT_EQ(profile()->displayNameWithoutTitle(), QStringLiteral("Berg GmbH"));
}

TEST_F(CompanyProfileTest, SecondAccountIsShownOnlyWhenItIsAnotherOne)
{
    EXPECT_EQ(profile()->secondIBANForDisplay(), std::nullopt);
    profile()->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // The same account as above in another spelling: lower case, without groups, with a blank in
    // front and a line break behind. The comparison has to see through all of that, and the second
    // bank's name is hidden along with the number.
    profile()->setSecondIBAN(QStringLiteral(" de89370400440532013000\n"));
    profile()->setSecondBankName(QStringLiteral("Zweitbank"));
    EXPECT_EQ(profile()->secondIBANForDisplay(), std::nullopt);
    EXPECT_EQ(profile()->secondBankNameForDisplay(), std::nullopt);

    profile()->setSecondIBAN(QStringLiteral(" AT61 1904 3002 3457 3201 "));
    // Only the outer blanks go; the groups inside the number are shown as typed.
    EXPECT_EQ(profile()->secondIBANForDisplay(), QStringLiteral("AT61 1904 3002 3457 3201"));
    EXPECT_EQ(profile()->secondBankNameForDisplay(), QStringLiteral("Zweitbank"));
    // For the bank name a line break counts as blank too, so nothing but white space means no
    // name.
    profile()->setSecondBankName(QStringLiteral(" \n"));
    EXPECT_EQ(profile()->secondBankNameForDisplay(), std::nullopt);
    profile()->setSecondIBAN(QStringLiteral("  "));
    EXPECT_EQ(profile()->secondIBANForDisplay(), std::nullopt);
}

TEST_F(CompanyProfileTest, TextsOfNewDocuments)
{
    auto* client = view().insert<Client>();
    client->setHeaderNoteTemplate(QStringLiteral("Kopf des Kunden"));
    client->setFooterNoteTemplate(QStringLiteral(" \n"));
    profile()->setDefaultHeaderNote(QStringLiteral("Kopf"));
    profile()->setDefaultInvoiceNotes(QStringLiteral("Fuß"));

    // No default for quotes is stored yet, so the client's template comes before the company's
    // general text. Without a client, the general text is used.
    EXPECT_EQ(profile()->quoteHeaderNote(client), QStringLiteral("Kopf des Kunden"));
    EXPECT_EQ(profile()->quoteHeaderNote(nullptr), QStringLiteral("Kopf"));
    // A blank template of the client does not count.
    EXPECT_EQ(profile()->quoteFooterNote(client), QStringLiteral("Fuß"));
    // The kind's own default wins whenever it is stored, even empty.
    profile()->setDefaultQuoteHeaderNote(QString());
    // An optional without a value would not equal QString(), so this shows that the stored empty
    // text was returned and the client's template was passed over.
    EXPECT_EQ(profile()->quoteHeaderNote(client), QString());
    profile()->setDefaultOrderConfirmationFooterNote(QStringLiteral("AB-Fuß"));
    EXPECT_EQ(profile()->orderConfirmationFooterNote(client), QStringLiteral("AB-Fuß"));
    // Header and footer are looked up separately: the footer default set above does not touch the
    // header.
    EXPECT_EQ(profile()->orderConfirmationHeaderNote(client), QStringLiteral("Kopf des Kunden"));

    EXPECT_EQ(profile()->invoiceHeaderNote(DocumentType::standard, client), QStringLiteral("Kopf des Kunden"));
    EXPECT_EQ(profile()->invoiceHeaderNote(DocumentType::deposit, client), QStringLiteral("Kopf des Kunden"));
    profile()->setDefaultDepositHeaderNote(QStringLiteral("Anzahlung"));
    EXPECT_EQ(profile()->invoiceHeaderNote(DocumentType::deposit, client), QStringLiteral("Anzahlung"));
    // The deposit default applies to deposit invoices alone; a final invoice still takes the
    // client's header.
    EXPECT_EQ(profile()->invoiceHeaderNote(DocumentType::finalInvoice, client), QStringLiteral("Kopf des Kunden"));
    profile()->setDefaultFinalInvoiceFooterNote(QString());
    EXPECT_EQ(profile()->invoiceFooterNote(DocumentType::finalInvoice, client), QString());
    EXPECT_EQ(profile()->invoiceFooterNote(DocumentType::standard, client), QStringLiteral("Fuß"));
    profile()->setDefaultInvoiceNotes(std::nullopt);
    // With no default, no client and no general notes left, the result is no value rather than an
    // empty text.
    EXPECT_EQ(profile()->invoiceFooterNote(DocumentType::correction, nullptr), std::nullopt);
}

TEST_F(CompanyProfileTest, PreferenceOfDuplicateProfiles)
{
    const Date instant = Date::now();
    auto* a = view().insert<CompanyProfile>();
    auto* b = view().insert<CompanyProfile>();
    // Equal creation times and equal numbers of filled fields leave only the id to decide.
    for (CompanyProfile* p : { a, b })
        p->setCreatedAt(instant);
    // The values given on insertion, such as the country and the number prefix, do not count as
    // filled, otherwise a new profile would not start at 0.
    EXPECT_EQ(a->filledFieldCount(), 0);
    // The ids are random, so which of the two comes first changes from run to run and has to be
    // worked out here.
    const bool aFirst = a->id().toString().toUpper() < b->id().toString().toUpper();
    EXPECT_EQ(a->isPreferred(*b), aFirst);
    EXPECT_EQ(b->isPreferred(*a), !aFirst);

    b->setCreatedAt(instant.addingSeconds(1));
    EXPECT_TRUE(a->isPreferred(*b));
    // Stored bytes count as filled even when empty. One filled field against none then outweighs
    // the earlier creation time of the other profile.
    b->setLogoData(QByteArray());
    EXPECT_EQ(b->filledFieldCount(), 1);
    EXPECT_TRUE(b->isPreferred(*a));
    a->setCompanyName(QStringLiteral("A"));
    a->setIban(QStringLiteral(""));
    a->setVatID(QStringLiteral("DE1"));
    // The company name and the VAT ID count, the empty IBAN does not. With 2 against 1 the
    // preference turns round again, and the fetched list below starts with this profile.
    EXPECT_EQ(a->filledFieldCount(), 2);
    ASSERT_SAVED(view());
    EXPECT_EQ(CompanyProfile::fetchAll(view()), (QList<CompanyProfile*> { a, b }));
    // Additional companies are never among them.
    view().insert<AdditionalCompany>()->setCompanyName(QStringLiteral("Voll"));
    EXPECT_EQ(CompanyProfile::fetchAll(view()).size(), 2);
}

TEST_F(CompanyProfileTest, MergeKeepsThePreferredAndTakesOverLetterheadAndDesign)
{
    // Without any profile there is nothing to keep, and the result is null.
    EXPECT_EQ(CompanyProfile::mergeDuplicates(view()), nullptr);
    auto* keeper = view().insert<CompanyProfile>();
    keeper->setCompanyName(QStringLiteral("Behalten"));
    keeper->setCity(QStringLiteral("Potsdam"));
    EXPECT_EQ(CompanyProfile::mergeDuplicates(view()), keeper);
    // A single profile is returned without a save: it is still waiting to be inserted.
    EXPECT_TRUE(keeper->isInserted());

    // The first duplicate carries only the design of a newly made company, in another key order
    // than the system writes it: it is recognised by its value, not its bytes.
    auto* withNewDesign = view().insert<CompanyProfile>();
    withNewDesign->setCompanyName(QStringLiteral("Entwurf"));
    withNewDesign->setDesignSettingsData(QByteArray(R"({"infoBlockAlignment":"right","version":1})"));
    withNewDesign->setLetterheadPDFData(QByteArray("%PDF-erster"));
    // One changed font is enough to make this a design of the company's own.
    DesignSettings own = DesignSettings::standard();
    own.fontFamily = DesignSettings::FontFamily::lato;
    auto* withOwnDesign = view().insert<CompanyProfile>();
    withOwnDesign->setLetterheadPDFData(QByteArray("%PDF-zweiter"));
    withOwnDesign->setDesignSettings(own);
    // Remembered now, because the merge deletes the profile that holds these bytes.
    const std::optional<QByteArray> ownBytes = withOwnDesign->designSettingsData();
    // Fixes the order of the two duplicates by age. Otherwise equal creation times could leave it
    // to the random ids, and with it the question of whose letterhead is taken.
    withOwnDesign->setCreatedAt(withNewDesign->createdAt().addingSeconds(1));
    ASSERT_SAVED(view());

    EXPECT_EQ(CompanyProfile::mergeDuplicates(view()), keeper);
    EXPECT_FALSE(view().hasPendingChanges());
    // Counts the rows in the store, so the duplicates must be gone there and not just in the
    // context.
    EXPECT_EQ(view().count(CompanyProfile::fetchRequest().storeOnly()).value(), 1);
    // Letterhead and design may come from different duplicates: the first one supplies the
    // letterhead, but its design is merely that of a new company, so the design comes from the
    // second.
    EXPECT_EQ(keeper->letterheadPDFData(), QByteArray("%PDF-erster"));
    // The own design is copied byte for byte.
    EXPECT_EQ(keeper->designSettingsData(), ownBytes);
    EXPECT_EQ(keeper->designSettings(), own);
    EXPECT_EQ(keeper->companyName(), QStringLiteral("Behalten"));
}

TEST_F(CompanyProfileTest, DesignSettingsStoreNothingForTheFallbackDesign)
{
    auto* profile = view().insert<CompanyProfile>();
    EXPECT_EQ(profile->designSettings(), DesignSettings::fallback());

    profile->setDesignSettings(DesignSettings::standard());
    ASSERT_TRUE(profile->designSettingsData().has_value());
    EXPECT_TRUE(profile->designSettingsData()->contains(R"("infoBlockAlignment":"right")"));
    ASSERT_SAVED(view());
    EXPECT_EQ(profile->designSettings(), DesignSettings::standard());

    // Setting the fallback design removes the data stored before, so the profile is again like one
    // that never had a design.
    profile->setDesignSettings(DesignSettings::fallback());
    EXPECT_FALSE(profile->designSettingsData().has_value());

    // Empty or unreadable data reads as the fallback design, and the bytes stay as they are.
    for (const QByteArray& data : { QByteArray(), QByteArray("kein JSON"), QByteArray("[1,2]") }) {
        profile->setDesignSettingsData(data);
        EXPECT_EQ(profile->designSettings(), DesignSettings::fallback()) << data.constData();
        // Reading must not write back: the bytes are still there after the fallback was returned.
        // "[1,2]" is valid JSON but not an object, and is treated like the unreadable text.
        EXPECT_EQ(profile->designSettingsData(), data);
    }
}

TEST_F(CompanyProfileTest, FailedMergeIsRolledBackAndLogged)
{
    auto* first = view().insert<CompanyProfile>();
    first->setCity(QStringLiteral("Potsdam"));
    auto* second = view().insert<CompanyProfile>();
    // Gives the merge something to take over, so that the rollback has a visible change to undo.
    second->setLetterheadPDFData(QByteArray("%PDF"));
    auto* expense = view().insert<Expense>();
    expense->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    // A pending change that every save refuses.
    view().deleteObject(expense);

    // Has to exist before the merge, whose message it is meant to catch.
    const CapturedLog log({ QStringLiteral("com.vorlix.Tallwick.Speichern"), QString() });
    // The caller still gets the preferred profile when the save fails, and can go on working with
    // it.
    EXPECT_EQ(CompanyProfile::mergeDuplicates(view()), first);
    EXPECT_FALSE(second->isDeleted());
    EXPECT_FALSE(first->letterheadPDFData().has_value());
    EXPECT_EQ(view().count(CompanyProfile::fetchRequest()).value(), 2);
    // An assertion that ends the test, because first() below must not be called on an empty list.
    ASSERT_EQ(CapturedLog::lines().size(), 1);
    EXPECT_TRUE(
        CapturedLog::lines().first().startsWith(QStringLiteral("Firmenprofile zusammenführen nicht gespeichert: ")));
}
