// The catalog list's state: filter and search, group rename and ungroup (also of hidden items),
// deletion, the empty states, selection with bulk deletion and its failure.
#include "CatalogTestSupport.h"
#include "StoreTestSupport.h"

#include "catalog/CatalogItemRules.h"
#include "catalog/CatalogListModel.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using CatalogTestSupport::addItem;

// Exercises the catalog list model on four saved items: two whose group is the same word in
// different spellings, one in "Material" and one without a group. The filter and search decide
// what is shown, while group renames reach hidden items and the selection keeps them. Changes go
// through the model to the store, and the tests then check the items, the filter and the selection
// together, because a failed write must leave all three as they were. Failure alerts are merely
// counted.
class CatalogListModelTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        alerts = 0;
        // Only the number of alerts matters here, so the texts are ignored. The lambda captures
        // this fixture and is removed in TearDown.
        setSaveFailureAlertPresenter([this](const QString&, const QString&) { ++alerts; });
        beratung = addItem(view(), { QStringLiteral("Beratung"), QStringLiteral("Dienstleistung") });
        // Differs from the group above in case and outer spaces, so the group tests cover merged
        // spellings.
        montage = addItem(view(), { QStringLiteral("Montage"), QStringLiteral(" dienstleistung ") });
        kabel = addItem(view(), { QStringLiteral("Kabel"), QStringLiteral("Material") });
        porto = addItem(view(), { QStringLiteral("Porto") });
        ASSERT_SAVED(view());
        // Created after the save, so the model starts on a stored catalog.
        model = std::make_unique<CatalogListModel>(view(), CompanyScope::main());
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }
    // Keeps the order of shownItems(), so comparisons with a list also check the sorting.
    QStringList shownNames()
    {
        QStringList names;
        for (CatalogItem* item : model->shownItems())
            names.append(item->name());
        return names;
    }

    CatalogItem* beratung = nullptr;
    CatalogItem* montage = nullptr;
    CatalogItem* kabel = nullptr;
    CatalogItem* porto = nullptr;
    int alerts = 0;
    std::unique_ptr<CatalogListModel> model;
};

// Filter and search apply together: the group leaves Beratung and Montage, and "mon" then leaves
// Montage.
TEST_F(CatalogListModelTest, FilterAndSearchNarrowTheShownItems)
{
    EXPECT_EQ(model->groupNames(), (QStringList{ QStringLiteral("Dienstleistung"), QStringLiteral("Material") }));
    model->setGroupFilter(CatalogGroupFilter::group(QStringLiteral("dienstleistung")));
    EXPECT_EQ(shownNames(), (QStringList{ "Beratung", "Montage" }));
    model->setSearchText(QStringLiteral("mon"));
    EXPECT_EQ(shownNames(), QStringList{ "Montage" });
    // Porto is the only ungrouped item and does not contain "mon", so nothing is left. With a
    // filter set this is reported as noFilterMatches; the same emptiness caused by a search alone
    // is noResults.
    model->setGroupFilter(CatalogGroupFilter::ungrouped());
    EXPECT_EQ(model->emptyState(), CatalogListModel::EmptyState::noFilterMatches);
    model->resetFilters();
    // Four items show that resetFilters() clears the search text as well as the group.
    EXPECT_EQ(shownNames().size(), 4);
    model->setSearchText(QStringLiteral("xyz"));
    EXPECT_EQ(model->emptyState(), CatalogListModel::EmptyState::noResults);
}

TEST_F(CatalogListModelTest, RenameRewritesTheWholeGroupAndCarriesTheFilter)
{
    model->setGroupFilter(CatalogGroupFilter::group(QStringLiteral("dienstleistung")));
    // Hides Montage, which belongs to the group about to be renamed.
    model->setSearchText(QStringLiteral("Beratung"));
    // A change of case alone is a rename and also reaches the item the search hides.
    ASSERT_TRUE(model->renameGroup(QStringLiteral("Dienstleistung"), QStringLiteral(" DIENSTLEISTUNG ")));
    // The new name is stored trimmed, and both former spellings now read the same.
    EXPECT_EQ(beratung->groupName(), QStringLiteral("DIENSTLEISTUNG"));
    EXPECT_EQ(montage->groupName(), QStringLiteral("DIENSTLEISTUNG"));

    ASSERT_TRUE(model->renameGroup(QStringLiteral("DIENSTLEISTUNG"), QStringLiteral("Service")));
    // Without this the filter would still name a group that no longer exists. The comparison
    // ignores case, so "service" equals the new "Service".
    EXPECT_EQ(model->groupFilter(), CatalogGroupFilter::group(QStringLiteral("service")));
    EXPECT_EQ(montage->groupName(), QStringLiteral("Service"));

    // Onto another group: both merge into one section.
    ASSERT_TRUE(model->renameGroup(QStringLiteral("Material"), QStringLiteral("service")));
    model->resetFilters();
    // Kabel now stores "service" and the other two "Service", which still makes one group.
    EXPECT_EQ(model->groupNames(), QStringList{ QStringLiteral("Service") });

    // A blank name and an unchanged name are both refused with false, and neither is treated as a
    // failed save.
    EXPECT_FALSE(model->renameGroup(QStringLiteral("Service"), QStringLiteral("   ")));
    EXPECT_FALSE(model->renameGroup(QStringLiteral("Service"), QStringLiteral("Service")));
    EXPECT_EQ(alerts, 0);
}

