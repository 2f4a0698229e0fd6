// The stored changes of own units on a real store: carried-over names, rollback, unreadable lists.
#include "CatalogTestSupport.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "catalog/CustomUnitList.h"
#include "catalog/CustomUnitService.h"
#include "catalog/UnitVocabulary.h"

#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

#include <gtest/gtest.h>

namespace {

// Runs the service's changes of own units against a real SQLite store and checks both the list on
// the company and the records that name a unit. A test creates units, adds catalog items and
// recurring invoices, saves them, calls the service and then looks at the same objects again. The
// service saves by itself, which is why many tests end by asking whether the view still has
// changes. Failed saves are provoked with triggers inside the database, and afterwards the list
// and the rewritten records must be back at their stored state.
RecurringLineItemTemplate line(const QString& name, const QString& unit)
{
    RecurringLineItemTemplate l;
    l.id = QUuid::createUuid();
    l.name = name;
    l.unit = unit;
    l.quantity = 1;
    return l;
}

// Reads the units back through the decoded template lines, in line order, so a test can compare
// them at once.
QStringList unitsOf(const RecurringInvoice* recurring)
{
    QStringList units;
    for (const RecurringLineItemTemplate& l : recurring->lineItemTemplates())
        units.append(l.unit);
    return units;
}

} // namespace

class CustomUnitServiceTest : public StoreTest
{
protected:
    // Both companies are saved before a test begins. A later change to them is therefore an UPDATE
    // of an existing row, and a rollback has a stored state to return to.
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        main = view().insert<CompanyProfile>();
        other = view().insert<AdditionalCompany>();
        ASSERT_SAVED(view());
    }
    // Undoes the set-up in reverse order; the language would otherwise stay German for later
    // tests.
    void TearDown() override
    {
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // A record of the main company carries no company id; only one of the further company gets an
    // id. The item is left unsaved, so the test must save before it calls the service.
    CatalogItem* item(const QString& unit, CompanyProfile* company)
    {
        auto* item = view().insert<CatalogItem>();
        item->setUnit(unit);
        if (company == other)
            item->setCompanyID(other->id());
        return item;
    }
    // Follows the same rule for the company id as `item()`.
    RecurringInvoice* recurring(const QList<RecurringLineItemTemplate>& lines, CompanyProfile* company)
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setLineItemTemplates(lines);
        if (company == other)
            recurring->setCompanyID(other->id());
        return recurring;
    }
    // Only UPDATE is refused, as that is the default kind. A row must already be stored for the
    // trigger to fire; a new row would be an INSERT and pass.
    void failWritesTo(const QString& table) { CatalogTestSupport::failWritesTo(storePath(), table); }

    CompanyProfile* main = nullptr;
    AdditionalCompany* other = nullptr;
};

TEST_F(CustomUnitServiceTest, CreateStoresTheTrimmedNameAndTheListAsJSON)
{
    const Result<QString> created = CustomUnitService::create(QStringLiteral("  AW "), QStringLiteral("HUR"), *main, view());
    ASSERT_TRUE(created.ok()) << qPrintable(created.error().fullDescription());
    EXPECT_EQ(created.value(), QStringLiteral("AW"));
    // Closing and opening the store again makes the test read what was written to disk. The
    // profile is fetched anew for that reason and not taken from `main`.
    closeController();
    openController();
    auto* profile = view().fetchFirst<CompanyProfile>(CompanyProfile::fetchRequest());
    ASSERT_NE(profile, nullptr);
    const CustomUnitList list = CustomUnitList::of(*profile);
    ASSERT_EQ(list.units.size(), 1);
    EXPECT_EQ(list.units.first().name, QStringLiteral("AW"));
    EXPECT_EQ(list.units.first().unitCode, QStringLiteral("HUR"));
    // The code is found under "aw" although the stored name is "AW".
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("aw"), list.units), QStringLiteral("HUR"));
}

TEST_F(CustomUnitServiceTest, AnEmptyListIsStoredAsNoData)
{
    // The list is filled first, so that the empty one has something to clear.
    CustomUnitList { { CustomUnit { QUuid::createUuid(), "AW", "HUR", false } } }.storeIn(*main);
    ASSERT_TRUE(main->customUnitsData().has_value());
    CustomUnitList {}.storeIn(*main);
    EXPECT_FALSE(main->customUnitsData().has_value());
}

