// The client list's order.
#include "partners/ClientListOrder.h"

#include "model/Client.h"
#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/Date.h"
#include "store/ObjectContext.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

bool isLive(const Client* client)
{
    return client && !client->isDeleted() && client->isValid() && client->managedObjectContext();
}

double secondsOf(const QVariant& value)
{
    return value.canConvert<Date>() ? value.value<Date>().secondsSinceReference() : value.toDouble();
}

} // namespace

ClientListOrder::ClientListOrder(ObjectContext& context, const CompanyScope& scope, std::function<void()> arranged)
    : m_context(context)
    , m_scope(scope)
    , m_arranged(std::move(arranged))
{ }

ClientListOrder::~ClientListOrder()
{
    BackgroundRelease::release(m_ranked, m_unplaced, m_placed, m_places, m_changed);
}

bool ClientListOrder::isPlaced(const Client* client) const
{
    if (m_placed.contains(client))
        return true;
    if (m_ranked.isEmpty() || m_unplaced.contains(client))
        return false;
    const ObjectID id = client->objectID();
    return !id.isTemporary() && std::binary_search(m_ranked.cbegin(), m_ranked.cend(), id.primaryKey());
}

void ClientListOrder::markPlaced(const Client* client)
{
    m_placed.insert(client);
    m_unplaced.remove(client);
}

void ClientListOrder::markUnplaced(const Client* client)
{
    m_placed.remove(client);
    if (!m_ranked.isEmpty())
        m_unplaced.insert(client);
}

void ClientListOrder::forgetPlaces()
{
    BackgroundRelease::release(m_ranked);
    m_unplaced.clear();
    m_placed.clear();
}

bool ClientListOrder::isReading() const
{
    return m_reading && m_reading->isReading();
}

void ClientListOrder::forget(const Client* client)
{
    m_places.remove(client);
    if (m_order != ClientSortOrder::newest)
        m_changed.insert(client);
}

void ClientListOrder::forgetAll()
{
    m_places.clear();
    m_changed.clear();
    m_rereadAll = m_order != ClientSortOrder::newest;
}

void ClientListOrder::arrange(const QList<Client*>& live, ClientSortOrder order)
{
    m_live = live;
    if (order != m_order) {
        m_order = order;
        m_ordered = false;
        m_places.clear();
        forgetPlaces();
        // A reading for the order before delivers nothing.
        m_reading.reset();
    }
    if (order == ClientSortOrder::newest) {
        m_sorted = live;
        forgetPlaces();
        m_changed.clear();
        m_ordered = true;
        return;
    }
    if ((!m_ordered || m_rereadAll) && live.size() <= readAbove) {
        m_rereadAll = false;
        sortAll();
        return;
    }
    if (m_ordered && !isReading() && placeChanges()) {
        // Read again as a whole, the order shown staying until the reading is in.
        if (std::exchange(m_rereadAll, false))
            read();
        return;
    }
    showMeanwhile();
    if (!isReading())
        read();
}

const ClientListOrder::Place& ClientListOrder::placeOf(Client* client)
{
    auto found = m_places.constFind(client);
    if (found == m_places.constEnd())
        found = m_places.insert(client, { ClientSortOrder::key(*client), client->createdAt().secondsSinceReference() });
    return *found;
}

bool ClientListOrder::before(Client* a, Client* b)
{
    const Place& x = placeOf(a);
    const Place& y = placeOf(b);
    if (m_order.before(x.key, y.key))
        return true;
    return !m_order.before(y.key, x.key) && x.createdAt > y.createdAt;
}

void ClientListOrder::insert(Client* client)
{
    const auto at = std::upper_bound(
        m_sorted.begin(), m_sorted.end(), client, [this](Client* a, Client* b) { return before(a, b); });
    m_sorted.insert(at, client);
    markPlaced(client);
}

