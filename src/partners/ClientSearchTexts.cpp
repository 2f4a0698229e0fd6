// The client list's search texts.
#include "partners/ClientSearchTexts.h"

#include "model/Client.h"
#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/ObjectContext.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Where the texts of the client stored under `key` stand in the texts read: the place of its key
// among `keys`, or the place `placeOfKey` gives beside it; -1 for a client not read.
qsizetype placeOfStored(const QList<qint64>& keys, const QList<qsizetype>& placeOfKey, qint64 key)
{
    const auto found = std::lower_bound(keys.cbegin(), keys.cend(), key);
    if (!key || found == keys.cend() || *found != key)
        return -1;
    const qsizetype at = found - keys.cbegin();
    return placeOfKey.isEmpty() ? at : placeOfKey.at(at);
}

} // namespace

ClientSearchTexts::ClientSearchTexts(ObjectContext& context)
    : m_context(context)
{ }

ClientSearchTexts::~ClientSearchTexts()
{
    // Half a million places are as many blocks to free.
    BackgroundRelease::release(m_joined, m_keys, m_placeOfKey, m_own, m_readList, m_placedList, m_listPlaces);
}

bool ClientSearchTexts::isReading() const
{
    return m_reading && m_reading->isReading();
}

void ClientSearchTexts::read(const CompanyScope& scope, const QList<Client*>& list, std::function<void()> ready)
{
    // The list by the clients' keys in the store (none for one not saved yet): the reading finds
    // their places, so that the interface thread need not look up half a million keys.
    m_readList = list;
    QList<qint64> listKeys;
    listKeys.reserve(list.size());
    for (const Client* client : list) {
        const ObjectID id = client->objectID();
        listKeys.append(id.isTemporary() ? 0 : id.primaryKey());
    }
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(m_context.store(), QStringLiteral("Kundensuchtexte"));
    const quint64 number = ++m_readings;
    const FetchRequest request = Client::searchValuesRequest(scope.predicate());
    m_reading->start<Read>(
        [request, listKeys](ObjectContext& reader) {
            // The stored values row by row, in the order of the keys: no client is made, and the
            // rows pass through one at a time.
            Read read;
            // About 70 bytes of texts per client. Room reserved and never written takes no memory, and
            // what is left over is given back at the end; a text that outgrew its room would be
            // copied whole into twice the room.
            const qsizetype expected = reader.count(request).valueOr(0);
            read.joined.reserve(expected, expected * 160);
            read.keys.reserve(expected);
            const Status listed = reader.fetchStoredValues(request, [&](const ObjectID& id, const QVariantList& row) {
                read.keys.append(id.primaryKey());
                read.joined.append(Client::searchTexts(row).folded);
            });
            if (!listed)
                return Read {};
            read.joined.squeeze();
            read.keys.squeeze();
            // The store gives the rows in the order of their keys as a rule; otherwise the keys are
            // put in order with the place each one's texts have.
            if (!std::is_sorted(read.keys.cbegin(), read.keys.cend())) {
                std::vector<qsizetype> order(size_t(read.keys.size()));
                std::iota(order.begin(), order.end(), qsizetype(0));
                std::sort(
                    order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return read.keys[a] < read.keys[b]; });
                QList<qint64> keys;
                keys.reserve(read.keys.size());
                read.placeOfKey.reserve(read.keys.size());
                for (const qsizetype place : order) {
                    keys.append(read.keys.at(place));
                    read.placeOfKey.append(place);
                }
                read.keys = std::move(keys);
            }
            read.listPlaces.reserve(size_t(listKeys.size()));
            for (const qint64 key : listKeys)
                read.listPlaces.push_back(placeOfStored(read.keys, read.placeOfKey, key));
            return read;
        },
        [this, number, ready = std::move(ready)](Read read) {
            take(std::move(read), number);
            // What the reading made on the way was freed on its thread.
            BackgroundReading::trimSoon();
            if (ready)
                ready();
        });
}

