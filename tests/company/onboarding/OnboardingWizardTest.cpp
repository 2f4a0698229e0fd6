// The onboarding wizard without its screen: steps and their rules, the input checks, and what
// finishing writes to a real store — and leaves out of it when finishing fails.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/onboarding/DeviceToken.h"
#include "company/onboarding/OnboardingWizard.h"
#include "model/AdditionalCompany.h"
#include "model/IdentifierChecks.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

using namespace CompanyTestSupport;
using Purpose = OnboardingWizard::Purpose;
using Step = OnboardingWizard::Step;
using Field = OnboardingForm::Field;

namespace {

// Fills enough for the company step to let the wizard move on, and leaves tax number, VAT ID and
// bank data empty. Tests of the later steps rely on that gap: a German form from here makes the
// tax step answer with the missing-identifier warning.
OnboardingForm filledForm(CompanyCountry country)
{
    OnboardingForm form(country.rawValue());
    form.companyName = QStringLiteral("Bergblick GmbH");
    form.ownerFirstName = QStringLiteral("Anna");
    form.ownerLastName = QStringLiteral("Berger");
    form.street = QStringLiteral("Hauptstraße 1");
    // A postal code of the country's own form.
    const QHash<QString, QString> postalCodes { { QStringLiteral("DE"), QStringLiteral("83022") },
        { QStringLiteral("AT"), QStringLiteral("6020") }, { QStringLiteral("CH"), QStringLiteral("4051") },
        { QStringLiteral("FR"), QStringLiteral("75001") }, { QStringLiteral("LU"), QStringLiteral("L-1234") },
        { QStringLiteral("NL"), QStringLiteral("1012 AB") } };
    // QHash::value gives an empty string for a country without an entry, so a country used with
    // this helper needs its own row in the table.
    form.postalCode = postalCodes.value(country.rawValue());
    form.city = QStringLiteral("Innsbruck");
    return form;
}

// A pending deletion of a locked expense, which every save of the context then refuses.
bool makeEverySaveFail(ObjectContext& context)
{
    // The locked expense has to be stored before its deletion is pending. A false return means
    // that this first save already failed, so callers assert on the result. A rollback of the
    // context drops the deletion and lets saves through again.
    auto* expense = context.insert<Expense>();
    expense->setLockedAt(Date::now());
    if (!context.saveIfChanged())
        return false;
    context.deleteObject(expense);
    return true;
}

// A failed count becomes -1, so a test that expects 0 can't pass because the fetch went wrong.
int count(ObjectContext& context, const EntityDescription& entity)
{
    return context.count(FetchRequest(entity)).valueOr(-1);
}

} // namespace

TEST(OnboardingFormTest, StartsInTheCountryOfTheLocaleRegion)
{
    // The region is matched without regard to case ("at" gives Austria). A region outside the
    // supported countries, such as "US", and an empty one both fall back to Germany.
    const QList<std::pair<QString, CompanyCountry>> cases = { { QStringLiteral("at"), CompanyCountry::austria },
        { QStringLiteral("CH"), CompanyCountry::switzerland }, { QStringLiteral("US"), CompanyCountry::germany },
        { QString(), CompanyCountry::germany } };
    for (const auto& [region, country] : cases)
        EXPECT_EQ(OnboardingForm(region).country, country) << qPrintable(region);
}

// Adds an active company to the store fixture. It is built on the fixture's defaults, so it is
// created after the base class has set up and destroyed before the base class tears down.
class OnboardingStoreTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = std::make_unique<ActiveCompany>(defaults());
    }
    void TearDown() override
    {
        m_company.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<ActiveCompany> m_company;
};

