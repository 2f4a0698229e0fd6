// Several saves of one context as one transaction: each is written and let go, nothing is seen
// elsewhere before the commit, the history arrives afterwards, and a rollback or a failed save undoes
// every save since the start.
#include "StoreTestSupport.h"

#include "store/EnclosingTransaction.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/PersistentStore.h"

#include "TestSupport.h"

namespace enclosingTransactionTest {

qsizetype clientsInStore(ObjectContext& context)
{
    FetchRequest request(Client::entityDescription());
    request.storeOnly();
    return context.count(request).valueOr(-1);
}

// Two saved batches of two clients each, the context let go after each.
void writeTwoBatches(ObjectContext& context)
{
    for (int batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 2; ++i)
            context.insert<Client>()->setCompanyName(QStringLiteral("Kunde %1-%2").arg(batch).arg(i));
        ASSERT_TRUE(context.saveIfChanged().ok());
        context.reset();
    }
}

TEST_F(StoreTest, SavesInsideAnEnclosingTransactionAppearElsewhereOnlyOnceItCommits)
{
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        // The writer sees its own batches; the view context does not.
        EXPECT_EQ(clientsInStore(*writer), 4);
    });
    EXPECT_EQ(clientsInStore(view()), 0);
    writer->performAndWait([&] {
        writer->insert<Client>()->setCompanyName(QStringLiteral("Zuletzt"));
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });
    EXPECT_EQ(clientsInStore(view()), 5);
    // Saves after the commit are ordinary ones again.
    writer->performAndWait([&] {
        writer->insert<Client>()->setCompanyName(QStringLiteral("Danach"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
    });
    EXPECT_EQ(clientsInStore(view()), 6);
}

TEST_F(StoreTest, TheCommitOfAnEnclosingTransactionIsAnnouncedOnceAndEverySaveInItIsMerged)
{
    // Announced on the writer's thread while the test waits for it.
    QList<qint64> announced;
    QObject::connect(&controller().container().store(), &PersistentStore::didCommit,
        [&announced](const HistoryTransaction& transaction) { announced.append(transaction.number); });
    QList<qint64> merged;
    QObject::connect(&controller(), &PersistenceController::transactionMerged, [&merged](qint64 number) { merged.append(number); });
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        writer->insert<Client>()->setCompanyName(QStringLiteral("Zuletzt"));
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });
    ASSERT_EQ(announced.size(), 1);
    // The view context reads all three saves from the history, the announced one last.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return merged.size() >= 3; }));
    EXPECT_EQ(merged, (QList<qint64> { announced.first() - 2, announced.first() - 1, announced.first() }));
}

TEST_F(StoreTest, ARollbackOfAnEnclosingTransactionUndoesEverySaveSinceItsStart)
{
    view().insert<Client>()->setCompanyName(QStringLiteral("Vorher"));
    ASSERT_SAVED(view());
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        writer->insert<Client>()->setCompanyName(QStringLiteral("Ungespeichert"));
        EnclosingTransaction::rollback(*writer);
        EXPECT_FALSE(writer->hasChanges());
        EXPECT_EQ(clientsInStore(*writer), 1);
        // Nothing is left open: an ordinary save commits at once.
        writer->insert<Client>()->setCompanyName(QStringLiteral("Neu"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
    });
    EXPECT_EQ(clientsInStore(view()), 2);
}

TEST_F(StoreTest, ALinkToARowTheEnclosingTransactionWroteAndDeletedIsRefused)
{
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        auto* client = writer->insert<Client>();
        client->setCompanyName(QStringLiteral("Gelöscht"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
        const ObjectID id = client->objectID();
        writer->reset();
        writer->deleteObject(writer->objectWithID(id));
        ASSERT_TRUE(writer->saveIfChanged().ok());
        // Let go, as a batch is: the context no longer knows that the row is gone.
        writer->reset();
        writer->insert<Invoice>()->setClient(static_cast<Client*>(writer->objectWithID(id)));
        EXPECT_FALSE(writer->saveIfChanged().ok());
        EnclosingTransaction::rollback(*writer);
    });
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(StoreTest, AnEnclosingTransactionNeedsAContextWithoutChanges)
{
    view().insert<Client>()->setCompanyName(QStringLiteral("Offen"));
    EXPECT_FALSE(EnclosingTransaction::begin(view()).ok());
    view().rollback();
    ASSERT_TRUE(EnclosingTransaction::begin(view()).ok());
    EXPECT_FALSE(EnclosingTransaction::begin(view()).ok());
    EnclosingTransaction::rollback(view());
}

} // namespace enclosingTransactionTest
