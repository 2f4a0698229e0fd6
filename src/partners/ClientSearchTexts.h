// The folded search texts of the client list: those of every stored client of the company read off
// the interface thread and joined into one text, and those of clients changed or added since, made
// from the clients themselves when next searched. Half a million clients take one joined text of
// about 70 MB rather than a list of texts each, and none of them is read on the interface thread.
#pragma once

#include "company/scope/CompanyScope.h"
#include "model/Client.h"
#include "store/JoinedTexts.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackgroundReading;
class ObjectContext;

class ClientSearchTexts
{
public:
    // A list of more clients than the texts read hold (an import), or with more changed since they
    // were read, has them read again; fewer are searched by their own texts meanwhile.
    static constexpr qsizetype readAbove = 2000;

    explicit ClientSearchTexts(ObjectContext& context);
    ~ClientSearchTexts();
    ClientSearchTexts(const ClientSearchTexts&) = delete;
    ClientSearchTexts& operator=(const ClientSearchTexts&) = delete;

    // Reads the texts of every stored client of the company on a context of its own, and the places
    // of the clients of `list` in them; `ready` runs on the interface thread once they are in. A
    // reading under way is replaced.
    void read(const CompanyScope& scope, const QList<Client*>& list, std::function<void()> ready);
    bool isReading() const;
    bool hasRead() const { return m_hasRead; }
    // How many stored clients the texts read hold; none while they are all to be read again.
    qsizetype readCount() const { return m_stale ? 0 : m_joined.count(); }
    // The clients searched by their own texts: changed since the reading, or added after it.
    qsizetype ownCount() const { return m_own.size(); }

    // The client may have changed: it is searched by its own texts until a later reading.
    void forget(const Client* client);
    // Every client may have changed: the texts are read again, and a search made meanwhile waits
    // for them.
    void forgetAll();

    // Where the texts of each client stand in the texts read; -1 for one searched by its own. Made
    // once for a list and used for every search in it.
    std::vector<qsizetype> places(const QList<Client*>& clients) const;
    // For each client of the list `places` was made for, whether one of its texts contains the query
    // folded by `Client::foldedQuery`. While a reading under way brings more than `readAbove` clients
    // the texts read do not hold, those are not searched yet: the search is made again when it is in.
    std::vector<bool> containing(
        const QList<Client*>& clients, const std::vector<qsizetype>& places, const QString& foldedQuery);
    // The last search left clients for the reading under way.
    bool searchWaited() const { return m_searchWaited; }

private:
    struct OwnTexts
    {
        // The number of readings begun when the client changed: a later one holds its saved texts.
        quint64 since = 0;
        std::optional<Client::SearchTexts> texts;
    };
    // The texts read and the clients' keys in the store in order: the place of a client's texts is
    // the place of its key, found by halving, or, where the store gave the rows in another order,
    // the place beside it.
    struct Read
    {
        JoinedTexts joined;
        QList<qint64> keys;
        QList<qsizetype> placeOfKey;
        // The places of the clients of the list the reading was given.
        std::vector<qsizetype> listPlaces;
    };
    void take(Read read, quint64 number);
    const Client::SearchTexts& ownTexts(const Client* client);

    ObjectContext& m_context;
    JoinedTexts m_joined;
    QList<qint64> m_keys;
    QList<qsizetype> m_placeOfKey;
    // The list the last reading placed, and the places of its clients: a search in that list takes
    // them as they are.
    QList<Client*> m_readList;
    QList<Client*> m_placedList;
    std::vector<qsizetype> m_listPlaces;
    QHash<const Client*, OwnTexts> m_own;
    std::unique_ptr<BackgroundReading> m_reading;
    quint64 m_readings = 0;
    bool m_hasRead = false;
    bool m_searchWaited = false;
    // The texts read are all to be read again, by a reading of this number or later.
    bool m_stale = false;
    quint64 m_freshFrom = 0;
};