TEST_F(CustomUnitServiceTest, RenameRewritesOnlyThisCompanysItemsAndTemplateLines)
{
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("AW"), QStringLiteral("HUR"), *main, view()).ok());
    const QUuid id = CustomUnitList::of(*main).units.first().id;
    // A usage matches when the whole text equals the old name, apart from case and outer blanks:
    // "AW" and " aw \n" are renamed, "AW-Satz" is a different unit. The item of the other company
    // has the same text but must stay.
    CatalogItem* exact = item(QStringLiteral("AW"), main);
    CatalogItem* spaced = item(QStringLiteral(" aw \n"), main);
    CatalogItem* longer = item(QStringLiteral("AW-Satz"), main);
    CatalogItem* foreign = item(QStringLiteral("AW"), other);
    // Lines are judged one by one: in this invoice "aw" changes and "Stück" does not.
    RecurringInvoice* own = recurring({ line("Wartung", "aw"), line("Teile", "Stück") }, main);
    RecurringInvoice* untouched = recurring({ line("Teile", "Stück") }, main);
    RecurringInvoice* foreignRecurring = recurring({ line("Wartung", "AW") }, other);
    ASSERT_SAVED(view());
    // The stored JSON is kept for an exact comparison: an invoice without a matching line must not
    // differ afterwards, not even in its form.
    const std::optional<QByteArray> untouchedJSON = untouched->lineItemsJSON();

    const Status updated = CustomUnitService::update(id, QStringLiteral("Arbeitswert"), QStringLiteral("HUR"), *main, view());
    ASSERT_TRUE(updated.ok()) << qPrintable(updated.error().fullDescription());
    // The set-up was saved before the call, so an empty change list shows that the service saved
    // the rename itself.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(exact->unit(), QStringLiteral("Arbeitswert"));
    EXPECT_EQ(spaced->unit(), QStringLiteral("Arbeitswert"));
    EXPECT_EQ(longer->unit(), QStringLiteral("AW-Satz"));
    EXPECT_EQ(foreign->unit(), QStringLiteral("AW"));
    EXPECT_EQ(unitsOf(own), (QStringList { "Arbeitswert", "Stück" }));
    EXPECT_EQ(untouched->lineItemsJSON(), untouchedJSON);
    EXPECT_EQ(unitsOf(foreignRecurring), QStringList { "AW" });

    const CustomUnitList list = CustomUnitList::of(*main);
    // The renamed unit keeps its id and first place; the second entry is the removed record of
    // "AW".
    ASSERT_EQ(list.units.size(), 2);
    EXPECT_EQ(list.units.first().id, id);
    EXPECT_TRUE(list.units.last().isRemoved);
    // Documents that still say "AW" keep the code.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("AW"), list.units), QStringLiteral("HUR"));
}

TEST_F(CustomUnitServiceTest, RenameOfAFurtherCompanysUnitStaysInThatCompany)
{
    // The reverse of the test before: here the further company renames, and the main company's
    // records with the same unit must stay as they are.
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("Palette"), QStringLiteral("XPK"), *other, view()).ok());
    CatalogItem* mine = item(QStringLiteral("Palette"), other);
    CatalogItem* mainItem = item(QStringLiteral("Palette"), main);
    RecurringInvoice* mainRecurring = recurring({ line("Lager", "Palette") }, main);
    ASSERT_SAVED(view());
    const QUuid id = CustomUnitList::of(*other).units.first().id;
    // Only the capitals change, yet the usages are rewritten to the new spelling.
    ASSERT_TRUE(CustomUnitService::update(id, QStringLiteral("PALETTE"), QStringLiteral("XPK"), *other, view()).ok());
    EXPECT_EQ(mine->unit(), QStringLiteral("PALETTE"));
    EXPECT_EQ(mainItem->unit(), QStringLiteral("Palette"));
    EXPECT_EQ(unitsOf(mainRecurring), QStringList { "Palette" });
    // A change of capitals only keeps no removed record.
    EXPECT_EQ(CustomUnitList::of(*other).units.size(), 1);
}

