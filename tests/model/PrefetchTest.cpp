// Reading the members of a to-many relationship of many owners at once.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include <algorithm>

namespace {

class PrefetchTest : public StoreTest
{
protected:
    // Three invoices with two, none and three lines, their positions in reverse of their insertion.
    void SetUp() override
    {
        StoreTest::SetUp();
        const QList<int> lineCounts { 2, 0, 3 };
        for (int i = 0; i < lineCounts.size(); ++i) {
            auto* invoice = view().insert<Invoice>();
            invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
            for (int line = 0; line < lineCounts.at(i); ++line) {
                auto* item = view().insert<InvoiceLineItem>();
                item->setPosition(lineCounts.at(i) - line);
                item->setName(QStringLiteral("Zeile %1.%2").arg(i + 1).arg(line + 1));
                item->setInvoice(invoice);
            }
        }
        ASSERT_SAVED(view());
        view().reset();
    }

    QList<Invoice*> invoices(ObjectContext& context)
    {
        return context.fetch<Invoice>(Invoice::fetchRequest().sortedBy(QStringLiteral("invoiceNumber"))).value();
    }

    // Renames every stored line behind the contexts' back, straight in the file.
    void renameStoredLines()
    {
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("UPDATE %1 SET name = 'geändert'")
                                   .arg(PersistentStore::tableName(InvoiceLineItem::entityDescription())))
                        .ok());
    }

    static QStringList names(const QList<InvoiceLineItem*>& items)
    {
        QStringList result;
        for (const InvoiceLineItem* item : items)
            result.append(item->name());
        return result;
    }
};

} // namespace

TEST_F(PrefetchTest, MembersAndTheirValuesAreReadOnceAndInTheUsualOrder)
{
    // What each invoice's lines are when read one by one.
    auto other = controller().container().newBackgroundContext();
    QList<QStringList> oneByOne;
    other->performAndWait([&] {
        for (Invoice* invoice : invoices(*other))
            oneByOne.append(names(invoice->lineItems()));
    });

    const QList<Invoice*> all = invoices(view());
    ASSERT_TRUE(view().prefetchRelationship(all.mid(0, 2), QStringLiteral("lineItems")).ok());
    // Nothing is read again: a change made in the file since is not seen by the prefetched invoices,
    // but by the one left out.
    renameStoredLines();
    QList<QStringList> prefetched;
    for (Invoice* invoice : all.mid(0, 2))
        prefetched.append(names(invoice->lineItems()));
    EXPECT_EQ(prefetched, oneByOne.mid(0, 2));
    EXPECT_EQ(prefetched.at(1), QStringList());
    EXPECT_EQ(names(all.at(2)->lineItems()), QStringList(3, QStringLiteral("geändert")));
    // Sorting and the inverse work on the prefetched objects as on any other.
    EXPECT_EQ(names(all.at(0)->sortedLineItems()), (QStringList { QStringLiteral("Zeile 1.2"), QStringLiteral("Zeile 1.1") }));
    for (InvoiceLineItem* item : all.at(0)->lineItems())
        EXPECT_EQ(item->invoice(), all.at(0));
}

TEST_F(PrefetchTest, UnsavedChangesOfMembersStillDecide)
{
    // The first line of the first and of the last invoice, found elsewhere: the view context has
    // read no line yet.
    QList<ObjectID> lines;
    auto reader = controller().container().newBackgroundContext();
    reader->performAndWait([&] {
        const QList<Invoice*> stored = invoices(*reader);
        lines = { stored.at(0)->sortedLineItems().first()->objectID(), stored.at(2)->sortedLineItems().first()->objectID() };
    });
    const QList<Invoice*> all = invoices(view());
    // One line moves to the empty invoice, one is deleted, one is new; none of it saved.
    auto* moved = static_cast<InvoiceLineItem*>(view().objectWithID(lines.at(0)));
    auto* deleted = static_cast<InvoiceLineItem*>(view().objectWithID(lines.at(1)));
    moved->setInvoice(all.at(1));
    view().deleteObject(deleted);
    auto* added = view().insert<InvoiceLineItem>();
    added->setInvoice(all.at(2));

    ASSERT_TRUE(view().prefetchRelationship(all, QStringLiteral("lineItems")).ok());
    EXPECT_EQ(all.at(0)->lineItems().size(), 1);
    EXPECT_FALSE(all.at(0)->lineItems().contains(moved));
    EXPECT_EQ(all.at(1)->lineItems(), QList<InvoiceLineItem*> { moved });
    EXPECT_EQ(all.at(2)->lineItems().size(), 3);
    EXPECT_TRUE(all.at(2)->lineItems().contains(added));
    EXPECT_FALSE(all.at(2)->lineItems().contains(deleted));
}

