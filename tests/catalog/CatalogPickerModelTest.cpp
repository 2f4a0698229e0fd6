// The catalog picker's choosing: one item on a click, marked items in marking order, marks hidden by
// the search still counted, deleted or deactivated items dropped; sections and empty states.
#include "CatalogTestSupport.h"
#include "StoreTestSupport.h"

#include "catalog/CatalogPickerModel.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

using CatalogTestSupport::addItem;

// Covers how the catalog picker turns clicks into a hand-over of items. Outside selection mode the
// first click passes one item to the callback and finishes the picker; in selection mode clicks
// toggle marks, and commitSelection() passes the marked items on together. The callback given in
// SetUp records each call as its own list, so the tests can check both how often it ran and in
// which order the items came.
class CatalogPickerModelTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        a = addItem(view(), { QStringLiteral("Anfahrt"), std::nullopt, QStringLiteral("km") });
        b = addItem(view(), { QStringLiteral("Beratung"), QStringLiteral("Dienstleistung"), QStringLiteral("Stunden") });
        c = addItem(view(), { QStringLiteral("Catering"), std::nullopt });
        ASSERT_SAVED(view());
        // Appends one list per call instead of joining the items, so a second hand-over would be
        // visible in the size. The callback captures this fixture, whose list it fills.
        model = std::make_unique<CatalogPickerModel>(view(), CompanyScope::main(), [this](const QList<CatalogItem*>& items) {
            handedOver.append(items);
        });
    }
    // Compares by name, which makes a wrong order readable in the failure message.
    QStringList names(const QList<CatalogItem*>& items)
    {
        QStringList result;
        for (CatalogItem* item : items)
            result.append(item->name());
        return result;
    }

    CatalogItem* a = nullptr;
    CatalogItem* b = nullptr;
    CatalogItem* c = nullptr;
    QList<QList<CatalogItem*>> handedOver;
    std::unique_ptr<CatalogPickerModel> model;
};

TEST_F(CatalogPickerModelTest, ClickHandsOverOneItemOnce)
{
    model->itemTapped(b);
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_EQ(handedOver[0], QList<CatalogItem*>{ b });
    EXPECT_TRUE(model->isFinished());
    // The picker is already finished, so this click must not reach the callback.
    model->itemTapped(a);
    EXPECT_EQ(handedOver.size(), 1);
}

TEST_F(CatalogPickerModelTest, MarkedItemsAreHandedOverInMarkingOrder)
{
    model->setSelecting(true);
    model->itemTapped(a);
    model->itemTapped(c);
    model->itemTapped(b);
    EXPECT_EQ(names(model->selectedItems()), (QStringList{ "Anfahrt", "Catering", "Beratung" }));
    // The first tap removes the mark and the second sets it anew, which moves Anfahrt from the
    // first place to the last.
    model->itemTapped(a);
    model->itemTapped(a);
    // In selection mode nothing is handed over before the commit.
    EXPECT_TRUE(handedOver.isEmpty());
    model->commitSelection();
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_EQ(names(handedOver[0]), (QStringList{ "Catering", "Beratung", "Anfahrt" }));
}

// Marks are independent of the search, but not of the items' state: the selection is checked
// against the catalog when it is read.
TEST_F(CatalogPickerModelTest, HiddenMarksCountAndVanishedItemsDrop)
{
    model->setSelecting(true);
    model->itemTapped(a);
    model->itemTapped(b);
    model->itemTapped(c);
    model->setSearchText(QStringLiteral("Catering"));
    EXPECT_EQ(model->filteredItems(), QList<CatalogItem*>{ c });
    // Two of the three marked items are hidden by the search and still count.
    EXPECT_EQ(model->selectedItems().size(), 3);

    // Deactivated and deleted in another window: both drop out of the count and the hand-over.
    b->setIsActive(false);
    view().deleteObject(a);
    ASSERT_SAVED(view());
    EXPECT_EQ(model->selectedItems(), QList<CatalogItem*>{ c });
    model->commitSelection();
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_EQ(handedOver[0], QList<CatalogItem*>{ c });
}

// Leaving selection mode drops the marks for good. A commit without marks neither calls the
// callback nor finishes the picker, so the user can go on choosing.
TEST_F(CatalogPickerModelTest, LeavingSelectionModeForgetsTheMarksAndNothingMarkedHandsNothing)
{
    model->setSelecting(true);
    model->itemTapped(a);
    model->setSelecting(false);
    model->setSelecting(true);
    EXPECT_TRUE(model->selectedItems().isEmpty());
    model->commitSelection();
    EXPECT_TRUE(handedOver.isEmpty());
    EXPECT_FALSE(model->isFinished());
}

TEST_F(CatalogPickerModelTest, HeadersOnlyWithAGroupAndUngroupedLast)
{
    EXPECT_TRUE(model->showsHeaders());
    // Three items and two headers: row 0 is the "Dienstleistung" header, row 1 Beratung, row 2 the
    // ungrouped header, and rows 3 and 4 Anfahrt and Catering.
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->data(model->index(0), CatalogRowsModel::TitleRole).toString(), QStringLiteral("Dienstleistung"));
    EXPECT_EQ(model->itemAt(1), b);
    EXPECT_EQ(model->data(model->index(2), CatalogRowsModel::TitleRole).toString(), QStringLiteral("Ohne Gruppe"));
    EXPECT_TRUE(model->data(model->index(2), CatalogRowsModel::UngroupedRole).toBool());
    EXPECT_EQ(model->data(model->index(2), CatalogRowsModel::CountRole).toInt(), 2);
    EXPECT_EQ(model->itemAt(3), a);
    // The unit is stored as the plural "Stunden" but shown in the singular after "pro".
    EXPECT_EQ(model->data(model->index(1), CatalogRowsModel::UnitTextRole).toString(), QStringLiteral("pro Stunde"));
    EXPECT_EQ(model->data(model->index(1), CatalogRowsModel::VATTextRole).toString(), QStringLiteral("19 %"));
    a->setVatCategoryRaw(QStringLiteral("E"));
    // The category takes precedence over the rate in the text. The row reads the item when asked,
    // so the change shows without a save.
    EXPECT_EQ(model->data(model->index(3), CatalogRowsModel::VATTextRole).toString(), QStringLiteral("steuerfrei"));

    // Only "Anfahrt" contains "an". It has no group, so the header goes and one row is left.
    model->setSearchText(QStringLiteral("an"));
    EXPECT_FALSE(model->showsHeaders());
    EXPECT_EQ(model->rowCount(), 1);
}

TEST_F(CatalogPickerModelTest, EmptyStatesTellAnEmptyCatalogFromAFailedSearch)
{
    model->setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(model->emptyState(), CatalogPickerModel::EmptyState::noResults);
    // Depends on the catalog and not on the search, so selecting stays possible while no row is
    // shown.
    EXPECT_TRUE(model->canSelect());
    for (CatalogItem* item : { a, b, c })
        item->setIsActive(false);
    ASSERT_SAVED(view());
    // Clears the search, so the empty state can come only from the catalog: inactive items are not
    // offered, even though they still exist.
    model->setSearchText(QString());
    EXPECT_EQ(model->emptyState(), CatalogPickerModel::EmptyState::emptyCatalog);
    EXPECT_FALSE(model->canSelect());
}
