// The catalog item editor's form: article-number proposal and claim, what is written for each
// type, the VAT selection, the unit chips, the labour-cost switch, and failed saves and deletes.
#include "CatalogTestSupport.h"
#include "StoreTestSupport.h"

#include "catalog/CatalogItemEditorModel.h"
#include "catalog/UnitVocabulary.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/SequenceKey.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Drives the catalog item editor model against a test store and compares the form, the stored
// records, the article counter and the failure alerts. The fixture starts with a German interface,
// a company with the prefix "ART-" and an article counter at 4, so the first proposal is ART-005.
// The tests share one path: editor() builds a model and fills its form, setters change the form,
// save() or deleteItem() writes it, and the result is read back through the same view. A presenter
// installed in SetUp collects failure alerts in a list, and TearDown removes it.
struct Alert
{
    QString title;
    QString message;
};

} // namespace

class CatalogItemEditorModelTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first because the lines below already insert and save through
        // view().
        StoreTest::SetUp();
        // The assertions compare German texts such as "Bezeichnung" and "Speichern
        // fehlgeschlagen", so the language is fixed here and does not depend on the machine.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        alerts.clear();
        // The lambda captures this fixture, so it must not stay installed after the test; TearDown
        // replaces it with an empty presenter.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) { alerts.append({ title, message }); });
        profile = view().insert<CompanyProfile>();
        profile->setArticleNumberPrefix(QStringLiteral("ART-"));
        ASSERT_SAVED(view());
        // Comes after the profile is inserted and saved, since articleKey() is derived from the
        // profile.
        setArticleCounter(4);
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }

    // Takes the last number used, not the next one: 4 makes the next proposal 5, shown as ART-005.
    // A failing ASSERT_TRUE leaves only this helper, and it needs the void return type.
    void setArticleCounter(qint64 value)
    {
        DocumentNumbering numbering(view());
        ASSERT_TRUE(numbering.setLastNumber(articleKey(), 0, value).ok());
        ASSERT_SAVED(view());
    }
    // Builds the key from the profile at the time of the call, so the write in SetUp and the later
    // reads address the same counter.
    QString articleKey() const { return SequenceKey::storageKey(QStringLiteral("article"), profile); }
    qint64 articleCounter() { return DocumentNumbering(view()).lastNumber(articleKey(), 0).value(); }

    // A null item opens the form for a new one. A null withProfile falls back to the fixture's
    // profile, so a model without a company cannot be made here and has to be constructed
    // directly. prepareForm() fills the form and sets the state that hasChanges() compares with,
    // so it runs before the model is handed out.
    std::unique_ptr<CatalogItemEditorModel> editor(CatalogItem* item = nullptr, CompanyProfile* withProfile = nullptr)
    {
        auto model = std::make_unique<CatalogItemEditorModel>(
            view(), CompanyScope::main(), withProfile ? withProfile : profile, item);
        model->prepareForm();
        return model;
    }
    // No sort order is requested. Tests therefore take value(0) only when a single item exists,
    // and sort what they collect from several.
    QList<CatalogItem*> items()
    {
        return view().fetch<CatalogItem>(FetchRequest(CatalogItem::entityDescription())).value();
    }

    CompanyProfile* profile = nullptr;
    QList<Alert> alerts;
};

// Follows the counter through three saves: keeping ART-005 moves it from 4 to 5, typing X-1 leaves
// it at 5, and a free text leaves it at 5 as well. Since a proposal alone claims nothing, ART-006
// is offered twice.
TEST_F(CatalogItemEditorModelTest, ProposedArticleNumberIsClaimedOnlyWhenKept)
{
    auto first = editor();
    EXPECT_EQ(first->form().articleNumber, QStringLiteral("ART-005"));
    // The proposed number belongs to the filled form, so opening a new item does not count as an
    // edit.
    EXPECT_FALSE(first->hasChanges());
    first->setName(QStringLiteral("Beratung"));
    ASSERT_TRUE(first->save());
    EXPECT_EQ(articleCounter(), 5);
    EXPECT_EQ(items().value(0)->articleNumber(), QStringLiteral("ART-005"));

    auto second = editor();
    EXPECT_EQ(second->form().articleNumber, QStringLiteral("ART-006"));
    second->setName(QStringLiteral("Montage"));
    second->setArticleNumber(QStringLiteral("X-1"));
    ASSERT_TRUE(second->save());
    EXPECT_EQ(articleCounter(), 5);

    auto third = editor();
    EXPECT_EQ(third->form().articleNumber, QStringLiteral("ART-006"));
    third->setName(QStringLiteral("Hinweis zur Zahlung"));
    third->setItemType(QStringLiteral("text"));
    ASSERT_TRUE(third->save());
    EXPECT_EQ(articleCounter(), 5);

    // Free text has no article number and is listed as "-". Sorting makes the comparison
    // independent of the fetch order.
    QStringList numbers;
    for (CatalogItem* item : items())
        numbers.append(item->articleNumber().value_or(QStringLiteral("-")));
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{ QStringLiteral("-"), QStringLiteral("ART-005"), QStringLiteral("X-1") }));
}