void ClientListOrder::sortAll()
{
    // The fetch gives the newest first: a stable sort keeps them so among equal keys.
    m_sorted = m_live;
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
        [this](Client* a, Client* b) { return m_order.before(placeOf(a).key, placeOf(b).key); });
    forgetPlaces();
    m_placed = QSet<const Client*>(m_sorted.cbegin(), m_sorted.cend());
    m_changed.clear();
    m_ordered = true;
}

bool ClientListOrder::placeChanges()
{
    QList<Client*> arriving;
    qsizetype kept = 0;
    for (Client* client : std::as_const(m_live)) {
        if (!isPlaced(client) || m_changed.contains(client))
            arriving.append(client);
        else
            ++kept;
    }
    if (arriving.size() > readAbove)
        return false;
    QList<Client*> staying;
    staying.reserve(m_sorted.size());
    for (Client* client : std::as_const(m_sorted)) {
        if (isPlaced(client) && isLive(client) && !m_changed.contains(client))
            staying.append(client);
        else
            markUnplaced(client);
    }
    // A client left the list without a change telling of it: the list is ordered anew.
    if (staying.size() != kept) {
        m_ordered = false;
        forgetPlaces();
        return false;
    }
    m_sorted = std::move(staying);
    m_changed.clear();
    for (Client* client : std::as_const(arriving))
        insert(client);
    return true;
}

void ClientListOrder::showMeanwhile()
{
    if (!m_ordered) {
        m_sorted = m_live;
        return;
    }
    QList<Client*> shown;
    shown.reserve(m_live.size());
    for (Client* client : std::as_const(m_sorted)) {
        if (isPlaced(client) && isLive(client) && !m_changed.contains(client))
            shown.append(client);
    }
    for (Client* client : std::as_const(m_live)) {
        if (!isPlaced(client) || m_changed.contains(client))
            shown.append(client);
    }
    m_sorted = std::move(shown);
}

