// The context's identity map: one object per record, found under its identity through saves,
// deletions and fetches of many records.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/ObjectContext.h"

#include <QSet>

namespace {

constexpr int recordCount = 700;

} // namespace

TEST_F(StoreTest, EachRecordKeepsOneObjectFoundUnderItsIdentityThroughSavesDeletionsAndFetches)
{
    // Two kinds of record with the same row keys, saved together: the new objects leave their
    // temporary identities for their row keys.
    QList<Client *> clients;
    QList<CatalogItem *> items;
    QList<ObjectID> temporary;
    for (int i = 0; i < recordCount; ++i) {
        Client *client = view().insert<Client>();
        client->setLastName(QStringLiteral("Kunde %1").arg(i));
        clients.append(client);
        CatalogItem *item = view().insert<CatalogItem>();
        item->setName(QStringLiteral("Artikel %1").arg(i));
        items.append(item);
        temporary.append(client->objectID());
        EXPECT_EQ(view().registeredObject(client->objectID()), client);
    }
    ASSERT_SAVED(view());
    for (const ObjectID &id : std::as_const(temporary))
        EXPECT_EQ(view().registeredObject(id), nullptr);
    for (int i = 0; i < recordCount; ++i) {
        ASSERT_FALSE(clients.at(i)->objectID().isTemporary());
        EXPECT_EQ(view().registeredObject(clients.at(i)->objectID()), clients.at(i));
        EXPECT_EQ(view().registeredObject(items.at(i)->objectID()), items.at(i));
    }
    EXPECT_EQ(view().registeredObjects().size(), 2 * recordCount);

    // Every third client goes; the others stay where a look-up finds them.
    QList<ObjectID> deleted;
    QSet<Client *> kept;
    for (int i = 0; i < recordCount; ++i) {
        if (i % 3 == 0) {
            deleted.append(clients.at(i)->objectID());
            view().deleteObject(clients.at(i));
        } else {
            kept.insert(clients.at(i));
        }
    }
    ASSERT_SAVED(view());
    for (const ObjectID &id : std::as_const(deleted))
        EXPECT_EQ(view().registeredObject(id), nullptr);
    for (Client *client : std::as_const(kept))
        EXPECT_EQ(view().registeredObject(client->objectID()), client);
    for (CatalogItem *item : std::as_const(items))
        EXPECT_EQ(view().registeredObject(item->objectID()), item);
    EXPECT_EQ(view().registeredObjects().size(), recordCount + kept.size());

    // A fetch returns the objects the context holds, not copies.
    auto fetched = view().fetch<Client>(Client::fetchRequest());
    ASSERT_TRUE(fetched.ok());
    EXPECT_EQ(QSet<Client *>(fetched.value().cbegin(), fetched.value().cend()), kept);

    // After a reset a fetch of faults registers fresh objects that read their own rows.
    view().reset();
    EXPECT_TRUE(view().registeredObjects().isEmpty());
    auto faults = view().fetch<Client>(Client::fetchRequest().sortedBy(QStringLiteral("lastName")));
    ASSERT_TRUE(faults.ok());
    ASSERT_EQ(faults.value().size(), kept.size());
    for (Client *client : faults.value()) {
        EXPECT_EQ(view().registeredObject(client->objectID()), client);
        EXPECT_TRUE(client->lastName().value_or(QString()).startsWith(QStringLiteral("Kunde ")));
    }
    EXPECT_EQ(view().registeredObjects().size(), kept.size());
}

// A dropped object (deleted while new, or its deletion saved) gives its values back at once but
// stays a usable handle until the context is reset: it says that it is gone, keeps its identity,
// reads as empty (large data too) and refuses to be written.
TEST_F(StoreTest, ADroppedObjectStaysAUsableHandleThatIsGone)
{
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "deletion saved" : "deleted while new");
        auto *expense = view().insert<Expense>();
        auto *original = view().insert<ExpenseDocument>();
        original->setFileName(QStringLiteral("beleg.pdf"));
        original->setFileData(QByteArray(4096, 'x'));
        original->setExpense(expense);
        if (saved)
            ASSERT_SAVED(view());
        const ObjectID id = original->objectID();
        const QUuid uuid = original->id();

        view().deleteObject(expense);
        if (saved)
            ASSERT_SAVED(view());
        EXPECT_FALSE(view().hasPendingChanges());
        EXPECT_FALSE(original->isValid());
        EXPECT_TRUE(original->isDeleted());
        EXPECT_EQ(original->objectID(), id);
        EXPECT_EQ(original->id(), uuid);
        EXPECT_EQ(original->fileName(), std::nullopt);
        EXPECT_EQ(original->fileData(), std::nullopt);
        EXPECT_FALSE(original->hasLoadedValue(u"fileData"));
        EXPECT_EQ(original->expense(), nullptr);
        original->setFileName(QStringLiteral("neu.pdf"));
        EXPECT_EQ(original->fileName(), std::nullopt);
        EXPECT_EQ(view().registeredObject(id), nullptr);
    }
}
