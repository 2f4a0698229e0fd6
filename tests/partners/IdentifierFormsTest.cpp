// The same bad identifiers typed into every form that takes identifiers — onboarding, company profile,
// client, supplier, DATEV settings — and read by the receipt recognition into a supplier draft: every
// form finds the same fault in the same field, refuses the same values and asks about the same others.
#include "company/CompanyProfileForm.h"
#include "company/onboarding/OnboardingForm.h"
#include "datev/DatevSettingsForm.h"
#include "model/IdentifierChecks.h"
#include "model/Supplier.h"
#include "model/SupplierDraft.h"
#include "partners/ClientForm.h"
#include "partners/SupplierForm.h"

#include "StoreTestSupport.h"

#include <QMap>

namespace {

using IdentifierChecks::Finding;

// The bad values of the report that brought these checks together, and a few of their kind.
struct Bad
{
    const char* field;
    const char* text;
    bool refuses;
};
const Bad badValues[] = {
    { "vatID", "DE123456789", false },
    { "postalCode", "1011", false },
    { "bic", "XYZ", false },
    { "email", "anna@firma", false },
    { "phone", "0170 abc", false },
    { "iban", "DE89370400440532013001", true },
};

// Field name → (refuses, message) of each finding.
QMap<QString, std::pair<bool, QString>> verdicts(const QList<Finding>& findings)
{
    QMap<QString, std::pair<bool, QString>> byField;
    for (const Finding& finding : findings)
        byField.insert(finding.name, { finding.refuses, finding.message });
    return byField;
}

QString bad(const char* field)
{
    for (const Bad& value : badValues) {
        if (QLatin1String(value.field) == QLatin1String(field))
            return QString::fromUtf8(value.text);
    }
    return {};
}

class IdentifierFormsTest : public StoreTest
{
protected:
    // What every form must say about the bad values it has a field for.
    void expectTheSharedVerdicts(
        const char* form, const QList<IdentifierChecks::Field>& fields, QStringList expectedFields)
    {
        const QMap<QString, std::pair<bool, QString>> found = verdicts(IdentifierChecks::findings(fields));
        expectedFields.sort();
        QStringList foundFields = found.keys();
        foundFields.sort();
        EXPECT_EQ(foundFields, expectedFields) << form;
        for (const Bad& value : badValues) {
            const auto it = found.constFind(QString::fromLatin1(value.field));
            if (it == found.constEnd())
                continue;
            EXPECT_EQ(it->first, value.refuses) << form << " " << value.field;
            EXPECT_FALSE(it->second.isEmpty()) << form << " " << value.field;
        }
    }
};

TEST_F(IdentifierFormsTest, EveryFormRefusesOrAsksAboutTheSameBadValues)
{
    OnboardingForm onboarding(QStringLiteral("DE"));
    onboarding.vatID = bad("vatID");
    onboarding.postalCode = bad("postalCode");
    onboarding.bic = bad("bic");
    onboarding.email = bad("email");
    onboarding.phone = bad("phone");
    onboarding.iban = bad("iban");
    using OnboardingField = OnboardingForm::Field;
    expectTheSharedVerdicts("onboarding",
        onboarding.identifierFields({ OnboardingField::postalCode, OnboardingField::email, OnboardingField::phone,
            OnboardingField::vatID, OnboardingField::iban, OnboardingField::bic }),
        { "vatID", "postalCode", "bic", "email", "phone", "iban" });
    // The onboarding's own line under each field says the same; the IBAN blocks "Weiter".
    EXPECT_EQ(onboarding.fieldText(OnboardingField::postalCode),
        IdentifierChecks::postalCodeHint(bad("postalCode"), QStringLiteral("DE")));
    EXPECT_EQ(onboarding.fieldText(OnboardingField::vatID), IdentifierChecks::vatIDHint(bad("vatID")));
    EXPECT_TRUE(onboarding.problem(OnboardingField::iban).has_value());

    CompanyProfileForm profile;
    profile.edit([](CompanyProfileForm::Values& v) {
        v.vatID = bad("vatID");
        v.postalCode = bad("postalCode");
        v.bic = bad("bic");
        v.email = bad("email");
        v.phone = bad("phone");
        v.iban = bad("iban");
    });
    expectTheSharedVerdicts(
        "profile", profile.identifierFields(), { "vatID", "postalCode", "bic", "email", "phone", "iban" });
    // Asked once: kept values are not asked about again, a changed one is.
    EXPECT_EQ(profile.unconfirmedFindings().size(), 5);
    profile.confirmFindings();
    EXPECT_TRUE(profile.unconfirmedFindings().isEmpty());
    profile.edit([](CompanyProfileForm::Values& v) { v.postalCode = QStringLiteral("101"); });
    ASSERT_EQ(profile.unconfirmedFindings().size(), 1);
    EXPECT_EQ(profile.unconfirmedFindings().first().name, QStringLiteral("postalCode"));

    ClientForm client;
    client.country = QStringLiteral("DE");
    client.vatID = bad("vatID");
    client.postalCode = bad("postalCode");
    client.email = bad("email");
    client.phone = bad("phone");
    client.usesDirectDebit = true;
    client.debtorIBAN = bad("iban");
    QList<IdentifierChecks::Field> clientFields = client.identifierFields();
    for (IdentifierChecks::Field& field : clientFields) {
        if (field.name == QLatin1String("debtorIBAN"))
            field.name = QStringLiteral("iban");
    }
    expectTheSharedVerdicts("client", clientFields, { "vatID", "postalCode", "email", "phone", "iban" });
    // The refused account keeps Save disabled with its name in the banner.
    client.lastName = QStringLiteral("Berger");
    client.street = QStringLiteral("Hauptstr. 1");
    client.city = QStringLiteral("Berlin");
    client.mandateReference = QStringLiteral("M-1");
    ClientCompanyFacts company;
    company.hasProfile = true;
    company.country = QStringLiteral("DE");
    company.hasCreditorID = true;
    EXPECT_EQ(client.missingFields(company), QStringList { QStringLiteral("Schuldner-IBAN") });
    EXPECT_EQ(client.vatIDHint(), IdentifierChecks::vatIDHint(bad("vatID")));
    EXPECT_EQ(client.postalCodeHint(), IdentifierChecks::postalCodeHint(bad("postalCode"), QStringLiteral("DE")));

    SupplierForm supplier;
    supplier.name = QStringLiteral("Papierwaren Kunz");
    supplier.countryCode = QStringLiteral("DE");
    supplier.vatID = bad("vatID");
    supplier.postalCode = bad("postalCode");
    supplier.bic = bad("bic");
    supplier.email = bad("email");
    supplier.phone = bad("phone");
    supplier.iban = bad("iban");
    expectTheSharedVerdicts(
        "supplier", supplier.identifierFields(), { "vatID", "postalCode", "bic", "email", "phone", "iban" });
    // The refused account keeps Save disabled with its name in the banner.
    EXPECT_TRUE(supplier.fieldIssues().contains(QStringLiteral("IBAN")));

    // The receipt recognition's draft: nobody to ask, so every faulty identifier stays out.
    SupplierDraft draft;
    draft.name = QStringLiteral("Papierwaren Kunz");
    draft.countryCode = QStringLiteral("DE");
    draft.vatID = bad("vatID");
    draft.postalCode = bad("postalCode");
    draft.bic = bad("bic");
    draft.email = bad("email");
    draft.phone = bad("phone");
    draft.iban = bad("iban");
    expectTheSharedVerdicts(
        "draft", draft.identifierFields(), { "vatID", "postalCode", "bic", "email", "phone", "iban" });
    Supplier* made = draft.makeSupplier(std::nullopt, view());
    EXPECT_EQ(made->vatID(), std::nullopt);
    EXPECT_EQ(made->postalCode(), std::nullopt);
    EXPECT_EQ(made->email(), std::nullopt);
    EXPECT_EQ(made->phone(), std::nullopt);
    EXPECT_EQ(made->iban(), std::nullopt);
    EXPECT_EQ(made->bic(), std::nullopt);
    EXPECT_EQ(made->name(), QStringLiteral("Papierwaren Kunz"));

    // The DATEV numbers: refused in the settings, as the export refuses them.
    DatevSettingsForm datev;
    datev.beraterNumber = QStringLiteral("29;98");
    datev.mandantNumber = QStringLiteral("0");
    const QList<Finding> datevFindings = IdentifierChecks::findings(datev.identifierFields());
    ASSERT_EQ(datevFindings.size(), 2);
    EXPECT_TRUE(datevFindings[0].refuses && datevFindings[1].refuses);
    EXPECT_EQ(datevFindings[0].name, QStringLiteral("beraterNumber"));
    EXPECT_EQ(datevFindings[1].name, QStringLiteral("mandantNumber"));
}

TEST_F(IdentifierFormsTest, GoodValuesPassEveryForm)
{
    OnboardingForm onboarding(QStringLiteral("CH"));
    onboarding.vatID = QStringLiteral("CHE-116.281.710 MWST");
    onboarding.postalCode = QStringLiteral("4051");
    onboarding.email = QStringLiteral("studio@brunner.ch");
    onboarding.iban = QStringLiteral("CH93 0076 2011 6238 5295 7");
    onboarding.bic = QStringLiteral("UBSWCHZH80A");
    using OnboardingField = OnboardingForm::Field;
    EXPECT_TRUE(IdentifierChecks::findings(
        onboarding.identifierFields({ OnboardingField::postalCode, OnboardingField::email, OnboardingField::phone,
            OnboardingField::vatID, OnboardingField::iban, OnboardingField::bic }))
                    .isEmpty());

    CompanyProfileForm profile;
    profile.applyCountry(CompanyCountry::switzerland);
    profile.edit([](CompanyProfileForm::Values& v) {
        v.vatID = QStringLiteral("CHE-116.281.710 MWST");
        v.taxNumber = QStringLiteral("CHE-116.281.710");
        v.postalCode = QStringLiteral("4051");
        v.iban = QStringLiteral("CH93 0076 2011 6238 5295 7");
        v.qrIban = QStringLiteral("CH44 3199 9123 0008 8901 2");
    });
    EXPECT_TRUE(profile.identifierFindings().isEmpty());
    // A regular account in the QR-IBAN field, or one check digit off, is refused like a wrong IBAN.
    for (const char* wrong : { "CH93 0076 2011 6238 5295 7", "CH44 3199 9123 0008 8901 3", "CHE-116.281.711" }) {
        profile.edit([wrong](CompanyProfileForm::Values& v) { v.qrIban = QString::fromUtf8(wrong); });
        const QList<Finding> refused = IdentifierChecks::refusing(profile.identifierFindings());
        ASSERT_EQ(refused.size(), 1) << wrong;
        EXPECT_EQ(refused.first().name, QStringLiteral("qrIban")) << wrong;
    }
    // The UID of the report with a wrong check digit, in the VAT ID and the tax number alike.
    profile.edit([](CompanyProfileForm::Values& v) {
        v.qrIban.clear();
        v.vatID = QStringLiteral("CHE-116.281.711 MWST");
        v.taxNumber = QStringLiteral("CHE-116.281.711");
    });
    QStringList asked;
    for (const Finding& finding : profile.unconfirmedFindings())
        asked << finding.name;
    EXPECT_EQ(asked, (QStringList { "vatID", "taxNumber" }));
    // Onboarding finds the same in the same fields and says the same words under them; a German
    // company has no UID to check in its tax number.
    onboarding.vatID = QStringLiteral("CHE-116.281.711 MWST");
    onboarding.taxNumber = QStringLiteral("CHE-116.281.711");
    QStringList onboardingAsked;
    for (const Finding& finding : IdentifierChecks::asking(IdentifierChecks::findings(
             onboarding.identifierFields({ OnboardingField::vatID, OnboardingField::taxNumber }))))
        onboardingAsked << finding.name;
    EXPECT_EQ(onboardingAsked, asked);
    EXPECT_EQ(onboarding.fieldText(OnboardingField::taxNumber), IdentifierChecks::vatIDHint(onboarding.taxNumber));
    OnboardingForm german(QStringLiteral("DE"));
    german.taxNumber = QStringLiteral("12/345/67890");
    EXPECT_TRUE(german.identifierFields({ OnboardingField::taxNumber }).isEmpty());

    DatevSettingsForm datev;
    datev.beraterNumber = QStringLiteral("29098");
    datev.mandantNumber = QStringLiteral("10001");
    EXPECT_TRUE(IdentifierChecks::findings(datev.identifierFields()).isEmpty());
}

} // namespace