void ClientSearchTexts::take(Read read, quint64 number)
{
    BackgroundRelease::release(m_joined, m_keys, m_placeOfKey);
    m_joined = std::move(read.joined);
    m_keys = std::move(read.keys);
    m_placeOfKey = std::move(read.placeOfKey);
    BackgroundRelease::release(m_placedList, m_listPlaces);
    m_placedList = std::exchange(m_readList, {});
    m_listPlaces = std::move(read.listPlaces);
    m_hasRead = true;
    m_stale = m_stale && number < m_freshFrom;
    // A client that changed before this reading began and has no unsaved change left is in it.
    for (auto it = m_own.begin(); it != m_own.end();) {
        const Client* client = it.key();
        const bool saved = client->isValid() && !client->isInserted() && !client->isUpdated() && !client->isDeleted();
        if (saved && it->since < number)
            it = m_own.erase(it);
        else
            ++it;
    }
}

void ClientSearchTexts::forgetAll()
{
    m_stale = true;
    m_freshFrom = m_readings + 1;
    for (OwnTexts& own : m_own)
        own.texts.reset();
}

void ClientSearchTexts::forget(const Client* client)
{
    OwnTexts& own = m_own[client];
    own.since = m_readings;
    own.texts.reset();
}

const Client::SearchTexts& ClientSearchTexts::ownTexts(const Client* client)
{
    OwnTexts& own = m_own[client];
    if (!own.texts)
        own.texts = client->searchTexts();
    return *own.texts;
}

std::vector<qsizetype> ClientSearchTexts::places(const QList<Client*>& clients) const
{
    // The list the reading placed, unchanged since: the clients changed since are searched by
    // their own texts whatever their places.
    if (clients.constData() == m_placedList.constData() && clients.size() == m_placedList.size()
        && m_listPlaces.size() == size_t(clients.size()))
        return m_listPlaces;
    std::vector<qsizetype> places(size_t(clients.size()), -1);
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client* client = clients.at(i);
        // A changed client is searched by its own texts; one not saved yet has no key in the store.
        if (!m_own.contains(client))
            places[size_t(i)] = placeOfStored(m_keys, m_placeOfKey, client->objectID().primaryKey());
    }
    return places;
}

std::vector<bool> ClientSearchTexts::containing(
    const QList<Client*>& clients, const std::vector<qsizetype>& places, const QString& foldedQuery)
{
    std::vector<bool> found(size_t(clients.size()), false);
    m_searchWaited = false;
    if (foldedQuery.isEmpty())
        return found;
    std::vector<bool> readFound(size_t(m_joined.count()), false);
    if (JoinedTexts::canSearch(foldedQuery)) {
        for (const qsizetype index : m_joined.containing(foldedQuery))
            readFound[size_t(index)] = true;
    } else {
        // A query with a line break is looked for text by text.
        for (qsizetype index = 0; index < m_joined.count(); ++index) {
            const Client::SearchTexts texts { m_joined.text(index).split(QLatin1Char('\n')) };
            readFound[size_t(index)] = texts.contain(foldedQuery);
        }
    }
    const auto placeOf = [&](qsizetype i) {
        const qsizetype place = size_t(i) < places.size() ? places[size_t(i)] : -1;
        return !m_stale && place < qsizetype(readFound.size()) && !m_own.contains(clients.at(i)) ? place : -1;
    };
    qsizetype notRead = 0;
    for (qsizetype i = 0; i < clients.size(); ++i)
        notRead += placeOf(i) < 0 && !m_own.contains(clients.at(i)) ? 1 : 0;
    // Many clients the texts read do not hold (an import) wait for the reading that brings them.
    const bool waitForReading = isReading() && (m_stale || notRead > readAbove);
    m_searchWaited = waitForReading;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client* client = clients.at(i);
        if (const qsizetype place = placeOf(i); place >= 0) {
            found[size_t(i)] = readFound[size_t(place)];
            continue;
        }
        if (waitForReading && !m_own.contains(client))
            continue;
        found[size_t(i)] = ownTexts(client).contain(foldedQuery);
    }
    return found;
}
