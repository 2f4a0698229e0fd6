// The search items of invoices and clients on a real store, and which records leave the index.
#include "IntentsTestSupport.h"

#include "model/AdditionalCompany.h"
#include "model/Expense.h"
#include "store/PersistentStore.h"
#include "system_search/DesktopSearchService.h"
#include "system_search/SearchIndexFile.h"
#include "system_search/DesktopSearchStoreSource.h"

#include "store/UserDefaults.h"

#include <QTemporaryDir>

namespace {

using DesktopSearchStoreSourceTest = IntentsTest;

// Builds one invoice with a client and reads both back as search items. The number, address and
// names are set on the records before the source is built, so the expected values follow from the
// records and not from the index.
TEST_F(DesktopSearchStoreSourceTest, ItemsCarryTitleDescriptionKeywordsAndDates)
{
    mainProfile();
    Client *home = client(QStringLiteral("Müller GmbH"));
    home->setCustomerNumber(QStringLiteral("K-100"));
    Invoice *document = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 3, 7), QStringLiteral("deposit"));
    document->setClient(home);
    refreshCompanies();

    DesktopSearchStoreSource source(view());
    const QList<SearchIndexItem> items = source.allItems();
    // Stops the test here if the count is off, since the lines below index the list. The invoice
    // comes before its client.
    ASSERT_EQ(items.size(), 2);
    const SearchIndexItem &invoiceItem = items.at(0);
    EXPECT_EQ(invoiceItem.identifier, uri(view(), document));
    EXPECT_FALSE(invoiceItem.identifier.isEmpty());
    EXPECT_EQ(invoiceItem.domain, QStringLiteral("invoice"));
    EXPECT_TRUE(invoiceItem.title.contains(document->invoiceNumber()));
    EXPECT_TRUE(invoiceItem.description.contains(QStringLiteral(" · ")));
    // The type's name comes last, after the number and the client's names and number.
    EXPECT_EQ(invoiceItem.keywords.first(), document->invoiceNumber());
    EXPECT_TRUE(invoiceItem.keywords.contains(QStringLiteral("K-100")));
    EXPECT_EQ(invoiceItem.keywords.last(), DocumentType(DocumentType::deposit).displayName());
    EXPECT_EQ(invoiceItem.contentDate, QDate(2025, 3, 7));
    // The document is dated 7 March and falls due 14 days later, on 21 March.
    EXPECT_EQ(invoiceItem.dueDate, QDate(2025, 3, 21));

    const SearchIndexItem &clientItem = items.at(1);
    EXPECT_EQ(clientItem.domain, QStringLiteral("client"));
    EXPECT_EQ(clientItem.title, QStringLiteral("Müller GmbH"));
    // A QString() equals an empty text as well, so this catches a blank keyword left by a field
    // the client has not filled in.
    EXPECT_FALSE(clientItem.keywords.contains(QString()));
    EXPECT_FALSE(clientItem.contentDate.isValid());
}

