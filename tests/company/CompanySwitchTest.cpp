// Switching the active company from a screen, and the per-window presenter of the company sheets.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanySheetPresenter.h"
#include "company/CompanySwitch.h"

#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

using namespace CompanyTestSupport;

// Follows a company switch from request to confirmation, then checks the signals of the sheet
// presenter. A request either changes nothing, switches at once, or parks its target in `pending`
// until confirm() carries it out; the probe for unsaved input decides between the last two.
class CompanySwitchTest : public StoreTest
{
protected:
    void TearDown() override
    {
        // The probe is set through a static call and outlives the test, while its lambda refers to
        // the test's local variables, so it must be cleared here.
        CompanySwitch::setUnsavedInputProbe({});
        StoreTest::TearDown();
    }
};

TEST_F(CompanySwitchTest, AsksFirstWhileAnyEditorHoldsUnsavedInput)
{
    insertMainProfile(view(), QStringLiteral("Korn"));
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Mehl GmbH"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    const CompanyScope target = CompanyScope::additional(second->id());
    const QString key = QString::fromLatin1(ActiveCompany::storedChoiceKey);
    std::optional<CompanyScope> pending;

    // The active company: nothing happens, nothing is written.
    bool unsaved = true;
    // Captured by reference, so setting `unsaved` later changes the answer without a new probe.
    CompanySwitch::setUnsavedInputProbe([&] { return unsaved; });
    EXPECT_EQ(CompanySwitch::request(CompanyScope::main(), view(), pending, active), CompanySwitch::Outcome::unchanged);
    EXPECT_EQ(pending, std::nullopt);
    EXPECT_FALSE(defaults().contains(key));

    EXPECT_EQ(CompanySwitch::request(target, view(), pending, active), CompanySwitch::Outcome::needsConfirmation);
    EXPECT_EQ(pending, target);
    EXPECT_EQ(active.scope(), CompanyScope::main());
    EXPECT_FALSE(defaults().contains(key));

    // Confirming switches although the probe still reports unsaved input, stores the choice and
    // empties `pending`.
    CompanySwitch::confirm(pending, view(), active);
    EXPECT_EQ(pending, std::nullopt);
    EXPECT_EQ(active.scope(), target);
    EXPECT_EQ(defaults().stringValue(key), target.storedValue());

    unsaved = false;
    EXPECT_EQ(CompanySwitch::request(CompanyScope::main(), view(), pending, active), CompanySwitch::Outcome::switched);
    EXPECT_EQ(active.scope(), CompanyScope::main());
}

TEST(CompanySheetPresenterTest, PresentReplacesAndDismissClears)
{
    CompanySheetPresenter presenter;
    int changes = 0;
    QObject::connect(&presenter, &CompanySheetPresenter::sheetChanged, [&] { ++changes; });
    presenter.dismiss();
    // Dismissing with no sheet open emits nothing.
    EXPECT_EQ(changes, 0);
    presenter.present(CompanySheet::add);
    presenter.present(CompanySheet::manage);
    EXPECT_EQ(presenter.sheet(), CompanySheet::manage);
    presenter.dismiss();
    EXPECT_EQ(presenter.sheet(), std::nullopt);
    // Two presents and one effective dismiss: replacing a sheet emits one signal, not two.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(CompanySheets::fromRawValue(QStringLiteral("newCompanyProfile")), CompanySheet::newCompanyProfile);
    EXPECT_EQ(CompanySheets::rawValue(CompanySheet::add), QStringLiteral("add"));
}