TEST_F(OnboardingStoreTest, ApplyTrimsOnlyWhatTheRulesTrim)
{
    // One form mixes the cases: text with outer blanks, text of blanks alone, an empty value, and
    // two values the Netherlands does not use. The expectations below then show field by field
    // which rule apply() follows.
    OnboardingForm form = filledForm(CompanyCountry::netherlands);
    form.street = QStringLiteral("  Dam 1 ");
    form.email = QStringLiteral("  info@example.nl \n");
    form.phone = QStringLiteral("   ");
    form.taxNumber = QStringLiteral("12345");
    form.vatID = QStringLiteral(" NL123456789B01 ");
    form.bankName = QStringLiteral(" ING ");
    form.iban = QString();
    form.taxMode = TaxMode::regular;
    form.flatRate = FlatRateScheme::germanAgriculture;
    auto* profile = view().insert<CompanyProfile>();
    form.apply(*profile);

    EXPECT_EQ(profile->country(), QStringLiteral("NL"));
    EXPECT_EQ(profile->taxRegionRaw(), QStringLiteral("NL"));
    // The rate isn't set on the form; apply() derives it from the chosen country's standard rate.
    EXPECT_DOUBLE_EQ(profile->defaultVATRate(), CompanyCountry(CompanyCountry::netherlands).standardVATRate().rate);
    // The street keeps its outer blanks, while email and VAT ID lose theirs and a phone number of
    // blanks becomes absent.
    EXPECT_EQ(profile->street(), QStringLiteral("  Dam 1 "));
    EXPECT_EQ(profile->email(), QStringLiteral("info@example.nl"));
    EXPECT_EQ(profile->phone(), std::nullopt);
    // No tax number in the Netherlands, whatever was typed under another country.
    EXPECT_EQ(profile->taxNumber(), std::nullopt);
    EXPECT_EQ(profile->vatID(), QStringLiteral("NL123456789B01"));
    // Bank fields as typed; absent only when empty.
    EXPECT_EQ(profile->bankName(), QStringLiteral(" ING "));
    EXPECT_EQ(profile->iban(), std::nullopt);
    // The agricultural scheme only in Germany.
    EXPECT_EQ(profile->flatRateSchemeRaw(), std::nullopt);

    // The same form is applied again to the same profile. The scheme and the tax number left out
    // for the Netherlands come back for Germany, so apply() filters what it writes and leaves the
    // form's own values alone. Switching the country back and forth therefore loses no input.
    form.country = CompanyCountry::germany;
    form.apply(*profile);
    EXPECT_EQ(profile->flatRateSchemeRaw(), QStringLiteral("de.24"));
    EXPECT_EQ(profile->taxNumber(), QStringLiteral("12345"));
}

TEST(OnboardingFormTest, TaxChoicesSetModeAndScheme)
{
    OnboardingForm form(QStringLiteral("DE"));
    EXPECT_EQ(form.taxChoices(), (QList<TaxModeChoice> { TaxModeChoice::regular, TaxModeChoice::agriculturalFlatRate,
                                     TaxModeChoice::kleinunternehmer, TaxModeChoice::reverseCharge }));
    // One choice stands for two fields: the agricultural card is the regular mode plus a flat-rate
    // scheme. Choosing another card must therefore clear the scheme as well, or the selection
    // would still read as agricultural.
    form.selectTaxChoice(TaxModeChoice::agriculturalFlatRate);
    EXPECT_EQ(form.taxMode, TaxMode::regular);
    EXPECT_EQ(form.flatRate, FlatRateScheme::germanAgriculture);
    EXPECT_EQ(form.selectedTaxChoice(), TaxModeChoice::agriculturalFlatRate);
    form.selectTaxChoice(TaxModeChoice::kleinunternehmer);
    EXPECT_EQ(form.taxMode, TaxMode::kleinunternehmer);
    EXPECT_EQ(form.flatRate, std::nullopt);
    // Outside Germany the agricultural card is not offered and none is marked for it.
    form.selectTaxChoice(TaxModeChoice::agriculturalFlatRate);
    form.country = CompanyCountry::austria;
    EXPECT_FALSE(form.taxChoices().contains(form.selectedTaxChoice()));
}