// Gives the priced fields values that differ from the fixed ones, so that any of them leaking into
// the free-text record would show up.
TEST_F(CatalogItemEditorModelTest, FreeTextIsWrittenWithFixedValuesWhateverTheHiddenFieldsHold)
{
    auto model = editor();
    // For a free text two spaces count as filled and are stored untrimmed, while the group name
    // below loses its outer spaces and line break.
    model->setName(QStringLiteral("  "));
    model->setItemDescription(QStringLiteral("versteckt"));
    model->setUnit(QStringLiteral("Stunden"));
    model->setUnitPrice(80.0);
    model->setDefaultQuantity(3);
    model->chooseVAT({ 0.07, false });
    model->setIsLaborCost(true);
    model->setGroupName(QStringLiteral("  Beratung \n"));
    // The type changes last, when the form already holds 80.0, "Stunden" and the 7 % choice;
    // saving has to ignore them.
    model->setItemType(QStringLiteral("text"));
    EXPECT_TRUE(model->missingFields().isEmpty());
    ASSERT_TRUE(model->save());

    CatalogItem* stored = items().value(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->name(), QStringLiteral("  "));
    EXPECT_EQ(stored->itemType(), QStringLiteral("text"));
    EXPECT_FALSE(stored->itemDescription().has_value());
    EXPECT_EQ(stored->unit(), QStringLiteral("Stück"));
    EXPECT_EQ(stored->defaultQuantity(), 1);
    EXPECT_EQ(stored->unitPrice(), 0);
    EXPECT_EQ(stored->vatRate(), 0);
    EXPECT_FALSE(stored->vatCategoryRaw().has_value());
    EXPECT_FALSE(stored->articleNumber().has_value());
    EXPECT_FALSE(stored->isLaborCost());
    EXPECT_EQ(stored->groupName(), QStringLiteral("Beratung"));

    // Switching back shows the hidden values again.
    model->setItemType(QStringLiteral("standard"));
    EXPECT_EQ(model->form().unitPrice, 80.0);
    EXPECT_EQ(model->form().unit, QStringLiteral("Stunden"));
}

// The same empty name is reported under the label the user sees: "Bezeichnung" for a standard
// item, "Text" for a free text.
TEST_F(CatalogItemEditorModelTest, MissingNameNamesTheFieldOfTheType)
{
    auto model = editor();
    EXPECT_EQ(model->missingFields(), QStringList{ QStringLiteral("Bezeichnung") });
    model->setItemType(QStringLiteral("text"));
    EXPECT_EQ(model->missingFields(), QStringList{ QStringLiteral("Text") });
}

// A rate of 0 without a category is undecided, so no card is selected and saving another field
// leaves it undecided. Choosing 0 % stores "Z" and choosing exempt stores "E"; the rate is 0 in
// both cases, so only the category tells them apart.
TEST_F(CatalogItemEditorModelTest, UnconfirmedZeroRateSelectsNoCardUntilOneIsChosen)
{
    CatalogItem* item = CatalogTestSupport::addItem(view(), { QStringLiteral("Porto") });
    item->setVatRate(0);
    ASSERT_SAVED(view());

    auto untouched = editor(item);
    EXPECT_FALSE(untouched->vatSelection().has_value());
    // Changes a field other than the VAT, so the save has something to write while the VAT stays
    // untouched.
    untouched->setUnitPrice(1.5);
    ASSERT_TRUE(untouched->save());
    EXPECT_EQ(item->vatRate(), 0);
    EXPECT_FALSE(item->vatCategoryRaw().has_value());

    auto zero = editor(item);
    zero->chooseVAT({ 0, false });
    EXPECT_EQ(zero->vatSelection(), VATChoice({ 0, false }));
    ASSERT_TRUE(zero->save());
    EXPECT_EQ(item->vatCategoryRaw(), QStringLiteral("Z"));

    auto exempt = editor(item);
    EXPECT_TRUE(exempt->vatSelection().has_value());
    exempt->chooseVAT(VATChoice::exempt());
    ASSERT_TRUE(exempt->save());
    EXPECT_EQ(item->vatCategoryRaw(), QStringLiteral("E"));
    EXPECT_EQ(item->vatRate(), 0);

    // A company whose default is 0 % without category opens new items without a selected card.
    profile->setDefaultVATRate(0);
    // The profile is changed without a save; the next editor sees it because it is given the same
    // object.
    profile->setDefaultVATCategoryRaw(std::nullopt);
    EXPECT_FALSE(editor()->vatSelection().has_value());
    profile->setDefaultVATCategoryRaw(QString());
    EXPECT_TRUE(editor()->vatSelection().has_value());
}