// One record stays and the others drop out, each for a different reason: trashed, deleted,
// belonging to an archived company, being a company, or carrying a URI of another scheme. Both
// ways into the source are checked, the lookup of one identifier and the full list.
TEST_F(DesktopSearchStoreSourceTest, TrashedDeletedArchivedAndForeignRecordsLeaveTheIndex)
{
    mainProfile();
    AdditionalCompany *archived = additional(QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(at(2025, 1, 1));
    Invoice *kept = invoice(10);
    Invoice *trashed = invoice(20);
    trashed->setTrashedAt(at(2025, 6, 1));
    Invoice *deleted = invoice(30);
    Client *ofArchived = client(QStringLiteral("Alt Kunde"), archived->id());
    refreshCompanies();
    // Taken while the record still exists, because the lookup below needs the identifier of a
    // record that was once in the store.
    const QString deletedID = uri(view(), deleted);
    view().deleteObject(deleted);
    ASSERT_SAVED(view());

    DesktopSearchStoreSource source(view());
    EXPECT_TRUE(source.itemFor(uri(view(), kept)));
    EXPECT_FALSE(source.itemFor(uri(view(), trashed)));
    EXPECT_FALSE(source.itemFor(deletedID));
    EXPECT_FALSE(source.itemFor(uri(view(), ofArchived)));
    EXPECT_FALSE(source.itemFor(uri(view(), archived)));
    EXPECT_FALSE(source.itemFor(QStringLiteral("x-other://elsewhere/Invoice/p1")));

    QStringList all;
    for (const SearchIndexItem &item : source.allItems())
        all << item.identifier;
    // Comparing the whole list also shows that the client of the archived company is missing from
    // it, not just refused by itemFor.
    EXPECT_EQ(all, QStringList { uri(view(), kept) });
}

TEST_F(DesktopSearchStoreSourceTest, ARebuildWalksTheItemsOfOneReadInBatchesAndPassesOverRecordsGoneMeanwhile)
{
    mainProfile();
    AdditionalCompany *archived = additional(QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(at(2025, 1, 1));
    Client *firm = client(QStringLiteral("Müller GmbH"));
    client(QStringLiteral("Alt Kunde"), archived->id());
    client(QStringLiteral("Bäckerei Sommer"));
    QList<Invoice *> invoices;
    for (int day = 1; day <= 7; ++day) {
        // The day is 1 + day % 4, so the seven invoices fall on 2, 3, 4, 1, 2, 3 and 4 March and
        // some share a date. The creation hours 9 to 15 set on the next line differ, so no two
        // invoices agree in both.
        Invoice *document = invoice(10 * day, 0.19, QStringLiteral("sent"), at(2025, 3, 1 + day % 4));
        document->setCreatedAt(at(2025, 3, 1, 8 + day));
        document->setClient(firm);
        invoices.append(document);
    }
    invoices.at(2)->setTrashedAt(at(2025, 6, 1));
    refreshCompanies();

    DesktopSearchStoreSource source(view());
    QList<SearchIndexItem> expected = source.allItems();
    // Seven invoices less the trashed one make six; the two clients of the main company are added,
    // and the one of the archived company is not.
    ASSERT_EQ(expected.size(), 6 + 2);
    std::unique_ptr<SearchIndexCursor> cursor = source.rebuildCursor();
    // The records are read on a thread of their own; until then a step gives nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cursor->next(0).isEmpty() && !cursor->isWaiting(); }));
    // The count is that of the finished read, still with the record that is deleted next: eight.
    EXPECT_EQ(cursor->count(), expected.size());
    // Deleting after the read and before the first real batch is the point of the test: the cursor
    // already holds this record and has to pass over it. Its identifier is taken first, while the
    // record exists.
    const QString goneID = uri(view(), invoices.at(4));
    view().deleteObject(invoices.at(4));
    ASSERT_SAVED(view());
    expected.removeIf([&](const SearchIndexItem &item) { return item.identifier == goneID; });

    QList<SearchIndexItem> walked;
    // Runs to atEnd() and does not stop at an empty or short batch, since passing over a deleted
    // record may leave a batch with fewer than three items.
    while (!cursor->atEnd()) {
        const QList<SearchIndexItem> batch = cursor->next(3);
        EXPECT_LE(batch.size(), 3);
        walked += batch;
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(DesktopSearchStoreSourceTest, ARebuildBuildsItsItemsWithoutLoadingRecordsIntoTheViewContext)
{
    mainProfile();
    Client *firm = client(QStringLiteral("Müller GmbH"));
    // Month and day come from n % 12 and n % 28, so each date is valid even in February. Odd
    // numbers get the client, even ones none, so items without a client are built too.
    for (int n = 0; n < 25; ++n)
        invoice(10 + n, 0.19, QStringLiteral("sent"), at(2025, 1 + n % 12, 1 + n % 28))->setClient(n % 2 ? firm : nullptr);
    refreshCompanies();
    ASSERT_SAVED(view());
    DesktopSearchStoreSource source(view());
    // Worked out before the reset, so that records this call may load into the view context do not
    // count against the rebuild checked below.
    const QList<SearchIndexItem> expected = source.allItems();
    ASSERT_EQ(expected.size(), 25 + 1);
    view().reset();

    std::unique_ptr<SearchIndexCursor> cursor = source.rebuildCursor();
    QList<SearchIndexItem> walked;
    // The condition does the work itself: each poll takes up to four items and adds them. While
    // the read is under way it adds nothing, and the 26 items need at least seven filled polls.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        walked += cursor->next(4);
        return cursor->atEnd();
    }));
    EXPECT_EQ(walked, expected);
    // The companies are read on the view context; the records are not.
    for (const ManagedObject *record : view().registeredObjects())
        EXPECT_FALSE(dynamic_cast<const Invoice *>(record) || dynamic_cast<const Client *>(record));
}

TEST_F(DesktopSearchStoreSourceTest, ARebuildOnTheStoreWritesEveryItemToTheIndexFileInOrder)
{
    mainProfile();
    Client *firm = client(QStringLiteral("Müller GmbH"));
    // Month and day repeat after 84 invoices, so many of the 450 share a date, and the file has to
    // keep the order of the source among them as well.
    for (int n = 0; n < 450; ++n) {
        Invoice *document = invoice(10 + n, 0.19, QStringLiteral("sent"), at(2025, 1 + n % 12, 1 + n % 28));
        if (n % 3 == 0)
            document->setClient(firm);
    }
    refreshCompanies();
    // Declared first and so destroyed last, after the indexer and the file and defaults that live
    // in this folder.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    SearchIndexFile file(folder.filePath(QStringLiteral("search-index.json")));
    DesktopSearchStoreSource source(view());
    // The day is fixed at 7 March 2025, which makes the marker checked at the end predictable.
    DesktopSearchIndexer indexer({ &defaults, [] { return false; }, [] { return QDate(2025, 3, 7); }, DesktopSearchIndexer::updateDelayMs });
    // Empty means not ended yet, so the wait below can tell a rebuild still running from one that
    // ended without completing.
    std::optional<bool> completed;
    // Set before start(), so the end of the rebuild cannot be missed.
    indexer.onRebuildEnded = [&](qint64, bool done) { completed = done; };
    indexer.start(&file, &source);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completed.has_value(); }, 20000));
    EXPECT_TRUE(*completed);
    EXPECT_EQ(SearchIndexFile::read(file.path()), source.allItems());
    // The date in the marker has no leading zeros: 2025-3-7, not 2025-03-07.
    EXPECT_EQ(defaults.stringValue(QLatin1String(DesktopSearchIndexer::markerKey)), QStringLiteral("2025-3-7#1"));
}