TEST(OnboardingFormTest, MissingTaxIdentifierByCountry)
{
    struct Case
    {
        const char* country;
        const char* taxNumber;
        const char* vatID;
        bool missing;
    };
    // Switzerland reports nothing missing even with both fields empty. In the Netherlands a tax
    // number alone doesn't count, so "12345" is still missing an identifier. In Germany either
    // field is enough, and blanks or a line break count as empty.
    const Case cases[] = {
        { "CH", "", "", false },
        { "NL", "12345", "", true },
        { "NL", "", "NL123456789B01", false },
        { "DE", "12/345/67890", "", false },
        { "DE", "", "", true },
        { "DE", "  ", "\n", true },
        { "AT", "", "ATU12345678", false },
    };
    for (const Case& c : cases) {
        OnboardingForm form(QString::fromLatin1(c.country));
        form.taxNumber = QString::fromUtf8(c.taxNumber);
        form.vatID = QString::fromUtf8(c.vatID);
        EXPECT_EQ(form.isMissingTaxID(), c.missing) << c.country << " " << c.taxNumber << " " << c.vatID;
    }
    OnboardingForm german(QStringLiteral("DE"));
    EXPECT_TRUE(german.taxIDWarningMessage().contains(QStringLiteral("Steuernummer")));
    EXPECT_TRUE(german.taxIDWarningMessage().contains(QStringLiteral("USt-IdNr.")));
}

// The example under each VAT field is a number the field's own check accepts, check digit included.
TEST(OnboardingFormTest, VATIDExamplesPassTheirOwnCheck)
{
    // Runs over all countries, so one added later fails here until it has an example that passes
    // the check.
    for (const CompanyCountry& country : CompanyCountry::allCases()) {
        const QString example = OnboardingForm::vatIDExample(country);
        ASSERT_FALSE(example.isEmpty()) << qPrintable(country.rawValue());
        EXPECT_TRUE(IdentifierChecks::isValidVATID(example)) << qPrintable(example);
    }
    // The Swiss example belongs to the tax number field, yet it must pass the VAT ID check,
    // because the UID is checked by the same routine.
    EXPECT_TRUE(IdentifierChecks::isValidVATID(OnboardingForm::taxNumberExample(CompanyCountry::switzerland)));
}

TEST(OnboardingFormTest, ProblemsAreNamedForTheField)
{
    OnboardingForm form(QStringLiteral("AT"));
    // Blanks are no name.
    form.ownerLastName = QStringLiteral("   ");
    EXPECT_TRUE(form.problem(Field::ownerLastName).has_value());
    EXPECT_FALSE(form.isCompanyStepComplete());

    // Each pair holds an input and whether it is a problem for an Austrian company. Empty is no
    // problem, and small letters and spaces are accepted. A foreign prefix or a missing one is a
    // problem. A wrong check digit is not reported here; the wizard asks about it through its
    // findings.
    const QList<std::pair<QString, bool>> vatIDs = { { QString(), false }, { QStringLiteral("ATU12345678"), false },
        { QStringLiteral("atu 1234 5678"), false }, { QStringLiteral("DE123456789"), true },
        { QStringLiteral("12345678"), true } };
    for (const auto& [vatID, wrong] : vatIDs) {
        form.vatID = vatID;
        EXPECT_EQ(form.problem(Field::vatID).has_value(), wrong) << qPrintable(vatID);
    }
    form.vatID = QStringLiteral("DE123456789");
    EXPECT_TRUE(form.problem(Field::vatID)->contains(QStringLiteral("ATU")));
    EXPECT_TRUE(form.problem(Field::vatID)->contains(QStringLiteral("in Österreich")));
    // Country names take their article in running text.
    OnboardingForm swiss(QStringLiteral("CH"));
    swiss.vatID = QStringLiteral("DE123456789");
    // The optional is dereferenced below, so the test must stop here if no problem was reported.
    ASSERT_TRUE(swiss.problem(Field::vatID).has_value());
    EXPECT_TRUE(swiss.problem(Field::vatID)->contains(QStringLiteral("eines Unternehmens in der Schweiz beginnt mit „CHE“")))
        << qPrintable(*swiss.problem(Field::vatID));

    // The second and third entry differ in the last digit alone: 3201 satisfies the IBAN checksum,
    // 3202 does not. "AT61" is a country code and check digits without an account. Spaces between
    // the groups do no harm.
    const QList<std::pair<QString, bool>> ibans = { { QString(), false },
        { QStringLiteral("AT61 1904 3002 3457 3201"), false }, { QStringLiteral("AT61 1904 3002 3457 3202"), true },
        { QStringLiteral("AT61"), true } };
    for (const auto& [iban, wrong] : ibans) {
        form.iban = iban;
        EXPECT_EQ(form.problem(Field::iban).has_value(), wrong) << qPrintable(iban);
    }
}

