// The client list's cards.
#include "partners/ClientListModel.h"

#include "model/Invoice.h"
#include "model/Quote.h"
#include "store/BackgroundRelease.h"
#include "store/EntityDescription.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <algorithm>
#include <vector>

namespace {

bool isLive(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->isValid() && object->managedObjectContext();
}

} // namespace

ClientListModel::ClientListModel(ObjectContext& context, const CompanyScope& scope, UserDefaults& defaults, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_fetch(Client::entityDescription(), { SortDescriptor{ QStringLiteral("createdAt"), false } })
    , m_sortOrder(ClientSortOrder::stored(defaults))
    , m_scope(scope)
    , m_texts(context)
    , m_textsPause(this)
    , m_order(context, scope, [this] {
        // The clients stand in other places now; the texts that waited for the order are read once
        // the list has settled, or at once for a search.
        m_textPlacesMade = false;
        m_textsPause.start();
        rebuild();
    })
{
    // Connected before the fetch follows the context, so that a change is forgotten before the
    // results that carry it arrive.
    m_textsPause.setSingleShot(true);
    m_textsPause.setInterval(textsPauseMs);
    connect(&m_textsPause, &QTimer::timeout, this, &ClientListModel::readSearchTextsIfMany);
    connect(&m_context, &ObjectContext::objectsDidChange, this, &ClientListModel::contextChanged);
    connect(&m_context, &ObjectContext::didMergeChanges, this, &ClientListModel::changesMerged);
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &ClientListModel::fetched);
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(ClientSortOrder::settingKey))
            setSortOrder(ClientSortOrder::stored(m_defaults));
    });
    m_fetch.controller().readFirstOffThreadAbove(loadOffThreadAbove);
    m_fetch.update(scope, m_context);
    fetched();
}

ClientListModel::~ClientListModel()
{
    // The keys and texts of every client are freed off the interface thread, which goes on to the
    // next screen.
    BackgroundRelease::release(m_figures, m_textPlaces);
}

int ClientListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

Client* ClientListModel::clientAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

int ClientListModel::rowOf(const Client* client) const
{
    return int(m_shown.indexOf(const_cast<Client*>(client)));
}

ClientInvoiceFigures ClientListModel::figuresAt(int row) const
{
    const Client* client = clientAt(row);
    if (!isLive(client))
        return {};
    auto cached = m_figures.constFind(client);
    if (cached != m_figures.constEnd())
        return *cached;
    ++m_figureReads;
    ++m_figureFetches;
    const ClientInvoiceFigures figures = ClientInvoiceFigures::of(*client);
    m_figures.insert(client, figures);
    return figures;
}

void ClientListModel::readFigures(int first, int last) const
{
    QList<const Client*> missing;
    for (int row = std::max(first, 0); row <= last && row < m_shown.size(); ++row) {
        const Client* client = m_shown.at(row);
        if (isLive(client) && !m_figures.contains(client))
            missing.append(client);
    }
    if (missing.isEmpty())
        return;
    m_figureReads += int(missing.size());
    const QHash<const Client*, ClientInvoiceFigures> read = ClientInvoiceFigures::of(missing, m_context, &m_figureFetches);
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        m_figures.insert(it.key(), it.value());
}

QString ClientListModel::initials(const Client& client)
{
    const QString firm = client.companyName().value_or(QString());
    if (client.isCompany() && !firm.isEmpty())
        return firm.left(2).toUpper();
    return (client.firstName().value_or(QString()).left(1) + client.lastName().value_or(QString()).left(1)).toUpper();
}