TEST_F(CustomUnitServiceTest, AFailedSaveRollsBackTheListAndEveryRewrittenRecord)
{
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("AW"), QStringLiteral("HUR"), *main, view()).ok());
    // The stored bytes from before the rename, to be compared after the rollback.
    const std::optional<QByteArray> storedList = main->customUnitsData();
    const QUuid id = CustomUnitList::of(*main).units.first().id;
    CatalogItem* exact = item(QStringLiteral("AW"), main);
    RecurringInvoice* own = recurring({ line("Wartung", "AW") }, main);
    ASSERT_SAVED(view());
    // The trigger comes after the save, when the invoice is a stored row and rewriting it is an
    // UPDATE. The list and the item lie in other tables that accept writes, so their return to
    // "AW" shows that the change is undone as a whole.
    failWritesTo(QStringLiteral("RecurringInvoice"));

    const Status updated = CustomUnitService::update(id, QStringLiteral("Arbeitswert"), QStringLiteral("HUR"), *main, view());
    ASSERT_FALSE(updated.ok());
    EXPECT_EQ(main->customUnitsData(), storedList);
    EXPECT_EQ(exact->unit(), QStringLiteral("AW"));
    EXPECT_EQ(unitsOf(own), QStringList { "AW" });
    // Changes left pending would be written by the next save.
    EXPECT_FALSE(view().hasChanges());
    // What the alert says.
    const QString message = saveFailureMessage(updated.error(), AfterSaveFailure::Reverted);
    // The alert must end with the sentence that the change was reverted, which the checks above
    // have just shown to be true.
    EXPECT_TRUE(message.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted")))) << qPrintable(message);
}

TEST_F(CustomUnitServiceTest, AFailedCreateLeavesNoUnitBehind)
{
    // The list is stored on the company's own row, which exists since the set-up, so creating a
    // unit is an UPDATE there and is refused.
    failWritesTo(QStringLiteral("CompanyProfile"));
    const Result<QString> created = CustomUnitService::create(QStringLiteral("AW"), QStringLiteral("HUR"), *main, view());
    ASSERT_FALSE(created.ok());
    EXPECT_FALSE(main->customUnitsData().has_value());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(CustomUnitServiceTest, RemoveKeepsTheRecordSoTheCodeStaysFound)
{
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("AW"), QStringLiteral("HUR"), *main, view()).ok());
    const QUuid id = CustomUnitList::of(*main).units.first().id;
    // Removing only marks the unit: it leaves the active ones, but its name still leads to HUR.
    ASSERT_TRUE(CustomUnitService::remove(id, *main, view()).ok());
    const CustomUnitList list = CustomUnitList::of(*main);
    ASSERT_EQ(list.units.size(), 1);
    EXPECT_TRUE(list.units.first().isRemoved);
    EXPECT_TRUE(list.activeUnits().isEmpty());
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("AW"), list.units), QStringLiteral("HUR"));
    // The name is free again, and taking it drops the record.
    EXPECT_TRUE(list.checkName(QStringLiteral("aw"), std::nullopt).isAvailable());
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("aw"), QStringLiteral("DAY"), *main, view()).ok());
    // One entry and not two: the new "aw" has replaced the removed "AW".
    EXPECT_EQ(CustomUnitList::of(*main).units.size(), 1);
}

TEST_F(CustomUnitServiceTest, AnUnreadableStoredListIsNeverWrittenOver)
{
    // The first entry could be read, but the second has no name, which makes the whole list
    // unreadable. Saving a list without it would lose data.
    const QByteArray unreadable(R"([{"name":"AW","unitCode":"HUR"},{"unitCode":"DAY"}])");
    main->setCustomUnitsData(unreadable);
    ASSERT_SAVED(view());
    // The id belongs to no unit, so the expected error also shows that the unreadable list is
    // reported and not the unknown id.
    const QUuid someID = QUuid::createUuid();
    const Result<QString> created = CustomUnitService::create(QStringLiteral("Palette"), QStringLiteral("XPK"), *main, view());
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error(), CustomUnitService::unreadableListError());
    // The three calls run while this list is built, before the loop looks at their results.
    const QList<Status> attempts = {
        CustomUnitService::update(someID, QStringLiteral("X"), QStringLiteral("C62"), *main, view()),
        CustomUnitService::remove(someID, *main, view()),
        CustomUnitService::move(someID, true, *main, view()),
    };
    for (const Status& status : attempts) {
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), CustomUnitService::unreadableListError());
        // The error must keep its own text on the way to the user and not turn into a general
        // message about saving.
        EXPECT_EQ(SaveFailure::fromError(status.error()).errorDescription(),
            LocalizedStrings::text(QStringLiteral("customUnit.unreadable")));
    }
    // Compared after the four attempts, so it covers each of them.
    EXPECT_EQ(main->customUnitsData(), unreadable);
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(CustomUnitServiceTest, MoveIsSaved)
{
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("A"), QStringLiteral("C62"), *main, view()).ok());
    ASSERT_TRUE(CustomUnitService::create(QStringLiteral("B"), QStringLiteral("C62"), *main, view()).ok());
    const QUuid b = CustomUnitList::of(*main).units.last().id;
    // `true` moves up: B, created last, goes before A.
    ASSERT_TRUE(CustomUnitService::move(b, true, *main, view()).ok());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(CustomUnitList::of(*main).names(), (QStringList { "B", "A" }));
}