TEST(OnboardingWizardTest, NextInvoiceNumberTexts)
{
    // Accepted are whole numbers from 1 to 999999999, with outer blanks and a plus sign allowed.
    // 1000000000 is one past the upper limit, and the twenty nines would not even fit into a
    // qint64; both give no value instead of a cut-off number.
    const QList<std::pair<QString, std::optional<qint64>>> cases = { { QStringLiteral(" 42 \t"), 42 },
        { QStringLiteral("+5"), 5 }, { QStringLiteral("999999999"), 999'999'999 }, { QStringLiteral("0"), std::nullopt },
        { QStringLiteral("-3"), std::nullopt }, { QStringLiteral("1000000000"), std::nullopt },
        { QStringLiteral("12abc"), std::nullopt }, { QStringLiteral("1.5"), std::nullopt },
        { QStringLiteral("99999999999999999999"), std::nullopt }, { QString(), std::nullopt } };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(OnboardingWizard::parseNextInvoiceNumber(text), number) << qPrintable(text);

    OnboardingWizard wizard(Purpose::additionalCompany);
    // goForward() moves without checking the step, so the last page is reached with an empty form.
    // advance() would refuse at the company step.
    while (!wizard.isLastStep())
        wizard.goForward();
    ASSERT_EQ(wizard.activeStep(), Step::defaults);
    // The number is optional: an empty field or one of spaces and tabs lets the wizard finish. A
    // line break alone counts as input here, and since it is no number it blocks, just like "0"
    // and "abc".
    const QList<std::pair<QString, bool>> enabled = { { QString(), true }, { QStringLiteral("  \t"), true },
        { QStringLiteral(" 42 "), true }, { QStringLiteral("0"), false }, { QStringLiteral("abc"), false },
        { QStringLiteral("\n"), false } };
    for (const auto& [text, canFinish] : enabled) {
        wizard.setNextInvoiceNumberText(text);
        EXPECT_EQ(wizard.canProceed(), canFinish) << qPrintable(text);
    }
}