QString ClientListModel::countText(int count)
{
    return LocalizedStrings::plural(QStringLiteral("%lld Rechnungen"), count);
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    const Client* client = index.isValid() ? clientAt(index.row()) : nullptr;
    // A client deleted or detached since the last rebuild draws nothing.
    if (!isLive(client))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return client->displayName();
    case InitialsRole: return initials(*client);
    case IsCompanyRole: return client->isCompany();
    case CustomerNumberRole: return TextTrimming::trimmed(client->customerNumber().value_or(QString()));
    case PlaceRole: return (client->postalCode() + QLatin1Char(' ') + client->city()).trimmed();
    case EmailRole: return client->email().value_or(QString());
    case InvoiceCountRole: return figuresAt(index.row()).count;
    case CountTextRole: {
        const int count = figuresAt(index.row()).count;
        return count > 0 ? countText(count) : QString();
    }
    case TotalTextRole: {
        const ClientInvoiceFigures figures = figuresAt(index.row());
        return figures.count > 0 ? CurrencyStore::format(figures.total) : QString();
    }
    case SelectedRole:
        if (!m_selecting)
            return {};
        return m_selection.contains(client->objectID());
    default: return {};
    }
}

void ClientListModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

void ClientListModel::setSortOrder(ClientSortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    if (ClientSortOrder::stored(m_defaults) != order)
        order.store(m_defaults);
    resort();
    rebuild();
}

ClientListModel::EmptyState ClientListModel::emptyState() const
{
    if (m_live.isEmpty() && isLoading())
        return EmptyState::loading;
    if (m_searchWaits)
        return EmptyState::preparingSearch;
    if (!m_shown.isEmpty())
        return EmptyState::none;
    return m_live.isEmpty() ? EmptyState::noClients : EmptyState::noResults;
}

void ClientListModel::setSelecting(bool selecting)
{
    if (selecting == m_selecting)
        return;
    m_selecting = selecting;
    m_selection.clear();
    if (!m_shown.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), { SelectedRole });
    Q_EMIT selectionChanged();
}

void ClientListModel::toggleSelection(const Client& client)
{
    if (!m_selecting)
        return;
    m_selection.toggle(client.objectID());
    if (const int row = rowOf(&client); row >= 0)
        Q_EMIT dataChanged(index(row), index(row), { SelectedRole });
    Q_EMIT selectionChanged();
}

int ClientListModel::selectedCount() const
{
    if (m_selection.isEmpty())
        return 0;
    int count = 0;
    for (const Client* client : m_live) {
        if (m_selection.contains(client->objectID()))
            ++count;
    }
    return count;
}

bool ClientListModel::allVisibleSelected() const
{
    if (m_shown.isEmpty())
        return false;
    for (const Client* client : m_shown) {
        if (!m_selection.contains(client->objectID()))
            return false;
    }
    return true;
}

void ClientListModel::toggleAllVisible()
{
    if (!m_selecting)
        return;
    QList<ObjectID> visible;
    visible.reserve(m_shown.size());
    for (const Client* client : std::as_const(m_shown))
        visible.append(client->objectID());
    m_selection.toggleAll(visible);
    if (!m_shown.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), { SelectedRole });
    Q_EMIT selectionChanged();
}

QList<Client*> ClientListModel::selectedClients() const
{
    return m_selection.selectedObjects(m_order.sorted());
}

void ClientListModel::contextChanged(const ObjectChanges& changes)
{
    bool figuresChanged = false;
    const auto forgetFigures = [&](const Client* client) {
        if (client && m_figures.remove(client))
            figuresChanged = true;
    };
    // Very many clients changed at once (every object refreshed after a restore): their order and
    // texts are read again as a whole rather than forgotten one by one.
    const bool many
        = changes.inserted.size() + changes.updated.size() + changes.refreshed.size() > ClientListOrder::readAbove;
    if (many) {
        m_order.forgetAll();
        m_texts.forgetAll();
        figuresChanged = !m_figures.isEmpty();
        m_figures.clear();
    } else {
        for (const QList<ManagedObject*>* list : { &changes.inserted, &changes.updated, &changes.refreshed }) {
            for (const ManagedObject* object : *list) {
                if (const auto* client = dynamic_cast<const Client*>(object)) {
                    m_order.forget(client);
                    m_texts.forget(client);
                    forgetFigures(client);
                } else if (const auto* invoice = dynamic_cast<const Invoice*>(object)) {
                    forgetFigures(invoice->client());
                } else if (const auto* quote = dynamic_cast<const Quote*>(object)) {
                    forgetFigures(quote->client());
                }
            }
        }
    }
    for (const ManagedObject* object : changes.deleted) {
        if (const auto* client = dynamic_cast<const Client*>(object))
            m_order.forget(client);
        // A deleted invoice no longer tells whose it was; the cards in view read theirs again.
        if (dynamic_cast<const Invoice*>(object)) {
            figuresChanged = figuresChanged || !m_figures.isEmpty();
            m_figures.clear();
        } else {
            forgetFigures(static_cast<const Client*>(object));
        }
    }
    if (figuresChanged && !m_shown.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1),
            { InvoiceCountRole, CountTextRole, TotalTextRole });
    }
}