// An item's own unit outside the fixed vocabulary stays selectable: "Palette" is put in front,
// exactly once, and the fixed units remain available.
TEST_F(CatalogItemEditorModelTest, UnknownUnitComesFirstAndOwnUnitsFollowTheFixedOnes)
{
    CatalogItem* item = CatalogTestSupport::addItem(view(), { QStringLiteral("Europalette"), std::nullopt, QStringLiteral("Palette") });
    ASSERT_SAVED(view());
    const QStringList options = editor(item)->unitOptions();
    EXPECT_EQ(options.value(0), QStringLiteral("Palette"));
    EXPECT_EQ(options.count(QStringLiteral("Palette")), 1);
    EXPECT_TRUE(options.contains(QStringLiteral("Stück")));

    // A unit that is one of the fixed ones is not put in front again.
    auto fresh = editor();
    fresh->setUnit(QStringLiteral("Stunden"));
    // Comparing the whole list rules out both a duplicate "Stunden" and a changed order.
    EXPECT_EQ(fresh->unitOptions(), UnitVocabulary::fixedUnits());
}

// Country codes are read without regard to case. An empty or unrecognised value such as "Mars"
// keeps the switch visible; only a recognised country other than Germany hides it.
TEST_F(CatalogItemEditorModelTest, LaborCostSwitchOnlyForGermanOrUnknownCountries)
{
    struct Case
    {
        const char* country;
        bool shown;
    };
    const Case cases[] = { { "DE", true }, { "de", true }, { "", true }, { "Mars", true }, { "AT", false },
        { "ch", false }, { "FR", false }, { "LU", false }, { "NL", false } };
    for (const Case& c : cases) {
        profile->setCountry(QString::fromUtf8(c.country));
        EXPECT_EQ(editor()->showsLaborCost(), c.shown) << c.country;
    }
    // Constructed directly because editor() would replace a null profile with the fixture's.
    // Without a company no article number is proposed, and the labels take the wording checked
    // below.
    auto withoutProfile = std::make_unique<CatalogItemEditorModel>(view(), CompanyScope::main(), nullptr, nullptr);
    withoutProfile->prepareForm();
    EXPECT_TRUE(withoutProfile->showsLaborCost());
    EXPECT_TRUE(withoutProfile->form().articleNumber.isEmpty());
    EXPECT_EQ(withoutProfile->vatCardTitle(), QStringLiteral("MwSt."));
    EXPECT_EQ(withoutProfile->priceLabel(), QStringLiteral("Einzelpreis (netto)"));
}

// Saving claims number 5 along with the new item, so a failed insert has to take the counter back
// to 4 and leave nothing pending in the view. The form keeps the name and ART-005, so the user can
// try again.
TEST_F(CatalogItemEditorModelTest, FailedSaveRollsTheCounterBackAndKeepsTheInput)
{
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CatalogItem"), QStringLiteral("INSERT"));
    auto model = editor();
    model->setName(QStringLiteral("Beratung"));
    EXPECT_FALSE(model->save());
    EXPECT_EQ(articleCounter(), 4);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(model->form().name, QStringLiteral("Beratung"));
    EXPECT_EQ(model->form().articleNumber, QStringLiteral("ART-005"));
    EXPECT_TRUE(model->hasChanges());
    // Lets pending events run before the alerts are counted, as the alert may not have been
    // delivered when save() returns.
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(alerts[0].message.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
}

TEST_F(CatalogItemEditorModelTest, FailedDeleteSaysTheChangeWasReverted)
{
    CatalogItem* item = CatalogTestSupport::addItem(view(), { QStringLiteral("Montage") });
    ASSERT_SAVED(view());
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CatalogItem"), QStringLiteral("DELETE"));
    auto model = editor(item);
    EXPECT_FALSE(model->deleteItem());
    EXPECT_FALSE(item->isDeleted());
    EXPECT_EQ(items().size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    // The closing sentence differs from that of a failed save: a deletion has no input to keep, so
    // the message speaks of the reverted change.
    EXPECT_TRUE(alerts[0].message.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}

// hasChanges() compares values and does not remember that a setter ran: typing a new name and then
// the old one again ends without changes.
TEST_F(CatalogItemEditorModelTest, ChangesAreTheDifferenceToTheFilledForm)
{
    CatalogItem* item = CatalogTestSupport::addItem(view(), { QStringLiteral("Montage") });
    ASSERT_SAVED(view());
    auto model = editor(item);
    EXPECT_FALSE(model->hasChanges());
    model->setName(QStringLiteral("Montage vor Ort"));
    EXPECT_TRUE(model->hasChanges());
    model->setName(QStringLiteral("Montage"));
    EXPECT_FALSE(model->hasChanges());
    // Clearing the price is no change either for this item, which was added without one.
    model->setUnitPrice(std::nullopt);
    EXPECT_FALSE(model->hasChanges());
    // Negative prices are accepted and stored as entered.
    model->setUnitPrice(-12.5);
    ASSERT_TRUE(model->save());
    EXPECT_EQ(item->unitPrice(), -12.5);
}
