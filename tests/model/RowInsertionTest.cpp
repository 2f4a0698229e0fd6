// Rows written without objects reach the history as a save's inserts would: each row once, in the
// order written, whether its key follows the one before or not.
#include "StoreTestSupport.h"

#include "store/EnclosingTransaction.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/RowInsertion.h"

namespace rowInsertionTest {

// The changes of the history after `after`, as "entity key type" lines, a transaction's changes
// after a line of its own.
QStringList historySince(ObjectContext& context, qint64 after)
{
    QStringList lines;
    const auto history = context.fetchHistory(std::nullopt);
    EXPECT_TRUE(history.ok());
    for (const HistoryTransaction& transaction : history.valueOr({})) {
        if (transaction.number <= after)
            continue;
        lines.append(QStringLiteral("tx"));
        for (const HistoryChange& change : transaction.changes)
            lines.append(QStringLiteral("%1 %2 %3%4")
                             .arg(change.entityName)
                             .arg(change.primaryKey)
                             .arg(int(change.type))
                             .arg(change.updatedProperties.isEmpty() ? QString() : QLatin1Char(' ') + change.updatedProperties.join(QLatin1Char(','))));
    }
    return lines;
}

std::vector<QVariant> rowOf(const EntityDescription& entity)
{
    std::vector<QVariant> values(size_t(entity.slotCount()));
    values[size_t(entity.property(u"id")->slot)] = QVariant(QUuid::createUuid());
    return values;
}

TEST_F(StoreTest, RowsWithoutObjectsReachTheHistoryOnceEachInTheOrderWritten)
{
    auto* existing = view().insert<Client>();
    existing->setCompanyName(QStringLiteral("Schon da"));
    ASSERT_SAVED(view());
    const ObjectID existingID = existing->objectID();
    const qint64 before = controller().container().store().newestTransaction().valueOr(0);

    const EntityDescription& clients = Client::entityDescription();
    const EntityDescription& invoices = Invoice::entityDescription();
    qint64 first = 0;
    qint64 invoice = 0;
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        RowInsertion rows(*writer);
        first = rows.reserveKeys(clients, 6).valueOr(0);
        invoice = rows.reserveKeys(invoices, 1).valueOr(0);
        ASSERT_GT(first, existingID.primaryKey());
        ASSERT_GT(invoice, 0);
        // Three keys in a row, another entity between, a gap, a key back, and one that repeats none.
        for (const qint64 key : { first, first + 1, first + 2 })
            ASSERT_TRUE(rows.insert(clients, key, rowOf(clients)).ok());
        std::vector<QVariant> linked = rowOf(invoices);
        linked[size_t(invoices.property(u"client")->slot)] = QVariant(qlonglong(existingID.primaryKey()));
        ASSERT_TRUE(rows.insert(invoices, invoice, linked).ok());
        rows.noteLinkedTo(existingID, QStringLiteral("invoices"));
        for (const qint64 key : { first + 4, first + 3, first + 5 })
            ASSERT_TRUE(rows.insert(clients, key, rowOf(clients)).ok());
        EXPECT_EQ(rows.pendingRows(), 7);
        ASSERT_TRUE(rows.flush().ok());
        EXPECT_EQ(rows.pendingRows(), 0);
        // A flush with nothing new writes no transaction.
        ASSERT_TRUE(rows.flush().ok());
        ASSERT_TRUE(rows.finish().ok());
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });

    const auto line = [](const EntityDescription& entity, qint64 key) { return QStringLiteral("%1 %2 1").arg(entity.name()).arg(key); };
    const QStringList expected { QStringLiteral("tx"), line(clients, first), line(clients, first + 1), line(clients, first + 2),
        line(invoices, invoice), line(clients, first + 4), line(clients, first + 3), line(clients, first + 5),
        QStringLiteral("Client %1 2 invoices").arg(existingID.primaryKey()) };
    EXPECT_EQ(historySince(view(), before), expected);
    FetchRequest request(Client::entityDescription());
    request.storeOnly();
    EXPECT_EQ(view().count(request).valueOr(-1), 7);
}

} // namespace rowInsertionTest
