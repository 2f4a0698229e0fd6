// The settings a new company takes over from the active one.
#include "StoreTestSupport.h"

#include "catalog/CompanySettingsCopy.h"
#include "catalog/CustomUnitList.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// Checks what `copyCompanySettings()` carries from one company to another, and what it leaves
// behind or clears on the target. The fixture puts an empty source and an empty target into the
// store view for each test; a test fills the source, runs the copy for a target country and reads
// the target's getters. Two rules depend on that country: DATEV settings and custom invoice
// numbers. The test bodies save nothing, so the results are read from the objects in memory.
class CompanySettingsCopyTest : public StoreTest
{
protected:
    // The base set-up has to come first, as both inserts work on `view()`.
    void SetUp() override
    {
        StoreTest::SetUp();
        source = view().insert<CompanyProfile>();
        target = view().insert<AdditionalCompany>();
    }

    // Both objects are created through `view().insert()` and not deleted here. GoogleTest builds a
    // new fixture for each test, so nothing set in one test reaches the next.
    CompanyProfile* source = nullptr;
    AdditionalCompany* target = nullptr;
};

TEST_F(CompanySettingsCopyTest, GeneralSettingsAreCopiedEmptyValuesIncludedAndIdentityIsNot)
{
    // The two counts pin the attribute lists: a setting added to or dropped from either list fails
    // here until the number is changed on purpose.
    EXPECT_EQ(CompanySettingsCopy::generalAttributes().size(), 44);
    EXPECT_EQ(CompanySettingsCopy::datevAttributes().size(), 18);
    source->setInvoiceNumberPrefix(QStringLiteral("R"));
    source->setDefaultPaymentTermDays(30);
    source->setPaymentQRCodeEnabled(false);
    source->setEmailBodyTemplate(QStringLiteral("Guten Tag"));
    // The source is empty here while the target already has a text. A copy that skipped empty
    // values would leave "eigener Kopftext" standing.
    source->setDefaultHeaderNote(std::nullopt);
    source->setCompanyName(QStringLiteral("Quelle GmbH"));
    source->setIban(QStringLiteral("DE02120300000000202051"));
    source->setLogoData(QByteArray("logo"));
    target->setDefaultHeaderNote(QStringLiteral("eigener Kopftext"));
    target->setCompanyName(QStringLiteral("Neu GmbH"));

    CompanySettingsCopy::copyCompanySettings(*source, *target, CompanyCountry::germany);
    // This loop compares by name, so it would also pass if `value()` gave the same empty result on
    // both sides. The typed getters after it rule that out for some of the settings.
    for (const QString& name : CompanySettingsCopy::generalAttributes())
        EXPECT_EQ(target->value(name), source->value(name)) << name.toStdString();
    EXPECT_EQ(target->invoiceNumberPrefix(), QStringLiteral("R"));
    EXPECT_EQ(target->defaultPaymentTermDays(), 30);
    EXPECT_FALSE(target->paymentQRCodeEnabled());
    EXPECT_FALSE(target->defaultHeaderNote().has_value());
    // Name, IBAN and logo are set on the source: the target keeps its own name, and its empty IBAN
    // and logo stay empty.
    EXPECT_EQ(target->companyName(), QStringLiteral("Neu GmbH"));
    EXPECT_FALSE(target->iban().has_value());
    EXPECT_FALSE(target->logoData().has_value());
}

TEST_F(CompanySettingsCopyTest, DatevSettingsOnlyWithinOneCountry)
{
    struct Case
    {
        QString sourceCountry;
        CompanyCountry targetCountry;
        bool copied;
    };
    // An empty or unknown source country counts as Germany, so "XX" to Germany copies and an empty
    // country to Austria does not. Case is ignored: "at" matches Austria.
    const QList<Case> cases = {
        { QString(), CompanyCountry::germany, true },
        { QStringLiteral("XX"), CompanyCountry::germany, true },
        { QString(), CompanyCountry::austria, false },
        { QStringLiteral("at"), CompanyCountry::austria, true },
        { QStringLiteral("AT"), CompanyCountry::germany, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceCountry.toStdString());
        // A new target for each case, since values copied by an earlier case would still be there
        // when a later one expects none.
        auto* fresh = view().insert<AdditionalCompany>();
        source->setCountry(c.sourceCountry);
        source->setDatevEnabled(true);
        source->setDatevSammeldebitorAccount(QStringLiteral("10000"));
        source->setDatevAccountMappingData(QByteArray("{}"));
        CompanySettingsCopy::copyCompanySettings(*source, *fresh, c.targetCountry);
        EXPECT_EQ(fresh->datevEnabled(), c.copied);
        EXPECT_EQ(fresh->datevSammeldebitorAccount().has_value(), c.copied);
        EXPECT_EQ(fresh->datevAccountMappingData().has_value(), c.copied);
    }
}