TEST(OnboardingWizardTest, StepsAndMovingOn)
{
    OnboardingWizard first(Purpose::initialSetup);
    EXPECT_EQ(first.steps(), (QList<Step> { Step::welcome, Step::company, Step::tax, Step::bank }));
    OnboardingWizard further(Purpose::additionalCompany);
    EXPECT_EQ(further.steps(), (QList<Step> { Step::company, Step::tax, Step::bank, Step::defaults }));
    // The second argument puts the device step in front. It holds the wizard until the devices are
    // confirmed.
    OnboardingWizard shared(Purpose::additionalCompany, true);
    EXPECT_EQ(shared.steps().first(), Step::devices);
    EXPECT_FALSE(shared.canProceed());
    shared.setDevicesConfirmed(true);
    EXPECT_TRUE(shared.canProceed());

    // The welcome page always moves on; the company step only with the required fields.
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::moved);
    EXPECT_EQ(first.activeStep(), Step::company);
    // A first name alone does not complete the company step, so advance() refuses and the wizard
    // stays where it is. The whole form is then replaced by a complete one.
    first.editForm([](OnboardingForm& form) { form.ownerFirstName = QStringLiteral("Anna"); });
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::refused);
    first.editForm([](OnboardingForm& form) {
        form = filledForm(CompanyCountry::germany);
    });
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::moved);

    // No identifier in Germany: the warning first; a VAT ID of another country blocks the step.
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::needsTaxIDWarning);
    EXPECT_EQ(first.activeStep(), Step::tax);
    first.editForm([](OnboardingForm& form) { form.vatID = QStringLiteral("ATU12345678"); });
    EXPECT_FALSE(first.canProceed());
    EXPECT_EQ(first.problemFields(Step::tax), QList<Field> { Field::vatID });
    // One check digit off: asked once, as every form asks; kept, the same value is not asked again.
    first.editForm([](OnboardingForm& form) { form.vatID = QStringLiteral("DE123456789"); });
    // canProceed() covers hard problems only, so a doubtful check digit leaves it true and
    // advance() raises the question instead. For DE123456789 the first eight digits call for an 8
    // at the end, not a 9.
    EXPECT_TRUE(first.canProceed());
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::needsIdentifierConfirmation);
    EXPECT_EQ(first.activeStep(), Step::tax);
    ASSERT_EQ(first.unconfirmedFindings(Step::tax).size(), 1);
    EXPECT_EQ(first.unconfirmedFindings(Step::tax).first().message,
        IdentifierChecks::vatIDHint(QStringLiteral("DE123456789")));
    // Confirming doesn't move the wizard; advance() has to be called again. The confirmation
    // outlasts going back and forth as long as the value stays the same.
    first.confirmFindings(Step::tax);
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::moved);
    first.goBack();
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::moved);

    // A wrong IBAN blocks only the bank step; going back keeps every input.
    first.editForm([](OnboardingForm& form) { form.iban = QStringLiteral("DE89 3704 0044 0532 0130 01"); });
    // The active step is now the bank step. One step back, canProceed() is true again because it
    // judges the active step and not the whole form.
    EXPECT_FALSE(first.canProceed());
    first.goBack();
    EXPECT_TRUE(first.canProceed());
    first.goForward();
    EXPECT_EQ(first.form().iban, QStringLiteral("DE89 3704 0044 0532 0130 01"));
    first.editForm([](OnboardingForm& form) { form.iban = QStringLiteral("DE89 3704 0044 0532 0130 00"); });
    EXPECT_TRUE(first.canProceed());
    EXPECT_TRUE(first.isLastStep());
    // There is no step after the bank step, so advance() refuses although canProceed() is true.
    // The last page is left through finish().
    EXPECT_EQ(first.advance(), OnboardingWizard::AdvanceOutcome::refused);
}

TEST_F(OnboardingStoreTest, FirstCompanyIsTheMainProfileWithTheNewCompanyDesign)
{
    OnboardingWizard wizard(Purpose::initialSetup);
    wizard.editForm([](OnboardingForm& form) { form = filledForm(CompanyCountry::austria); });
    wizard.setLogoData(QByteArray("logo"));
    // finish() is called straight from the welcome step: it takes the form as it is and doesn't
    // need the steps to have been walked through.
    const Result<CompanyScope> created = wizard.finish(view(), *m_company);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.value(), CompanyScope::main());
    const QList<CompanyProfile*> profiles = CompanyProfile::fetchAll(view());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first()->country(), QStringLiteral("AT"));
    EXPECT_EQ(profiles.first()->designSettings(), DesignSettings::standard());
    EXPECT_EQ(profiles.first()->logoData(), QByteArray("logo"));
    // finish() saves by itself, so the caller has nothing left to save.
    EXPECT_FALSE(view().hasPendingChanges());
    // The active company knows it at once.
    EXPECT_EQ(m_company->profile(), profiles.first());
}