TEST_F(DesktopSearchStoreSourceTest, SavesNameTheirRecordsByEntityAndIdentifier)
{
    CompanyProfile *company = mainProfile();
    // Saves the company before the signal is connected, so that the first save seen holds just the
    // three records created below.
    ASSERT_SAVED(view());
    QList<ChangedRecord> named;
    // Each save replaces the list, so it holds the records of the latest save and does not grow.
    QObject::connect(&view(), &ObjectContext::didSave,
        [&](const SavedChanges &changes) { named = DesktopSearchService::changedRecords(changes, view()); });
    Invoice *document = invoice(10);
    Client *customer = client(QStringLiteral("Sommer KG"));
    // Saved beside them, and left out: the index keeps no expenses.
    Expense::create(QStringLiteral("manual"), company, view());
    ASSERT_SAVED(view());
    EXPECT_EQ(named.size(), 2);
    EXPECT_TRUE(named.contains(ChangedRecord { QStringLiteral("Invoice"), uri(view(), document) }));
    EXPECT_TRUE(named.contains(ChangedRecord { QStringLiteral("Client"), uri(view(), customer) }));
    // A deletion has to be named by entity and identifier just like a new record, since the index
    // needs both to drop its item.
    view().deleteObject(customer);
    ASSERT_SAVED(view());
    EXPECT_TRUE(named.contains(ChangedRecord { QStringLiteral("Client"), uri(view(), customer) }));
}

} // namespace
