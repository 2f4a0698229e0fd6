// The client picker's rows.
#include "partners/ClientPickerModel.h"

#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/TextTrimming.h"

// Lists clients for picking, narrowed by the typed search and ordered by the stored sort setting.
// Fetch results enter through fetched() into m_live, from which rebuild() derives m_shown within a
// model reset; a new search text or sort setting goes straight to rebuild(). Sort keys and search
// texts are cached per client: forget() drops them when the context reports a change and prepare()
// makes the missing ones again. A changed client therefore has to be forgotten before rebuild()
// runs, or it is placed and searched by its old values.
ClientPickerModel::ClientPickerModel(ObjectContext& context, const CompanyScope& scope, UserDefaults& defaults,
    QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_fetch(Client::entityDescription(), {SortDescriptor{QStringLiteral("createdAt"), false}})
    , m_sortOrder(ClientSortOrder::stored(defaults))
{
    // Connected before the fetch follows the context, so that a change is forgotten before the
    // results that carry it arrive.
    connect(&m_context, &ObjectContext::objectsDidChange, this, &ClientPickerModel::forget);
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &ClientPickerModel::fetched);
    connect(&m_defaults, &UserDefaults::valueChanged, this, &ClientPickerModel::settingChanged);
    m_fetch.update(scope, m_context);
    fetched();
}

int ClientPickerModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !showsList())
        return 0;
    // A search without hits still takes one row for the notice: five live clients and no match
    // give 1, while no clients and no search text give 0 through showsList().
    return m_shown.isEmpty() ? 1 : int(m_shown.size());
}

ClientPickerModel::RowKind ClientPickerModel::kindAt(int row) const
{
    // The notice never stands among clients, so an empty m_shown alone decides the kind for the
    // whole list.
    Q_UNUSED(row);
    return m_shown.isEmpty() ? RowKind::noResults : RowKind::client;
}

Client* ClientPickerModel::clientAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return nullptr;
    return m_shown.at(row);
}

// Gives "K-7 · 10115 Berlin", or "10115 Berlin" when the customer number is absent or only blanks.
QString ClientPickerModel::detailLine(const Client& client)
{
    const QString place = client.postalCode() + QLatin1Char(' ') + client.city();
    const QString number = TextTrimming::trimmed(client.customerNumber().value_or(QString()));
    if (number.isEmpty())
        return place;
    return number + QStringLiteral(" \u00B7 ") + place;
}

QVariant ClientPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowKind kind = kindAt(index.row());
    if (role == KindRole)
        return int(kind);
    // Null on the notice row, which is why the roles below check it; the name is read only after
    // that row has been answered.
    const Client* client = clientAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        if (kind == RowKind::noResults)
            return LocalizedStrings::text(QStringLiteral("Keine Kunden gefunden"));
        return client->displayName();
    case DetailRole:
        return client ? detailLine(*client) : QString();
    case SelectedRole:
        return client && m_selection && client->id() == m_selection->id();
    default:
        return {};
    }
}

void ClientPickerModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

void ClientPickerModel::setSelection(Client* client)
{
    if (client == m_selection)
        return;
    beginResetModel();
    m_selection = client;
    endResetModel();
    Q_EMIT contentChanged();
}

bool ClientPickerModel::showsList() const
{
    return !m_live.isEmpty() || !m_searchText.isEmpty();
}

void ClientPickerModel::settingChanged(const QString& key)
{
    if (key != QLatin1String(ClientSortOrder::settingKey))
        return;
    const ClientSortOrder order = ClientSortOrder::stored(m_defaults);
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    rebuild();
}

void ClientPickerModel::forget(const ObjectChanges& changes)
{
    for (const ManagedObject* object : changes.all()) {
        const Client* client = static_cast<const Client*>(object);
        // The pointer serves only as a lookup key and nothing is read through it; an object
        // without an entry removes nothing.
        m_keys.remove(client);
        m_searchTexts.remove(client);
    }
}

// Fills gaps only and never refreshes an existing entry.
void ClientPickerModel::prepare(const Client* client)
{
    if (!m_keys.contains(client))
        m_keys.insert(client, ClientSortOrder::key(*client));
    if (!m_searchTexts.contains(client))
        m_searchTexts.insert(client, client->searchTexts());
}

void ClientPickerModel::fetched()
{
    m_live.clear();
    for (ManagedObject* object : m_fetch.results()) {
        // Objects deleted meanwhile or no longer in a context are never listed.
        if (object->isDeleted() || !object->isValid() || !object->managedObjectContext())
            continue;
        if (Client* client = ManagedObject::as<Client>(object))
            m_live.append(client);
    }
    rebuild();
}

void ClientPickerModel::rebuild()
{
    // A client changed since the last delivery is prepared again before anything points into the
    // tables.
    for (const Client* client : std::as_const(m_live))
        prepare(client);
    // The reset opens before m_shown is replaced, since rowCount() and data() answer from it.
    beginResetModel();
    QList<Client*> kept;
    if (m_searchText.isEmpty()) {
        kept = m_live;
    } else {
        // The client search rule, on texts folded once; the typed text is searched untrimmed.
        const QString query = Client::foldedQuery(m_searchText);
        for (Client* client : std::as_const(m_live)) {
            if (m_searchTexts.value(client).contain(query))
                kept.append(client);
        }
    }
    // The fetch sorts by descending creation date and the filter keeps that order, so newest first
    // needs no sorting.
    if (m_sortOrder == ClientSortOrder::newest) {
        m_shown = kept;
    } else {
        QList<const ClientSortOrder::Key*> keys;
        keys.reserve(kept.size());
        // These pointers stay good because prepare() has already entered every live client: the
        // lookup inserts nothing that could make the table move its entries.
        for (const Client* client : std::as_const(kept))
            keys.append(&m_keys[client]);
        m_shown = m_sortOrder.sorted(kept, keys);
    }
    endResetModel();
    Q_EMIT contentChanged();
}