TEST_F(OnboardingStoreTest, FurtherCompanyTakesCopiedSettingsAndItsFirstInvoiceNumber)
{
    CompanyProfile* main = insertMainProfile(view(), QStringLiteral("Muster GmbH"));
    main->setInvoiceNumberPrefix(QStringLiteral("MU-"));
    main->setDatevBeraterNumber(QStringLiteral("12345"));
    main->setCustomInvoiceNumbers(true);
    main->setIban(QStringLiteral("DE89370400440532013000"));
    ASSERT_SAVED(view());
    m_company->refresh(view());
    {
        DocumentNumbering numbering(view());
        // Gives the main company a counter of its own at 77. The test reads it again at the end,
        // to show that the new company's 42 went to a different sequence.
        ASSERT_TRUE(numbering.resetNextNumber(QStringLiteral("invoice"), main, 77).ok());
        ASSERT_SAVED(view());
    }

    OnboardingWizard wizard(Purpose::additionalCompany);
    wizard.prepareAdditionalCompany(*m_company);
    // A further company starts in the active company's country.
    EXPECT_EQ(wizard.form().country, CompanyCountry::germany);
    // Replacing the whole form also changes the country from Germany to France. That difference is
    // what keeps the DATEV number and the custom invoice numbers from being copied.
    wizard.editForm([](OnboardingForm& form) {
        form = filledForm(CompanyCountry::france);
        form.iban = QStringLiteral("FR76 3000 6000 0112 3456 7890 189");
    });
    wizard.setNextInvoiceNumberText(QStringLiteral(" 42 "));
    const Result<CompanyScope> created = wizard.finish(view(), *m_company);
    ASSERT_TRUE(created.ok()) << qPrintable(created.error().fullDescription());

    // A static_cast of a null pointer stays null, so the check below still catches a company that
    // was not found.
    auto* company = static_cast<AdditionalCompany*>(CompanyDirectory::profile(created.value(), view()));
    ASSERT_NE(company, nullptr);
    // The prefix arrives without any call to setCopiesSettings(), so copying is the default for a
    // further company.
    EXPECT_EQ(company->invoiceNumberPrefix(), QStringLiteral("MU-"));
    // DATEV only within one country; no custom numbers in France; the form's bank data win.
    EXPECT_EQ(company->datevBeraterNumber(), std::nullopt);
    EXPECT_FALSE(company->customInvoiceNumbers());
    EXPECT_EQ(company->iban(), QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
    EXPECT_EQ(company->country(), QStringLiteral("FR"));

    DocumentNumbering numbering(view());
    // The further company's counter is stored under a key built from the sequence name and the
    // company, whereas the main company's is read below under plain "invoice".
    const QString key = SequenceKey::storageKey(QStringLiteral("invoice"), company);
    EXPECT_EQ(numbering.peekNext(key, company).valueOr(-1), 42);
    // The main company's sequence is its own.
    EXPECT_EQ(numbering.peekNext(QStringLiteral("invoice"), main).valueOr(-1), 77);
}

TEST_F(OnboardingStoreTest, WithoutCopyTheFurtherCompanyStartsWithTheNewCompanyDesign)
{
    CompanyProfile* main = insertMainProfile(view(), QStringLiteral("Muster GmbH"));
    main->setInvoiceNumberPrefix(QStringLiteral("MU-"));
    ASSERT_SAVED(view());
    m_company->refresh(view());
    OnboardingWizard wizard(Purpose::additionalCompany);
    wizard.editForm([](OnboardingForm& form) { form = filledForm(CompanyCountry::switzerland); });
    // With copying off, the prefix is the "RE-" of a new company and not the main company's "MU-".
    // The number field stays empty too, so finish() creates no sequence at all.
    wizard.setCopiesSettings(false);
    const Result<CompanyScope> created = wizard.finish(view(), *m_company);
    ASSERT_TRUE(created.ok());
    CompanyProfile* company = CompanyDirectory::profile(created.value(), view());
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->invoiceNumberPrefix(), QStringLiteral("RE-"));
    EXPECT_EQ(company->designSettings(), DesignSettings::standard());
    // Nothing was numbered.
    EXPECT_EQ(count(view(), DocumentSequence::entityDescription()), 0);
}