TEST_F(PrefetchTest, KnownMembersUnsavedOwnersAndUnknownRelationships)
{
    const QList<Invoice*> all = invoices(view());
    // Members already known stay as they are, also when the file changed since.
    const QList<InvoiceLineItem*> known = all.at(0)->lineItems();
    auto* unsaved = view().insert<Invoice>();
    auto* unsavedLine = view().insert<InvoiceLineItem>();
    unsavedLine->setInvoice(unsaved);
    QList<Invoice*> owners = all;
    owners.append(unsaved);
    ASSERT_TRUE(view().prefetchRelationship(owners, QStringLiteral("payments")).ok());
    ASSERT_TRUE(view().prefetchRelationship(owners, QStringLiteral("lineItems")).ok());
    EXPECT_EQ(all.at(0)->lineItems(), known);
    EXPECT_EQ(unsaved->lineItems(), QList<InvoiceLineItem*> { unsavedLine });
    EXPECT_TRUE(all.at(1)->payments().isEmpty());

    // A name that is no to-many relationship of the owners is an error, and nothing is read.
    EXPECT_FALSE(view().prefetchRelationship(all, QStringLiteral("invoiceNumber")).ok());
    EXPECT_FALSE(view().prefetchRelationship(all, QStringLiteral("nonsense")).ok());
    EXPECT_TRUE(view().prefetchRelationship(QList<Invoice*>(), QStringLiteral("nonsense")).ok());
}

TEST_F(PrefetchTest, TargetsOfAToOneRelationshipAreReadOnceWithTheirValues)
{
    // Lines read as faults, their invoices not yet read at all.
    FetchRequest request = InvoiceLineItem::fetchRequest().sortedBy(QStringLiteral("name"));
    const QList<InvoiceLineItem*> lines = view().fetch<InvoiceLineItem>(request).value();
    ASSERT_EQ(lines.size(), 5);
    // The first two lines belong to the first invoice, the last three to the third.
    const QList<InvoiceLineItem*> someLines = lines.mid(0, 2);
    ASSERT_TRUE(view().prefetchRelationship(someLines, QStringLiteral("invoice")).ok());
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("UPDATE %1 SET invoiceNumber = 'geändert'")
                               .arg(PersistentStore::tableName(Invoice::entityDescription())))
                    .ok());
    // The prefetched invoice keeps what it read; the other one is read only when asked for.
    EXPECT_EQ(someLines.at(0)->invoice()->invoiceNumber(), QStringLiteral("RE-1"));
    EXPECT_EQ(someLines.at(0)->invoice(), someLines.at(1)->invoice());
    EXPECT_EQ(lines.at(4)->invoice()->invoiceNumber(), QStringLiteral("geändert"));
    // Lines without an invoice, and an unsaved invoice, are left as they are.
    auto* unsaved = view().insert<Invoice>();
    unsaved->setInvoiceNumber(QStringLiteral("neu"));
    auto* loose = view().insert<InvoiceLineItem>();
    lines.at(2)->setInvoice(unsaved);
    EXPECT_TRUE(view().prefetchRelationship(QList<InvoiceLineItem*> { lines.at(2), loose }, QStringLiteral("invoice")).ok());
    EXPECT_EQ(lines.at(2)->invoice()->invoiceNumber(), QStringLiteral("neu"));
    EXPECT_EQ(loose->invoice(), nullptr);
}

// More owners than one statement takes: every owner still gets its own members, in their usual order.
TEST_F(PrefetchTest, OwnersOverSeveralStatementsEachGetTheirOwnMembers)
{
    for (int i = 0; i < 1100; ++i) {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("V-%1").arg(i, 4, 10, QLatin1Char('0')));
        for (int line = 0; line < i % 3; ++line) {
            auto* item = view().insert<InvoiceLineItem>();
            item->setPosition(line);
            item->setName(QStringLiteral("V-%1.%2").arg(i).arg(line));
            item->setInvoice(invoice);
        }
    }
    ASSERT_SAVED(view());
    view().reset();
    QList<Invoice*> all = invoices(view()).mid(3);
    ASSERT_EQ(all.size(), 1100);
    // Given in an order of their own, not that of their keys.
    std::reverse(all.begin(), all.end());
    ASSERT_TRUE(view().prefetchRelationship(all, QStringLiteral("lineItems")).ok());
    renameStoredLines();
    for (Invoice* invoice : std::as_const(all)) {
        const int i = invoice->invoiceNumber().mid(2).toInt();
        QStringList expected;
        for (int line = 0; line < i % 3; ++line)
            expected.append(QStringLiteral("V-%1.%2").arg(i).arg(line));
        ASSERT_EQ(names(invoice->sortedLineItems()), expected) << qPrintable(invoice->invoiceNumber());
    }
}
