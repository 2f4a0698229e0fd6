// Fetches and counts with pending changes, as a table: for every kind of pending change (of the
// entity, of the records its condition and order read through, both), every request (conditions on
// the entity and through a relationship, orders with ties, no order) and every cut (limits and
// offsets within, across and past the result), the context answers before the save what the store
// answers after it: the same records in the same order, and the same count.
#include "StoreTestSupport.h"

#include "store/ObjectContext.h"

#include <QList>

namespace {

enum class Pending { ofTheEntity, ofRelatedRecords, both };

struct Shape
{
    const char *name;
    Predicate condition;
    QList<SortDescriptor> order;
};

struct Cut
{
    int limit;
    int offset;
};

QList<Shape> shapes()
{
    const Predicate sent = Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"));
    const Predicate inBerlin = Predicate::equal(QStringLiteral("client.city"), QStringLiteral("Berlin"));
    const Predicate largeOrPaid = Predicate::greater(QStringLiteral("grossTotal"), 100.0)
        || Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("paid"));
    const auto by = [](const char *key, bool ascending) { return SortDescriptor { QString::fromLatin1(key), ascending }; };
    return {
        { "all by number", Predicate(), { by("invoiceNumber", true) } },
        { "all by gross, ties", Predicate(), { by("grossTotal", false) } },
        { "sent by number down", sent, { by("invoiceNumber", false) } },
        { "in Berlin by number", inBerlin, { by("invoiceNumber", true) } },
        { "all by the client's city, ties", Predicate(), { by("client.city", true), by("grossTotal", false) } },
        { "large or paid by date", largeOrPaid, { by("invoiceDate", true) } },
        { "sent without order", sent, {} },
    };
}

const QList<Cut> &cuts()
{
    static const QList<Cut> all { { 0, 0 }, { 3, 0 }, { 5, 2 }, { 0, 4 }, { 2, 13 }, { 40, 0 }, { 4, 50 }, { 1, 1 }, { 7, 3 } };
    return all;
}

class PendingFetchTest : public StoreTest, public ::testing::WithParamInterface<Pending>
{
protected:
    // Four clients, two in Berlin, and 24 invoices of three statuses whose gross amounts tie in fives.
    void fill()
    {
        for (int i = 0; i < 4; ++i) {
            auto *client = view().insert<Client>();
            client->setLastName(QStringLiteral("Kunde %1").arg(i));
            client->setCity(i % 2 ? QStringLiteral("Köln") : QStringLiteral("Berlin"));
            m_clients.append(client);
        }
        for (int i = 0; i < 24; ++i)
            m_invoices.append(invoice(QStringLiteral("RE-%1").arg(i, 2, 10, QLatin1Char('0')), i));
        ASSERT_SAVED(view());
    }

    Invoice *invoice(const QString &number, int i)
    {
        static const QStringList statuses { QStringLiteral("sent"), QStringLiteral("paid"), QStringLiteral("draft") };
        auto *document = view().insert<Invoice>();
        document->setInvoiceNumber(number);
        document->setStatusRaw(statuses.at(i % 3));
        document->setGrossTotal(50.0 * (i % 5));
        document->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 1 + i % 12, 1 + i % 7), QTime(12, 0))));
        document->setClient(m_clients.at(i % m_clients.size()));
        return document;
    }

    // Deletions, changes into and out of the conditions and across the cuts, ties, a change of
    // client, and inserts.
    void changeInvoices()
    {
        view().deleteObject(m_invoices[2]);
        view().deleteObject(m_invoices[9]);
        m_invoices[3]->setStatusRaw(QStringLiteral("sent"));
        m_invoices[6]->setStatusRaw(QStringLiteral("draft"));
        m_invoices[4]->setGrossTotal(100);
        m_invoices[10]->setGrossTotal(0);
        m_invoices[20]->setInvoiceNumber(QStringLiteral("RE-00a"));
        m_invoices[12]->setClient(m_clients[1]);
        m_invoices[17]->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2025, 12, 1), QTime(12, 0))));
        invoice(QStringLiteral("NEU-1"), 3);
        invoice(QStringLiteral("NEU-2"), 4)->setClient(m_clients[2]);
        invoice(QStringLiteral("NEU-3"), 7);
    }

    // The records the conditions and orders read through: a client moves to Berlin, another away,
    // and a new one in Berlin has no invoices yet.
    void changeClients()
    {
        m_clients[0]->setCity(QStringLiteral("Köln"));
        m_clients[3]->setCity(QStringLiteral("Berlin"));
        auto *newcomer = view().insert<Client>();
        newcomer->setLastName(QStringLiteral("Neukunde"));
        newcomer->setCity(QStringLiteral("Berlin"));
    }

    static QStringList numbers(const QList<Invoice *> &invoices)
    {
        QStringList names;
        for (const Invoice *invoice : invoices)
            names.append(invoice->invoiceNumber());
        return names;
    }

    struct Answer
    {
        QStringList fetched;
        int counted = -1;
    };

    Answer answer(FetchRequest request)
    {
        Answer answer;
        const Result<QList<Invoice *>> fetched = view().fetch<Invoice>(request);
        EXPECT_TRUE(fetched.ok());
        answer.fetched = fetched ? numbers(fetched.value()) : QStringList();
        answer.counted = view().count(request).valueOr(-1);
        return answer;
    }

    static FetchRequest request(const Shape &shape, const Cut &cut, bool storeOnly)
    {
        FetchRequest request(Invoice::entityDescription());
        request.where(shape.condition);
        request.sortDescriptors = shape.order;
        request.fetchLimit = cut.limit;
        request.fetchOffset = cut.offset;
        request.includesPendingChanges = !storeOnly;
        return request;
    }

    QList<Client *> m_clients;
    QList<Invoice *> m_invoices;
};

TEST_P(PendingFetchTest, FetchesAndCountsWithPendingChangesEqualTheStoreOnceSaved)
{
    fill();
    if (GetParam() != Pending::ofRelatedRecords)
        changeInvoices();
    if (GetParam() != Pending::ofTheEntity)
        changeClients();
    ASSERT_TRUE(view().hasChanges());

    QList<Answer> before;
    for (const Shape &shape : shapes()) {
        for (const Cut &cut : cuts())
            before.append(answer(request(shape, cut, false)));
    }
    ASSERT_SAVED(view());
    qsizetype index = 0;
    for (const Shape &shape : shapes()) {
        for (const Cut &cut : cuts()) {
            const Answer &pending = before.at(index++);
            const Answer saved = answer(request(shape, cut, true));
            const QString label = QStringLiteral("%1, %2 from %3").arg(QLatin1String(shape.name)).arg(cut.limit).arg(cut.offset);
            EXPECT_EQ(pending.fetched, saved.fetched) << qPrintable(label);
            EXPECT_EQ(pending.counted, saved.fetched.size()) << qPrintable(label);
            EXPECT_EQ(saved.counted, saved.fetched.size()) << qPrintable(label);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPendingChange, PendingFetchTest,
    ::testing::Values(Pending::ofTheEntity, Pending::ofRelatedRecords, Pending::both), [](const auto &info) {
        switch (info.param) {
        case Pending::ofTheEntity: return std::string("OfTheEntity");
        case Pending::ofRelatedRecords: return std::string("OfRelatedRecords");
        case Pending::both: return std::string("Both");
        }
        return std::string();
    });

} // namespace
