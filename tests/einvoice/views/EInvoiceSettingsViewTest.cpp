// The e-invoice settings page: its switch, how every open page follows it, the country note and
// the company line; rendered for a look.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "company/ActiveCompany.h"
#include "einvoice/settings/EInvoiceSettings.h"
#include "einvoice/settings/views/EInvoiceSettingsView.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernToggle.h"

#include <QTest>

#include "LayoutCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Opens real settings pages on a test store and checks that they follow changes made elsewhere. A
// test inserts companies, then calls page(), which saves them, refreshes the active company and
// shows the widget; changes after that must reach the open page by themselves. The pages share the
// fixture's defaults and active company, so several open at once behave like windows of one
// application. Two tests also draw the page to a picture and check its layout.
class EInvoiceSettingsViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // Needs the defaults that the base SetUp() prepares, so it comes after it; TearDown() goes
        // in the reverse order.
        active = std::make_unique<ActiveCompany>(defaults());
    }
    void TearDown() override
    {
        active.reset();
        // The language is set through a static call and would otherwise carry over into later
        // tests.
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }
    CompanyProfile* profile(const QString& country)
    {
        auto* made = view().insert<CompanyProfile>();
        made->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        made->setCountry(country);
        return made;
    }
    std::unique_ptr<EInvoiceSettingsView> page(int width = 1000)
    {
        // Saving comes before the refresh so that the active company is read from stored data.
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        auto made = std::make_unique<EInvoiceSettingsView>(defaults(), *active, view());
        made->resize(width, 900);
        made->show();
        TestSupport::deliverQueued();
        return made;
    }
    static void render(QWidget* widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(RENDER_DIR), name), testing::IsEmpty());
    }
    std::unique_ptr<ActiveCompany> active;
};

TEST_F(EInvoiceSettingsViewTest, HybridSwitchIsStoredAndFollowedByEveryOpenPage)
{
    profile(QStringLiteral("DE"));
    EXPECT_TRUE(EInvoiceSettings::exportsHybrid(defaults())) << "on for a fresh installation";
    auto first = page();
    // Both pages must be open before the click, or the second would just read the stored value
    // when it is built.
    auto second = page();
    EXPECT_TRUE(first->hybridToggle()->isOn());
    render(first.get(), QStringLiteral("einvoice-settings.png"));

    QTest::mouseClick(first->hybridToggle(), Qt::LeftButton);
    // A missing key would give an invalid QVariant, so this shows that false was really written.
    EXPECT_EQ(defaults().value(EInvoiceSettings::defaultExportHybridKey), QVariant(false));
    EXPECT_FALSE(EInvoiceSettings::exportsHybrid(defaults()));
    EXPECT_FALSE(second->hybridToggle()->isOn()) << "the other window follows at once";
    EXPECT_FALSE(defaults().contains(EInvoiceSettings::enableZUGFeRDKey));

    EInvoiceSettings::setExportsHybrid(defaults(), true);
    EXPECT_TRUE(first->hybridToggle()->isOn());
    EXPECT_TRUE(second->hybridToggle()->isOn());
}

TEST_F(EInvoiceSettingsViewTest, CountryNoteFollowsTheCompany)
{
    const QString german = EInvoiceSettings::legalText(nullptr);
    EXPECT_TRUE(german.startsWith(QLatin1String("Deutschland:")));
    struct Case
    {
        const char* country;
        const char* begins;
    };
    for (const Case& c : { Case { "at", "Österreich:" }, Case { "CH", "Schweiz:" }, Case { "FR", "Frankreich:" },
             Case { "LU", "Luxemburg:" }, Case { "NL", "Niederlande:" }, Case { "IT", "Deutschland:" },
             Case { "", "Deutschland:" } }) {
        // The profile is never saved; legalText() gets it directly. Lower-case "at" is accepted,
        // while IT and an empty country fall back to the German note.
        auto* company = view().insert<CompanyProfile>();
        company->setCountry(QString::fromUtf8(c.country));
        EXPECT_TRUE(EInvoiceSettings::legalText(company).startsWith(QString::fromUtf8(c.begins))) << c.country;
    }
    // Drops the seven profiles from the loop. Otherwise page() would save them, and the check
    // without a profile below would fail.
    view().rollback();

    auto empty = page();
    EXPECT_EQ(empty->legalText(), german) << "no profile: the German note";
    CompanyProfile* company = profile(QStringLiteral("at"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    // There is no refresh() here: the open page has to notice the save by itself, possibly a
    // little later. The wait does not fail the test, so the condition is checked again afterwards.
    TestSupport::waitUntil([&] { return empty->legalText().startsWith(QStringLiteral("Österreich:")); });
    EXPECT_TRUE(empty->legalText().startsWith(QStringLiteral("Österreich:"))) << "follows the profile as it comes";
    company->setCountry(QStringLiteral("NL"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TestSupport::waitUntil([&] { return empty->legalText().startsWith(QLatin1String("Niederlande:")); });
    EXPECT_TRUE(empty->legalText().startsWith(QLatin1String("Niederlande:")));
}

TEST_F(EInvoiceSettingsViewTest, CompanyLineOnlyWithSeveralCompaniesAndPaddingByWidth)
{
    profile(QStringLiteral("DE"));
    auto single = page();
    EXPECT_FALSE(single->showsCompanyLine());
    EXPECT_EQ(single->outerPadding(), 24);

    auto* second = view().insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Zweitfirma"));
    // Saves the second company and opens a narrow page. The padding drops from 24 at width 1000 to
    // 16 at 620, so the switch lies somewhere between.
    auto several = page(620);
    EXPECT_TRUE(several->showsCompanyLine());
    EXPECT_EQ(several->outerPadding(), 16);
    render(several.get(), QStringLiteral("einvoice-settings-narrow.png"));
}