// Removing a group and emptying it affect the filter differently: ungroup() resets the stored
// filter, while deleting the last item leaves it in place.
TEST_F(CatalogListModelTest, UngroupMovesTheFilterToAllAndDeletingTheLastFilteredItemShowsAll)
{
    model->setGroupFilter(CatalogGroupFilter::group(QStringLiteral("dienstleistung")));
    ASSERT_TRUE(model->ungroup(QStringLiteral("Dienstleistung")));
    EXPECT_FALSE(beratung->groupName().has_value());
    EXPECT_FALSE(montage->groupName().has_value());
    EXPECT_EQ(model->groupFilter(), CatalogGroupFilter::all());

    model->setGroupFilter(CatalogGroupFilter::group(QStringLiteral("material")));
    ASSERT_TRUE(model->deleteItem(kabel->objectID()));
    // The stored filter stays but acts as "all".
    EXPECT_EQ(model->groupFilter().kind(), CatalogGroupFilter::Kind::group);
    // Beratung, Montage and Porto remain, and all are shown although none is in "Material".
    EXPECT_EQ(model->shownItems().size(), 3);
}

TEST_F(CatalogListModelTest, FailedRenameRestoresEveryItemAndKeepsTheFilter)
{
    model->setGroupFilter(CatalogGroupFilter::group(QStringLiteral("dienstleistung")));
    // No operation is named here, unlike in the deletion test, because a rename changes existing
    // rows.
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CatalogItem"));
    EXPECT_FALSE(model->renameGroup(QStringLiteral("Dienstleistung"), QStringLiteral("Service")));
    EXPECT_EQ(beratung->groupName(), QStringLiteral("Dienstleistung"));
    // The old value has to come back exactly, spaces included, and not in the trimmed form used
    // for comparing groups.
    EXPECT_EQ(montage->groupName(), QStringLiteral(" dienstleistung "));
    EXPECT_EQ(model->groupFilter(), CatalogGroupFilter::group(QStringLiteral("dienstleistung")));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, 1);
    // Nothing of the rename may stay pending, or a later save would write it after all.
    EXPECT_FALSE(view().hasChanges());
}

// Beratung is marked first and then hidden by the search. toggleAllVisible() adds Kabel to the
// marks instead of replacing them, hence a count of 2.
TEST_F(CatalogListModelTest, SelectionCountsHiddenItemsAndAFailedBulkDeletionKeepsEverything)
{
    model->setSelecting(true);
    model->toggleSelection(*beratung);
    model->setSearchText(QStringLiteral("Kabel"));
    model->toggleAllVisible();
    EXPECT_TRUE(model->allVisibleSelected());
    EXPECT_EQ(model->selectedCount(), 2);

    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CatalogItem"), QStringLiteral("DELETE"));
    EXPECT_FALSE(model->executeDeletion(model->makeDeletionPlan()));
    EXPECT_FALSE(beratung->isDeleted());
    EXPECT_FALSE(kabel->isDeleted());
    // Selection mode and both marks survive the failure, so the deletion can be tried again
    // without marking anew.
    EXPECT_TRUE(model->isSelecting());
    EXPECT_EQ(model->selectedCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, 1);
}

TEST_F(CatalogListModelTest, SuccessfulBulkDeletionEndsSelectionMode)
{
    model->setSelecting(true);
    model->toggleSelection(*beratung);
    model->toggleSelection(*porto);
    // The plan is made first and executed as a separate step, so its contents can be looked at
    // before anything is deleted.
    const BulkDeletionPlan plan = model->makeDeletionPlan();
    EXPECT_EQ(plan.deletable.size(), 2);
    ASSERT_TRUE(model->executeDeletion(plan));
    // Only a successful deletion ends selection mode and clears the marks; 2 of the 4 items are
    // left.
    EXPECT_FALSE(model->isSelecting());
    EXPECT_TRUE(model->selection().isEmpty());
    EXPECT_EQ(model->liveItems().size(), 2);
}

// The items are deleted through the view and not through the model, which must notice the change
// by itself.
TEST_F(CatalogListModelTest, EmptyCatalogHasItsOwnEmptyState)
{
    for (CatalogItem* item : { beratung, montage, kabel, porto })
        view().deleteObject(item);
    ASSERT_SAVED(view());
    EXPECT_EQ(model->emptyState(), CatalogListModel::EmptyState::noItems);
    EXPECT_FALSE(model->hasVisibleItems());
    // With nothing visible the answer is false, although "all of none" could also be read as true.
    EXPECT_FALSE(model->allVisibleSelected());
}