TEST_F(CompanySettingsCopyTest, DesignComesWithoutLetterhead)
{
    // The letterhead values differ from the defaults expected below, for example 60 against 93 for
    // `contentTopMM`, so a letterhead that slipped through is noticed.
    source->setDesignSettingsData(QJsonDocument(QJsonObject {
        { "template", "modern" },
        { "fontFamily", "georgia" },
        { "showPaymentTerms", false },
        { "letterhead",
            QJsonObject { { "enabled", true }, { "contentTopMM", 60 }, { "contentBottomMM", 20 }, { "hideLogo", true },
                { "hideSenderLine", true }, { "hideFooter", true }, { "showPageNumbers", true },
                { "continuationTopMM", 30 } } },
    }).toJson());
    source->setLetterheadPDFData(QByteArray("%PDF-1.4"));
    CompanySettingsCopy::copyCompanySettings(*source, *target, CompanyCountry::germany);
    ASSERT_TRUE(target->designSettingsData().has_value());
    const QJsonObject design = QJsonDocument::fromJson(*target->designSettingsData()).object();
    EXPECT_EQ(design.value("template").toString(), QStringLiteral("modern"));
    EXPECT_EQ(design.value("fontFamily").toString(), QStringLiteral("georgia"));
    // The fallback is true, so a missing key fails as well as a wrong value.
    EXPECT_FALSE(design.value("showPaymentTerms").toBool(true));
    // The whole object is compared: a leftover `continuationTopMM` would fail too.
    EXPECT_EQ(design.value("letterhead").toObject(),
        (QJsonObject { { "enabled", false }, { "contentTopMM", 93 }, { "contentBottomMM", 33.5 }, { "hideLogo", false },
            { "hideSenderLine", false }, { "hideFooter", false }, { "showPageNumbers", false } }));
    EXPECT_FALSE(target->letterheadPDFData().has_value());

    // Without a stored design of its own the source has the standard design, which is no data.
    auto* plain = view().insert<CompanyProfile>();
    // The target gets a design first, so that the empty result shows it was cleared and not just
    // left alone.
    target->setDesignSettingsData(QByteArray("{\"infoBlockAlignment\":\"right\"}"));
    CompanySettingsCopy::copyCompanySettings(*plain, *target, CompanyCountry::germany);
    EXPECT_FALSE(target->designSettingsData().has_value());
}

TEST_F(CompanySettingsCopyTest, FranceNeverGetsCustomInvoiceNumbers)
{
    source->setCustomInvoiceNumbers(true);
    CompanySettingsCopy::copyCompanySettings(*source, *target, CompanyCountry::france);
    EXPECT_FALSE(target->customInvoiceNumbers());
    // The same source, still with the flag set, goes to a German company, which shows that the
    // country decides.
    auto* german = view().insert<AdditionalCompany>();
    CompanySettingsCopy::copyCompanySettings(*source, *german, CompanyCountry::germany);
    EXPECT_TRUE(german->customInvoiceNumbers());
}

TEST_F(CompanySettingsCopyTest, OwnUnitsComeWithTheirRemovedRecords)
{
    CustomUnitList { { CustomUnit { QUuid::createUuid(), "Arbeitswert", "HUR", false },
                         CustomUnit { QUuid::createUuid(), "AW", "HUR", true } } }
        .storeIn(*source);
    CompanySettingsCopy::copyCompanySettings(*source, *target, CompanyCountry::austria);
    EXPECT_EQ(CustomUnitList::of(*target), CustomUnitList::of(*source));
    // Two empty lists would be equal as well; the size proves that both the active unit and the
    // removed record came over.
    EXPECT_EQ(CustomUnitList::of(*target).units.size(), 2);
}
