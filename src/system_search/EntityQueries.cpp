#include "system_search/EntityQueries.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "store/StringFolding.h"
#include "system_search/IntentEnvironment.h"
#include "system_search/SearchQuery.h"

#include <algorithm>
#include <numeric>

namespace {

Predicate companiesPredicate(const QList<CompanyScope>& scopes)
{
    QList<Predicate> each;
    for (const CompanyScope& scope : scopes)
        each.append(scope.predicate());
    return Predicate::either(each);
}

QVariantList uuidValues(const QList<QUuid>& ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (const QUuid& id : ids)
        values.append(id);
    return values;
}

const Predicate notTrashed = Predicate::equal(QStringLiteral("trashedAt"), QVariant());

template<typename Entity, typename Record>
QList<Entity> entitiesOf(const QList<Record*>& records, const EntityCompanyLookup& lookup)
{
    QList<Entity> entities;
    entities.reserve(records.size());
    for (const Record* record : records)
        entities.append(Entity(*record, lookup));
    return entities;
}

} // namespace

FetchRequest invoicesRequest(const QList<CompanyScope>& scopes, int limit)
{
    FetchRequest request = Invoice::fetchRequest();
    request.where(companiesPredicate(scopes) && notTrashed)
        .sortedBy(QStringLiteral("invoiceDate"), false)
        .sortedBy(QStringLiteral("createdAt"), false)
        .limit(std::max(0, limit));
    return request;
}

FetchRequest clientsRequest(const QList<CompanyScope>& scopes)
{
    return Client::fetchRequest().where(companiesPredicate(scopes));
}

QList<Invoice*> fetchInvoices(const QList<CompanyScope>& scopes, int limit, ObjectContext& context)
{
    if (scopes.isEmpty())
        return {};
    return context.fetch<Invoice>(invoicesRequest(scopes, limit)).valueOr({});
}

QList<Client*> fetchClients(const QList<CompanyScope>& scopes, ObjectContext& context)
{
    if (scopes.isEmpty())
        return {};
    return context.fetch<Client>(clientsRequest(scopes)).valueOr({});
}

QList<Invoice*> fetchInvoices(const QList<QUuid>& ids, ObjectContext& context)
{
    if (ids.isEmpty())
        return {};
    const Predicate found = Predicate::in(QStringLiteral("id"), uuidValues(ids)) && notTrashed;
    return context.fetch<Invoice>(Invoice::fetchRequest().where(found)).valueOr({});
}

QList<Client*> fetchClients(const QList<QUuid>& ids, ObjectContext& context)
{
    if (ids.isEmpty())
        return {};
    return context.fetch<Client>(Client::fetchRequest().where(Predicate::in(QStringLiteral("id"), uuidValues(ids))))
        .valueOr({});
}

IntentResult<void> ensureStoreReady(const IntentEnvironment& environment)
{
    if (!environment.context || (environment.storeFailed && environment.storeFailed()))
        return AppIntentFailure(AppIntentFailure::storeUnavailable);
    ActiveCompany::shared().refresh(*environment.context);
    return {};
}

namespace InvoiceEntityQuery {

IntentResult<QList<InvoiceEntity>> entities(const IntentEnvironment& environment, const QList<QUuid>& ids)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    const EntityCompanyLookup lookup = entityCompanyLookup(*environment.context);
    return entitiesOf<InvoiceEntity>(fetchInvoices(ids, *environment.context), lookup);
}

IntentResult<QList<InvoiceEntity>> entitiesMatching(const IntentEnvironment& environment, const QString& text)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    if (environment.appLockEnabled && environment.appLockEnabled())
        return QList<InvoiceEntity>();
    const std::optional<SearchQuery> query = normalizedSearchQuery(text);
    if (!query)
        return QList<InvoiceEntity>();
    ObjectContext& context = *environment.context;
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    QList<Invoice*> kept;
    for (Invoice* invoice : fetchInvoices(CompanyDirectory::activeScopes(context), 0, context)) {
        if (!searchTermsMatch(invoiceSearchTerms(*invoice), *query))
            continue;
        kept.append(invoice);
        if (kept.size() == matchLimit)
            break;
    }
    return entitiesOf<InvoiceEntity>(kept, lookup);
}

IntentResult<QList<InvoiceEntity>> suggestedEntities(const IntentEnvironment& environment)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    if (environment.appLockEnabled && environment.appLockEnabled())
        return QList<InvoiceEntity>();
    ObjectContext& context = *environment.context;
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    return entitiesOf<InvoiceEntity>(
        fetchInvoices({ ActiveCompany::shared().scope() }, suggestionLimit, context), lookup);
}

} // namespace InvoiceEntityQuery

namespace ClientEntityQuery {

QList<Client*> sortedByName(const QList<Client*>& clients)
{
    QList<QByteArray> keys;
    keys.reserve(clients.size());
    QStringList names;
    names.reserve(clients.size());
    for (const Client* client : clients) {
        names.append(client->displayName());
        keys.append(StringFolding::sortKey(names.last(), SortDescriptor::Comparison::Localized).value_or(QByteArray()));
    }
    QList<qsizetype> order(clients.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (!keys[a].isEmpty() || !keys[b].isEmpty())
            return keys[a] < keys[b];
        return StringFolding::compare(names[a], names[b], SortDescriptor::Comparison::Localized) < 0;
    });
    QList<Client*> sorted;
    sorted.reserve(clients.size());
    for (const qsizetype index : order)
        sorted.append(clients[index]);
    return sorted;
}

IntentResult<QList<ClientEntity>> entities(const IntentEnvironment& environment, const QList<QUuid>& ids)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    const EntityCompanyLookup lookup = entityCompanyLookup(*environment.context);
    return entitiesOf<ClientEntity>(fetchClients(ids, *environment.context), lookup);
}

IntentResult<QList<ClientEntity>> entitiesMatching(const IntentEnvironment& environment, const QString& text)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    if (environment.appLockEnabled && environment.appLockEnabled())
        return QList<ClientEntity>();
    const std::optional<SearchQuery> query = normalizedSearchQuery(text);
    if (!query)
        return QList<ClientEntity>();
    ObjectContext& context = *environment.context;
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    QList<Client*> kept;
    for (Client* client : sortedByName(fetchClients(CompanyDirectory::activeScopes(context), context))) {
        if (!searchTermsMatch(clientSearchTerms(*client), *query))
            continue;
        kept.append(client);
        if (kept.size() == matchLimit)
            break;
    }
    return entitiesOf<ClientEntity>(kept, lookup);
}

IntentResult<QList<ClientEntity>> suggestedEntities(const IntentEnvironment& environment)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    if (environment.appLockEnabled && environment.appLockEnabled())
        return QList<ClientEntity>();
    ObjectContext& context = *environment.context;
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    QList<Client*> sorted = sortedByName(fetchClients({ ActiveCompany::shared().scope() }, context));
    if (sorted.size() > suggestionLimit)
        sorted.resize(suggestionLimit);
    return entitiesOf<ClientEntity>(sorted, lookup);
}

} // namespace ClientEntityQuery