TEST_F(OnboardingStoreTest, AFailedFinishLeavesNothingAndKeepsTheInput)
{
    insertMainProfile(view(), QStringLiteral("Muster GmbH"));
    ASSERT_SAVED(view());
    m_company->refresh(view());
    ASSERT_TRUE(makeEverySaveFail(view()));
    // Capturing starts after the setup, so the single entry expected below comes from finish().
    LogCapture log("com.vorlix.Tallwick.Speichern");

    OnboardingWizard wizard(Purpose::additionalCompany);
    wizard.editForm([](OnboardingForm& form) { form = filledForm(CompanyCountry::austria); });
    wizard.setNextInvoiceNumberText(QStringLiteral("42"));
    // A copy taken before finish(), to compare the form with afterwards.
    const OnboardingForm typed = wizard.form();
    const Result<CompanyScope> created = wizard.finish(view(), *m_company);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(wizard.form(), typed);
    EXPECT_EQ(wizard.nextInvoiceNumberText(), QStringLiteral("42"));
    // Neither the company nor its counter stays in the context.
    EXPECT_EQ(CompanyDirectory::additionalCompanies(true, view()).size(), 0);
    EXPECT_EQ(count(view(), DocumentSequence::entityDescription()), 0);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().contains(QStringLiteral("Aktion nicht gespeichert")));

    // With the obstacle gone the same input is saved.
    view().rollback();
    // The same wizard finishes a second time without any new input, so a failed attempt must leave
    // it usable.
    const Result<CompanyScope> retried = wizard.finish(view(), *m_company);
    ASSERT_TRUE(retried.ok());
    // Closing and opening the store again makes the count below come from what was really saved
    // and not from objects still held in the old context.
    closeController();
    openController();
    EXPECT_EQ(CompanyDirectory::additionalCompanies(true, view()).size(), 1);
}

TEST_F(OnboardingStoreTest, DeviceTokenIsCreatedOnceAndReplacesInvalidValues)
{
    // Starts without a stored token, so the first call has to create one. The second call must
    // return the same number, which shows that it was stored.
    defaults().remove(QString::fromLatin1(DeviceToken::defaultsKey));
    const qint64 token = DeviceToken::current(defaults());
    EXPECT_GE(token, 1);
    EXPECT_EQ(DeviceToken::current(defaults()), token);
    // A valid token is at least 1. Zero and negative values found in the defaults are replaced and
    // not handed out.
    for (qint64 stored : { qint64(0), qint64(-5) }) {
        defaults().setValue(QString::fromLatin1(DeviceToken::defaultsKey), stored);
        EXPECT_GE(DeviceToken::current(defaults()), 1);
    }
}

// The Swiss UID in the tax number field goes through the VAT ID's check digit, as in the company
// profile: CHE-116.281.711 is asked about before the tax step moves on.
TEST(OnboardingWizardTest, TheSwissUIDIsAskedAboutLikeTheVATID)
{
    OnboardingWizard wizard(Purpose::initialSetup);
    wizard.editForm([](OnboardingForm& form) { form = filledForm(CompanyCountry::switzerland); });
    // Two moves lead from the welcome page over the company step to the tax step. They are
    // asserted because the findings below belong to that step.
    ASSERT_EQ(wizard.advance(), OnboardingWizard::AdvanceOutcome::moved);
    ASSERT_EQ(wizard.advance(), OnboardingWizard::AdvanceOutcome::moved);
    ASSERT_EQ(wizard.activeStep(), Step::tax);
    // The weighted sum of the digits 11628171 is 132, which is 12 times 11, so the check digit
    // must be 0. The number ending in 711 is therefore questioned, and the one ending in 710 is
    // accepted.
    wizard.editForm([](OnboardingForm& form) { form.taxNumber = QStringLiteral("CHE-116.281.711"); });
    EXPECT_EQ(wizard.advance(), OnboardingWizard::AdvanceOutcome::needsIdentifierConfirmation);
    ASSERT_EQ(wizard.unconfirmedFindings(Step::tax).size(), 1);
    EXPECT_EQ(wizard.unconfirmedFindings(Step::tax).first().name, QStringLiteral("taxNumber"));
    // Correcting the value removes the finding without a call to confirmFindings(), because
    // findings are worked out from the current form.
    wizard.editForm([](OnboardingForm& form) { form.taxNumber = QStringLiteral("CHE-116.281.710"); });
    EXPECT_TRUE(wizard.unconfirmedFindings(Step::tax).isEmpty());
}
