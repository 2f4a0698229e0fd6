// The client list in the order its sort menu chose: newest first as fetched, or by name or customer
// number. A few arriving or changed clients are placed one by one, their neighbours' keys made as
// they are compared; many at once (an import) are ordered off the interface thread from the stored
// values, and meanwhile follow the ones already placed, newest first.
#pragma once

#include "company/scope/CompanyScope.h"
#include "partners/ClientSortOrder.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class BackgroundReading;
class Client;
class ObjectContext;

class ClientListOrder
{
public:
    // More clients to place than this are ordered off the interface thread.
    static constexpr qsizetype readAbove = 2000;

    // `arranged` runs when a reading has placed the clients in order later.
    ClientListOrder(ObjectContext& context, const CompanyScope& scope, std::function<void()> arranged);
    ~ClientListOrder();
    ClientListOrder(const ClientListOrder&) = delete;
    ClientListOrder& operator=(const ClientListOrder&) = delete;

    // Places the live clients, newest first as fetched, in the order.
    void arrange(const QList<Client*>& live, ClientSortOrder order);
    const QList<Client*>& sorted() const { return m_sorted; }
    // The client may have changed: its key and place are made again at the next arrangement.
    void forget(const Client* client);
    // Every client may have changed: the order shown stays, and is read again at the next arrangement.
    void forgetAll();
    // A reading of the order is under way.
    bool isReading() const;

private:
    // What a client is placed by: its key, and among equal keys the newest first, as fetched.
    struct Place
    {
        ClientSortOrder::Key key;
        double createdAt = 0;
    };
    const Place& placeOf(Client* client);
    bool before(Client* a, Client* b);
    void insert(Client* client);
    void sortAll();
    // Places the arriving and changed clients one by one; false when they are too many, or when the
    // list lost clients no change told of.
    bool placeChanges();
    void showMeanwhile();
    // What a reading hands back: the keys in the store of the clients it ranked, in order, and the
    // places in the list it was given of the clients in order and of those it did not find.
    struct Ranking
    {
        QList<qint64> ranked;
        QList<qsizetype> order;
        QList<qsizetype> unranked;
    };
    void read();
    void take(Ranking ranking);
    bool isPlaced(const Client* client) const;
    void markPlaced(const Client* client);
    void markUnplaced(const Client* client);
    void forgetPlaces();

    ObjectContext& m_context;
    CompanyScope m_scope;
    std::function<void()> m_arranged;
    ClientSortOrder m_order;
    QList<Client*> m_live;
    // The list the reading under way orders.
    QList<Client*> m_reread;
    QList<Client*> m_sorted;
    // The clients of `m_sorted` that stand in their place: those the last reading ranked, by their
    // keys in the store in order, but for those taken out since, and those placed one by one.
    QList<qint64> m_ranked;
    QSet<const Client*> m_unplaced;
    QSet<const Client*> m_placed;
    QSet<const Client*> m_changed;
    // Made as clients are compared; those of changed clients go.
    QHash<const Client*, Place> m_places;
    // `m_sorted` holds the placed clients in order, the others after them.
    bool m_ordered = false;
    bool m_rereadAll = false;
    std::unique_ptr<BackgroundReading> m_reading;
};