void ClientListOrder::read()
{
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(m_context.store(), QStringLiteral("Kundenreihenfolge"));
    FetchRequest request = Client::searchValuesRequest(m_scope.predicate());
    request.propertiesToFetch.append(FetchExpression::property(QStringLiteral("createdAt")));
    // What was changed until now is in the store's rows the reading sees.
    m_changed.clear();
    const ClientSortOrder order = m_order;
    // The list as it is now, by the clients' keys in the store (none for one not saved yet): the
    // reading hands back places in it, so that nothing of it is looked up on the interface thread.
    m_reread = m_live;
    QList<qint64> listed;
    listed.reserve(m_reread.size());
    for (const Client* client : std::as_const(m_reread)) {
        const ObjectID id = client->objectID();
        listed.append(id.isTemporary() ? 0 : id.primaryKey());
    }
    m_reading->start<Ranking>(
        [request, order, listed](ObjectContext& reader) {
            // The keys of every client side by side in one block, about 60 bytes each, rather than
            // two blocks of their own per client.
            struct Row
            {
                qint64 key;
                double createdAt;
                bool hasNumber;
                qsizetype name;
                qsizetype number;
            };
            std::vector<Row> rows;
            QByteArray keys;
            // Room reserved and never written takes no memory; a block that outgrew its room would be
            // copied whole into twice the room.
            const qsizetype expected = reader.count(request).valueOr(0);
            rows.reserve(size_t(expected));
            keys.reserve(expected * (order == ClientSortOrder::customerNumber ? 256 : 160));
            const Status stored
                = reader.fetchStoredValues(request, [&](const ObjectID& id, const QVariantList& values) {
                      const ClientSortOrder::Key sortKey = ClientSortOrder::key(values);
                      const qsizetype name = keys.size();
                      keys += sortKey.name;
                      const qsizetype number = keys.size();
                      if (order == ClientSortOrder::customerNumber)
                          keys += sortKey.number;
                      rows.push_back({ id.primaryKey(), secondsOf(values.last()), sortKey.hasNumber, name, number });
                  });
            Ranking ranking;
            if (!stored)
                return ranking;
            const auto view = [&](size_t at) {
                const Row& row = rows[at];
                const qsizetype end = at + 1 < rows.size() ? rows[at + 1].name : keys.size();
                return ClientSortOrder::KeyView { row.hasNumber,
                    QByteArrayView(keys).sliced(row.number, end - row.number),
                    QByteArrayView(keys).sliced(row.name, row.number - row.name) };
            };
            std::vector<qsizetype> positions(rows.size());
            std::iota(positions.begin(), positions.end(), qsizetype(0));
            std::sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
                const ClientSortOrder::KeyView x = view(size_t(a));
                const ClientSortOrder::KeyView y = view(size_t(b));
                if (order.before(x, y))
                    return true;
                if (order.before(y, x))
                    return false;
                const Row& first = rows[size_t(a)];
                const Row& second = rows[size_t(b)];
                return first.createdAt != second.createdAt ? first.createdAt > second.createdAt
                                                           : first.key < second.key;
            });
            // The keys are compared no more: they go before the ranks are made.
            keys = QByteArray();
            // Each stored client's key beside its rank, in the order of the keys, found by halving:
            // a fraction of the room of a table, and the keys alone are what the list keeps.
            std::vector<std::pair<qint64, qsizetype>> ranks(rows.size());
            for (size_t rank = 0; rank < positions.size(); ++rank)
                ranks[rank] = { rows[size_t(positions[rank])].key, qsizetype(rank) };
            std::vector<qsizetype>().swap(positions);
            std::vector<Row>().swap(rows);
            std::sort(ranks.begin(), ranks.end());
            ranking.ranked.reserve(qsizetype(ranks.size()));
            for (const auto& [key, rank] : ranks)
                ranking.ranked.append(key);
            const auto rankOf = [&ranks](qint64 key) {
                const auto found = std::lower_bound(ranks.cbegin(), ranks.cend(), std::pair<qint64, qsizetype>(key, -1));
                return found != ranks.cend() && found->first == key ? found->second : qsizetype(-1);
            };
            // The places of the listed clients in the order, and those the rows do not hold.
            std::vector<qsizetype> slots(ranks.size(), -1);
            ranking.order.reserve(listed.size());
            for (qsizetype place = 0; place < listed.size(); ++place) {
                const qsizetype rank = listed.at(place) ? rankOf(listed.at(place)) : -1;
                if (rank >= 0)
                    slots[size_t(rank)] = place;
                else
                    ranking.unranked.append(place);
            }
            for (const qsizetype place : slots) {
                if (place >= 0)
                    ranking.order.append(place);
            }
            return ranking;
        },
        [this](Ranking ranking) {
            take(std::move(ranking));
            // The reading's keys of every client were freed on its thread.
            BackgroundReading::trimSoon();
            if (m_arranged)
                m_arranged();
        });
}

void ClientListOrder::take(Ranking ranking)
{
    // Every client changed while the reading ran: read once more.
    const bool again = std::exchange(m_rereadAll, false);
    const QList<Client*> reread = std::exchange(m_reread, {});
    QList<Client*> sorted;
    sorted.reserve(ranking.order.size());
    QList<Client*> unranked;
    for (const qsizetype place : std::as_const(ranking.order)) {
        Client* client = reread.at(place);
        if (!m_changed.contains(client))
            sorted.append(client);
        else
            unranked.append(client);
    }
    for (const qsizetype place : std::as_const(ranking.unranked))
        unranked.append(reread.at(place));
    m_sorted = std::move(sorted);
    forgetPlaces();
    m_ranked = std::move(ranking.ranked);
    m_ordered = true;
    // What came or changed while the reading ran: placed one by one, or read again when many.
    for (Client* client : std::as_const(unranked))
        m_changed.insert(client);
    const bool listChanged = m_live.constData() != reread.constData() || m_live.size() != reread.size();
    if (unranked.size() <= readAbove && !listChanged) {
        m_changed.clear();
        for (Client* client : std::as_const(unranked))
            insert(client);
        if (again)
            read();
        return;
    }
    if (!placeChanges()) {
        showMeanwhile();
        read();
    } else if (again) {
        read();
    }
}