void ClientListModel::changesMerged(const SavedChanges& changes)
{
    // A change of an invoice this context never loaded is announced by its identifier alone, without
    // its client: the cards in view read theirs again, in one read.
    if (m_figures.isEmpty())
        return;
    for (const QList<ObjectID>* ids : { &changes.updated, &changes.deleted }) {
        for (const ObjectID& id : *ids) {
            if (id.entity() && id.entity()->isKindOf(Invoice::entityDescription()) && !m_context.registeredObject(id)) {
                m_figures.clear();
                if (!m_shown.isEmpty())
                    Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), { InvoiceCountRole, CountTextRole, TotalTextRole });
                return;
            }
        }
    }
}

bool ClientListModel::wantsSearchTexts() const
{
    const qsizetype many = ClientSearchTexts::readAbove;
    return m_live.size() > m_texts.readCount() + many || m_texts.ownCount() > many;
}

void ClientListModel::readSearchTextsIfMany()
{
    // The reading of the order holds a key of every client until it is done: the texts are read
    // after it rather than beside it, which would hold both at once.
    if (m_texts.isReading() || m_order.isReading() || !wantsSearchTexts())
        return;
    m_texts.read(m_scope, m_order.sorted(), [this] {
        m_textPlacesMade = false;
        if (!m_searchText.isEmpty())
            rebuild();
        readSearchTextsIfMany();
    });
}

void ClientListModel::fetched()
{
    m_textPlacesMade = false;
    m_live.clear();
    m_live.reserve(m_fetch.results().size());
    for (ManagedObject* object : m_fetch.results()) {
        // Objects deleted meanwhile or no longer in a context are never listed.
        if (!isLive(object))
            continue;
        if (Client* client = ManagedObject::as<Client>(object))
            m_live.append(client);
    }
    resort();
    rebuild();
    // Read once the list has settled: the reading of a list just read again would otherwise hold
    // its texts beside what that reading is still letting go of. A search asks for them at once.
    m_textsPause.start();
}

void ClientListModel::resort()
{
    m_order.arrange(m_live, m_sortOrder);
    m_textPlacesMade = false;
}

void ClientListModel::rebuild()
{
    beginResetModel();
    m_searchWaits = false;
    if (m_searchText.isEmpty())
        m_shown = m_order.sorted();
    else
        search();
    endResetModel();
    Q_EMIT contentChanged();
}

void ClientListModel::search()
{
    m_shown.clear();
    m_textsPause.stop();
    readSearchTextsIfMany();
    // The texts wait for the order being read, and the search for them.
    if (!m_texts.isReading() && m_order.isReading() && wantsSearchTexts()) {
        m_searchWaits = true;
        return;
    }
    const QList<Client*>& sorted = m_order.sorted();
    if (!m_textPlacesMade) {
        m_textPlaces = m_texts.places(sorted);
        m_textPlacesMade = true;
    }
    // The client search rule on texts folded once; the typed text is searched untrimmed.
    const std::vector<bool> found = m_texts.containing(sorted, m_textPlaces, Client::foldedQuery(m_searchText));
    // A part of the result would tell of the clients found so far as if they were all.
    m_searchWaits = m_texts.searchWaited();
    for (qsizetype index = 0; !m_searchWaits && index < sorted.size(); ++index) {
        if (found[std::size_t(index)])
            m_shown.append(sorted.at(index));
    }
}
