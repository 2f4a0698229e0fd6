// Number counter rows: the keeper of duplicates and the store-wide merge after history merges.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/ObjectContext.h"

#include <gtest/gtest.h>

namespace {

// Fills the store with counter rows, several of them for the same type and year, and checks which
// row is left after the merge. addRow() passes every value itself and makes up a random id when
// none is given; a fixed id lets a test decide a tie. One test calls mergeDuplicates() directly,
// another registers it with the controller, so that it runs once rows saved in a background
// context arrive in the view.
DocumentSequence* addRow(
    ObjectContext& context, const QString& type, int year, int lastNumber, const char* id = nullptr)
{
    // The fixed time makes it visible later whether a merge has touched the row.
    QVariantMap values { { QStringLiteral("type"), type }, { QStringLiteral("year"), year },
        { QStringLiteral("lastNumber"), lastNumber }, { QStringLiteral("updatedAt"), QVariant::fromValue(Date(500)) } };
    if (id)
        values.insert(QStringLiteral("id"), QVariant::fromValue(QUuid::fromString(QLatin1String(id))));
    else
        values.insert(QStringLiteral("id"), QVariant::fromValue(QUuid::createUuid()));
    return static_cast<DocumentSequence*>(context.insertObject(DocumentSequence::entityDescription(), values));
}

// Sorted by type alone, so rows of one type come in no fixed order. A failed fetch gives an empty
// list, which the callers notice as a wrong number of rows.
QList<DocumentSequence*> allRows(ObjectContext& context)
{
    return context.fetch<DocumentSequence>(DocumentSequence::fetchRequest().sortedBy(QStringLiteral("type")))
        .valueOr({});
}

} // namespace

TEST_F(StoreTest, NewCounterRowsStartEmpty)
{
    auto* row = view().insert<DocumentSequence>();
    EXPECT_FALSE(row->id().isNull());
    EXPECT_EQ(row->type(), QString());
    EXPECT_EQ(row->year(), 0);
    EXPECT_EQ(row->lastNumber(), 0);
}

TEST_F(StoreTest, MergingDuplicatesKeepsTheHighestNumberInOneRowPerPair)
{
    addRow(view(), QStringLiteral("invoice"), 2025, 7);
    DocumentSequence* nine = addRow(view(), QStringLiteral("invoice"), 2025, 9);
    addRow(view(), QStringLiteral("invoice"), 2025, 8);
    // Both quote rows hold the number 4, so the id decides: the one ending in A0 is kept although
    // it was added later.
    DocumentSequence* b = addRow(view(), QStringLiteral("quote"), 0, 4, "{00000000-0000-0000-0000-0000000000B0}");
    DocumentSequence* a = addRow(view(), QStringLiteral("quote"), 0, 4, "{00000000-0000-0000-0000-0000000000A0}");
    DocumentSequence* single = addRow(view(), QStringLiteral("invoice"), 2024, 3);
    ASSERT_SAVED(view());
    EXPECT_TRUE(a->precedesAsKeeper(*b));
    EXPECT_FALSE(b->precedesAsKeeper(*a));

    ASSERT_TRUE(DocumentSequence::mergeDuplicates(view()).ok());
    EXPECT_FALSE(view().hasPendingChanges());
    const QList<DocumentSequence*> rows = allRows(view());
    // Six rows become three: invoice 2025, quote 0 and invoice 2024, whose year sets it apart.
    EXPECT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.contains(nine));
    EXPECT_TRUE(rows.contains(a));
    EXPECT_TRUE(rows.contains(single));
    EXPECT_EQ(nine->lastNumber(), 9);
    // The kept row already held the highest number, 9, so it is not rewritten.
    EXPECT_EQ(nine->updatedAt(), Date(500));
}

TEST_F(StoreTest, DuplicateRowsOfAnotherContextAreMergedAfterTheHistoryMerge)
{
    // Registered before the rows are saved, so that it is in place when the background save is
    // merged.
    controller().setDuplicateSequenceMerger(
        [](ObjectContext& context) { (void)DocumentSequence::mergeDuplicates(context); });
    addRow(view(), QStringLiteral("invoice"), 2025, 5);
    ASSERT_SAVED(view());

    auto background = controller().container().newBackgroundContext();
    background->performAndWait([&] {
        addRow(*background, QStringLiteral("invoice"), 2025, 6);
        const Status saved = background->saveIfChanged();
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    });
    // The history merge may come after the background save has returned, so the test waits for the
    // result: one row, with the higher number 6.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QList<DocumentSequence*> rows = allRows(view());
        return rows.size() == 1 && rows.first()->lastNumber() == 6;
    }));
    // The merge was saved: the store holds one row too.
    background->performAndWait([&] {
        FetchRequest request = DocumentSequence::fetchRequest();
        request.storeOnly();
        EXPECT_EQ(background->count(request).valueOr(-1), 1);
    });
}
