// The client list's search texts.
#include "partners/ClientSearchTexts.h"

#include "model/Client.h"
#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/ObjectContext.h"

#include <QUuid>

#include <algorithm>

namespace {

// Clients read with their values at a time by the reading, which then lets go of them.
constexpr qsizetype readPage = 2000;

} // namespace

ClientSearchTexts::ClientSearchTexts(ObjectContext& context)
    : m_context(context)
{ }

ClientSearchTexts::~ClientSearchTexts()
{
    // Half a million places are as many blocks to free.
    BackgroundRelease::release(m_joined, m_places, m_own);
}

bool ClientSearchTexts::isReading() const
{
    return m_reading && m_reading->isReading();
}

void ClientSearchTexts::read(const CompanyScope& scope, std::function<void()> ready)
{
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(m_context.store(), QStringLiteral("Kundensuchtexte"));
    const quint64 number = ++m_readings;
    FetchRequest request = Client::fetchRequest().storeOnly();
    request.predicate = scope.predicate();
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    m_reading->start<Read>(
        [request](ObjectContext& reader) {
            Read read;
            QList<QUuid> ids;
            QList<qint64> keys;
            if (!reader.fetchStoredValues(request, [&](const ObjectID& id, const QVariantList& row) {
                    keys.append(id.primaryKey());
                    ids.append(row.at(0).toUuid());
                })) {
                return read;
            }
            read.joined.reserve(ids.size(), ids.size() * 72);
            read.places.reserve(ids.size());
            for (qsizetype from = 0; from < ids.size(); from += readPage) {
                QVariantList page;
                for (qsizetype i = from; i < std::min(ids.size(), from + readPage); ++i)
                    page.append(ids.at(i));
                FetchRequest records
                    = Client::fetchRequest().storeOnly().where(Predicate::in(QStringLiteral("id"), page));
                records.returnsObjectsAsFaults = false;
                QHash<QUuid, const Client*> found;
                for (const Client* client : reader.fetch<Client>(records).valueOr({}))
                    found.insert(client->id(), client);
                for (qsizetype i = from; i < std::min(ids.size(), from + readPage); ++i) {
                    if (const Client* client = found.value(ids.at(i))) {
                        read.places.insert(keys.at(i), read.joined.count());
                        read.joined.append(client->searchTexts().folded);
                    }
                }
                // The reading holds one page of clients at a time.
                reader.reset();
            }
            return read;
        },
        [this, number, ready = std::move(ready)](Read read) {
            take(std::move(read), number);
            // The reading's pages of clients were freed on its thread.
            BackgroundReading::trimSoon();
            if (ready)
                ready();
        });
}

void ClientSearchTexts::take(Read read, quint64 number)
{
    BackgroundRelease::release(m_joined, m_places);
    m_joined = std::move(read.joined);
    m_places = std::move(read.places);
    m_hasRead = true;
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

void ClientSearchTexts::forget(const Client* client)
{
    OwnTexts& own = m_own[client];
    own.since = m_readings;
    own.folded.reset();
}

const QStringList& ClientSearchTexts::ownTexts(const Client* client)
{
    OwnTexts& own = m_own[client];
    if (!own.folded)
        own.folded = client->searchTexts().folded;
    return *own.folded;
}

std::vector<qsizetype> ClientSearchTexts::places(const QList<Client*>& clients) const
{
    std::vector<qsizetype> places(size_t(clients.size()), -1);
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client* client = clients.at(i);
        if (m_own.contains(client))
            continue;
        const ObjectID id = client->objectID();
        if (!id.isTemporary())
            places[size_t(i)] = m_places.value(id.primaryKey(), -1);
    }
    return places;
}

std::vector<bool> ClientSearchTexts::containing(
    const QList<Client*>& clients, const std::vector<qsizetype>& places, const QString& foldedQuery)
{
    std::vector<bool> found(size_t(clients.size()), false);
    if (foldedQuery.isEmpty())
        return found;
    std::vector<bool> readFound(size_t(m_joined.count()), false);
    if (JoinedTexts::canSearch(foldedQuery)) {
        for (const qsizetype index : m_joined.containing(foldedQuery))
            readFound[size_t(index)] = true;
    } else {
        // A query with a line break is looked for text by text.
        for (qsizetype index = 0; index < m_joined.count(); ++index) {
            const QList<QStringView> texts = m_joined.text(index).split(QLatin1Char('\n'));
            readFound[size_t(index)] = std::any_of(
                texts.cbegin(), texts.cend(), [&](QStringView text) { return text.contains(foldedQuery); });
        }
    }
    const auto placeOf = [&](qsizetype i) {
        const qsizetype place = size_t(i) < places.size() ? places[size_t(i)] : -1;
        return place < qsizetype(readFound.size()) && !m_own.contains(clients.at(i)) ? place : -1;
    };
    qsizetype notRead = 0;
    for (qsizetype i = 0; i < clients.size(); ++i)
        notRead += placeOf(i) < 0 && !m_own.contains(clients.at(i)) ? 1 : 0;
    // Many clients the texts read do not hold (an import) wait for the reading that brings them.
    const bool waitForReading = isReading() && notRead > readAbove;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client* client = clients.at(i);
        if (const qsizetype place = placeOf(i); place >= 0) {
            found[size_t(i)] = readFound[size_t(place)];
            continue;
        }
        if (waitForReading && !m_own.contains(client))
            continue;
        const QStringList& texts = ownTexts(client);
        found[size_t(i)] = std::any_of(
            texts.cbegin(), texts.cend(), [&](const QString& text) { return text.contains(foldedQuery); });
    }
    return found;
}
