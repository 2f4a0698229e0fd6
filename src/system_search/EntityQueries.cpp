/*
 * Turns identifiers, typed text or the active company into invoice and client entities. The entity
 * queries check the store first and, except for lookups by identifier, give an empty list while
 * the app lock is on. A text search for invoices runs in stages over one ObjectContext: columns
 * are read and matched row by row, the matching identifiers are put in the request's order, and
 * only then are invoices loaded, slice by slice. Unsaved invoice or client changes in the context
 * switch it to testing loaded objects instead. A text search for clients loads them all, sorts
 * them by name and filters in memory.
 */
#include "system_search/EntityQueries.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "store/Date.h"
#include "store/EntityDescription.h"
#include "store/ObjectContext.h"
#include "store/StringFolding.h"
#include "system_search/IntentEnvironment.h"
#include "system_search/SearchQuery.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A record passes when one of the scopes accepts it. The fetches by scope and searchInvoices
// return early on an empty list, so they do not build a condition from no scopes at all.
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

// The invalid variant stands for an unset trashedAt. Only invoice requests use this condition; the
// client requests carry none for the trash.
const Predicate notTrashed = Predicate::equal(QStringLiteral("trashedAt"), QVariant());

// Keeps the order of the records. The caller builds the lookup once and it serves the whole list,
// instead of one being built per record.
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
    // InvoiceMatch::sortsBefore repeats these two sort keys in memory, so a change of order here
    // has to be made there as well, or large results would be ordered differently from small ones.
    // A negative limit becomes 0, which means no limit.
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

// No sort is requested, so the result need not follow the order of `ids`, and an identifier that
// is unknown or in the trash is simply absent. Callers that need an order restore it themselves,
// as loadInOrder does.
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

namespace {

Predicate clientPredicate(Client* client)
{
    // The pointer is wrapped as its base type: a variant made from a Client* would hold a
    // different type from one holding a ManagedObject*.
    return Predicate::equal(QStringLiteral("client"), QVariant::fromValue<ManagedObject*>(client));
}

// Unsaved changes that the store's columns do not show yet: of the invoices searched or of the
// clients whose names and numbers they are found by.
bool hasUnsavedSearchChanges(ObjectContext& context)
{
    const auto concerned = [](const QList<ManagedObject*>& objects) {
        return std::any_of(objects.cbegin(), objects.cend(), [](const ManagedObject* object) {
            return object->entity().isKindOf(Invoice::entityDescription())
                || object->entity().isKindOf(Client::entityDescription());
        });
    };
    // All three lists matter: a new invoice has no row yet, an edited one still has its old values
    // in the store, and a deleted one still has a row that could match.
    return concerned(context.insertedObjects()) || concerned(context.updatedObjects())
        || concerned(context.deletedObjects());
}

// Cleaned texts by their raw text: client names and customer numbers recur on many invoices.
class CleanedTexts
{
public:
    // The reference points into the hash and may be invalid after the next call, which can insert
    // and rehash. Copy the text before cleaning another, as matchingInvoices does by appending it
    // to its terms.
    const QString& operator()(const QString& text)
    {
        auto found = m_cleaned.constFind(text);
        if (found == m_cleaned.cend())
            found = m_cleaned.insert(text, cleanedSearchText(text));
        return *found;
    }

private:
    QHash<QString, QString> m_cleaned;
};

// The identifiers of the invoices the request finds, in its order.
Result<QList<QUuid>> invoiceIDs(FetchRequest request, ObjectContext& context)
{
    // The request is a copy, so narrowing it to the identifier leaves the caller's untouched. Its
    // predicate, sort order and limit still apply.
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    QList<QUuid> ids;
    const Status read = context.fetchValues(request, [&ids](const QVariantList& row) { ids.append(row.first().toUuid()); });
    if (!read)
        return read.error();
    return ids;
}

// A matching invoice with the keys of invoicesRequest's order.
struct InvoiceMatch
{
    QUuid id;
    std::optional<Date> invoiceDate;
    std::optional<Date> createdAt;

    // Later first, an empty date last, as the store orders them.
    bool sortsBefore(const InvoiceMatch& other) const
    {
        // An empty optional compares less than any date, so `>` alone puts 5 March before 3 March
        // and both before a missing date.
        if (invoiceDate != other.invoiceDate)
            return invoiceDate > other.invoiceDate;
        return createdAt > other.createdAt;
    }
    // Two missing dates count as equal, so undated invoices with the same creation time tie and
    // are left to the store to order.
    bool tiesWith(const InvoiceMatch& other) const
    {
        return invoiceDate == other.invoiceDate && createdAt == other.createdAt;
    }
};

std::optional<Date> optionalDate(const QVariant& value)
{
    // An invalid variant becomes an empty optional rather than a default Date, which would sort
    // and tie as if it were a real one.
    return value.isValid() ? std::optional(value.value<Date>()) : std::nullopt;
}

// Those of the invoices of the companies (and of the client, when given) whose stored terms (those
// of invoiceSearchTerms) match the query, in no particular order. The company is checked on each
// row: with no condition on it the store reads the rows as they lie, without an index or a sort.
Result<QList<InvoiceMatch>> matchingInvoices(
    const QList<CompanyScope>& scopes, Client* client, const SearchQuery& query, ObjectContext& context)
{
    // The enumerators are positions in the fetched row and must stay in step with the property
    // names listed below: `number` is 2 and reads the third name, invoiceNumber. Inserting a name
    // in one list only would shift every column after it.
    enum Column { id, company, number, customNumber, snapshot, status, linkedClient, invoiceDate, createdAt };
    FetchRequest request = Invoice::fetchRequest();
    request.where(client ? notTrashed && clientPredicate(client) : notTrashed);
    for (const char* key : { "id", "companyID", "invoiceNumber", "customInvoiceNumber", "clientNameSnapshot",
             "statusRaw", "client", "invoiceDate", "createdAt" })
        request.propertiesToFetch.append(FetchExpression::property(QString::fromLatin1(key)));
    const QSet<CompanyScope> companies(scopes.cbegin(), scopes.cend());
    // Each client's name and number, and each other name, are cleaned once.
    struct ClientTerms
    {
        const Client* client = nullptr;
        QString name;
        QString cleanedName;
        QString cleanedNumber;
    };
    QHash<ObjectID, ClientTerms> clientTerms;
    CleanedTexts cleaned;
    QList<InvoiceMatch> matches;
    QStringList terms;
    const auto add = [&terms](const QString& term) {
        if (!term.isEmpty())
            terms.append(term);
    };
    const Status read = context.fetchValues(request, [&](const QVariantList& row) {
        const QVariant& companyID = row.at(company);
        // A row without a companyID belongs to the main company, any other to the additional
        // company of that identifier. Testing this first spares rows of other companies the client
        // lookup and the cleaning of texts.
        if (!companies.contains(companyID.isValid() ? CompanyScope::additional(companyID.toUuid()) : CompanyScope::main()))
            return;
        // Points into clientTerms and is good for this row only, since a later insertion may move
        // the entries. It stays null for an invoice without a linked client, which is then found
        // by its numbers and shown name alone.
        const ClientTerms* linked = nullptr;
        if (const QVariant& clientID = row.at(linkedClient); clientID.isValid()) {
            const ObjectID key = clientID.value<ObjectID>();
            auto found = clientTerms.constFind(key);
            if (found == clientTerms.cend()) {
                const auto* record = static_cast<const Client*>(context.objectWithID(key));
                const QString name = record->displayName();
                found = clientTerms.insert(key,
                    { record, name, cleanedSearchText(name), cleanedSearchText(record->customerNumber().value_or(QString())) });
            }
            linked = &*found;
        }
        const std::optional<DocumentStatus> stored = DocumentStatus::fromRawValue(row.at(status).toString());
        // A status text that gives no known status counts as not issued, just like a draft.
        const bool issued = stored && *stored != DocumentStatus::draft;
        // The list is shared by all rows to reuse its storage. Without clearing it, an invoice
        // would also match on the terms of the rows before it.
        terms.clear();
        add(cleanedSearchText(row.at(number).toString()));
        add(cleanedSearchText(row.at(customNumber).toString()));
        const QString shownName = invoiceClientName(row.at(snapshot).toString(), issued, linked ? linked->client : nullptr);
        // The shown name can differ from the client's present one, and the invoice is found by
        // both. If it shows "Alt" while the client is now called "Neu", "Alt" is cleaned and added
        // here and "Neu" comes from the linked terms below. If they are equal, the cleaned form
        // already at hand is used.
        add(linked && shownName == linked->name ? linked->cleanedName : cleaned(shownName));
        if (linked) {
            add(linked->cleanedName);
            add(linked->cleanedNumber);
        }
        // The two dates go along with the identifier so that orderedByKeys can sort without
        // reading the invoices again.
        if (cleanedTermsMatch(terms, query))
            matches.append({ row.at(id).toUuid(), optionalDate(row.at(invoiceDate)), optionalDate(row.at(createdAt)) });
    });
    if (!read)
        return read.error();
    return matches;
}

// The matches in the request's order, sorted here by its keys: only invoices whose keys tie are
// put in order by the store, which breaks ties by its row keys. Empty when more than `fewTies` tie
// or the store no longer holds them all.
QList<QUuid> orderedByKeys(QList<InvoiceMatch> matches, const FetchRequest& request, qsizetype fewTies,
    ObjectContext& context)
{
    std::stable_sort(matches.begin(), matches.end(),
        [](const InvoiceMatch& a, const InvoiceMatch& b) { return a.sortsBefore(b); });
    // After the sort, equal keys are neighbours, so comparing each match with the one before and
    // the one after finds all ties. Keys A, B, B, C give the positions 1 and 2.
    QList<qsizetype> tiedAt;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const bool tied = (i > 0 && matches.at(i).tiesWith(matches.at(i - 1)))
            || (i + 1 < matches.size() && matches.at(i).tiesWith(matches.at(i + 1)));
        if (tied)
            tiedAt.append(i);
    }
    QList<QUuid> ordered;
    ordered.reserve(matches.size());
    for (const InvoiceMatch& match : std::as_const(matches))
        ordered.append(match.id);
    if (tiedAt.isEmpty())
        return ordered;
    // An empty result tells searchInvoices to take the order from the store for the whole request.
    // It cannot be confused with "nothing matched", because this function is called only when
    // there are more than 500 matches.
    if (tiedAt.size() > fewTies)
        return {};
    // The store gives the tied invoices group after group in the order of their keys, as they
    // stand here, each group in the order of its row keys.
    QList<QUuid> tiedIDs;
    for (const qsizetype at : std::as_const(tiedAt))
        tiedIDs.append(ordered.at(at));
    // The copy keeps the sort order and conditions of the request and adds the tied identifiers,
    // so the store returns just those, in the order they would have in the full result.
    FetchRequest tied = request;
    tied.where(request.predicate && Predicate::in(QStringLiteral("id"), uuidValues(tiedIDs)));
    const QList<QUuid> storeOrder = invoiceIDs(tied, context).valueOr({});
    // Positions and identifiers are paired by index below, so a single missing one would shift all
    // that follow it.
    if (storeOrder.size() != tiedAt.size())
        return {};
    // With ties at 1, 2, 5 and 6, the first two identifiers from the store fill 1 and 2 and the
    // next two fill 5 and 6. The untied matches between them keep their places.
    for (qsizetype i = 0; i < tiedAt.size(); ++i)
        ordered[tiedAt.at(i)] = storeOrder.at(i);
    return ordered;
}

// The invoices the request finds that `keeps` accepts, loaded in slices in the request's order
// until `limit` are kept (all for 0), the first slice just large enough when nothing else filters.
QList<Invoice*> loadInOrder(const QList<QUuid>& ids, const std::function<bool(const Invoice&)>& keeps, int limit,
    ObjectContext& context)
{
    constexpr qsizetype sliceSize = 200;
    QList<Invoice*> kept;
    qsizetype slice = limit > 0 ? limit : sliceSize;
    // The step uses the size of the slice just read, because `slice` changes only at the top of
    // the body. With a limit of 25 the first slice covers 0 to 24, the second 25 to 224, the third
    // starts at 225. Later slices run only if earlier ones left the limit unfilled.
    for (qsizetype next = 0; next < ids.size() && !(limit > 0 && kept.size() == limit); next += slice) {
        if (next > 0)
            slice = std::max(slice, sliceSize);
        const QList<QUuid> part = ids.mid(next, slice);
        FetchRequest load = Invoice::fetchRequest().where(Predicate::in(QStringLiteral("id"), uuidValues(part)) && notTrashed);
        load.returnsObjectsAsFaults = false;
        // The load has no sort order, so the invoices are indexed by identifier and then picked in
        // the order of `part`. One that was deleted or trashed since its identifier was read is
        // missing here and gets skipped.
        QHash<QUuid, Invoice*> byID;
        for (Invoice* invoice : context.fetch<Invoice>(load).valueOr({}))
            byID.insert(invoice->id(), invoice);
        for (const QUuid& id : part) {
            Invoice* invoice = byID.value(id);
            if (!invoice || (keeps && !keeps(*invoice)))
                continue;
            kept.append(invoice);
            if (limit > 0 && kept.size() == limit)
                break;
        }
    }
    return kept;
}

} // namespace

QList<Invoice*> searchInvoices(const QList<CompanyScope>& scopes, Client* client,
    const std::optional<SearchQuery>& query, const std::function<bool(const Invoice&)>& keeps, int limit,
    ObjectContext& context)
{
    if (scopes.isEmpty())
        return {};
    if (hasUnsavedSearchChanges(context)) {
        QList<Invoice*> kept;
        // Fetched without a limit because the tests below still drop invoices: stopping at 25
        // fetched could return fewer than 25 although more would match.
        for (Invoice* invoice : fetchInvoices(scopes, 0, context)) {
            if (client && invoice->client() != client)
                continue;
            if (keeps && !keeps(*invoice))
                continue;
            if (query && !searchTermsMatch(invoiceSearchTerms(*invoice), *query))
                continue;
            kept.append(invoice);
            if (limit > 0 && kept.size() == limit)
                break;
        }
        return kept;
    }
    // Here too the limit is left out of the request; loadInOrder applies it after `keeps` has had
    // its say.
    FetchRequest request = invoicesRequest(scopes, 0);
    if (client)
        request.where(request.predicate && clientPredicate(client));
    if (!query)
        return loadInOrder(invoiceIDs(request, context).valueOr({}), keeps, limit, context);
    // The clients the terms read, in one pass instead of one at a time.
    FetchRequest clients = clientsRequest(scopes);
    // Filled objects are asked for because matchingInvoices reads the display name and customer
    // number of the linked clients. The returned list itself is not needed.
    clients.returnsObjectsAsFaults = false;
    (void)context.fetch(clients);
    const Result<QList<InvoiceMatch>> matching = matchingInvoices(scopes, client, *query, context);
    if (!matching || matching.value().isEmpty())
        return {};
    // The matches in the request's order: a few looked up by identifier, many sorted by their keys,
    // or picked from all when many tie.
    constexpr qsizetype fewMatches = 500;
    QList<QUuid> ordered;
    // Up to 500 matches go back to the store as a list of identifiers to be sorted there; from 501
    // on they are sorted in memory. The same bound caps how many tied invoices orderedByKeys sends
    // to the store.
    if (matching.value().size() <= fewMatches) {
        QList<QUuid> ids;
        ids.reserve(matching.value().size());
        for (const InvoiceMatch& match : matching.value())
            ids.append(match.id);
        FetchRequest few = request;
        few.where(request.predicate && Predicate::in(QStringLiteral("id"), uuidValues(ids)));
        ordered = invoiceIDs(few, context).valueOr({});
    } else {
        ordered = orderedByKeys(matching.value(), request, fewMatches, context);
        if (ordered.isEmpty()) {
            QSet<QUuid> matched;
            matched.reserve(matching.value().size());
            for (const InvoiceMatch& match : matching.value())
                matched.insert(match.id);
            // Reads the identifiers of the whole request in order and keeps those that matched, so
            // ties fall as the store has them, however many there are.
            for (const QUuid& id : invoiceIDs(request, context).valueOr({})) {
                if (matched.contains(id))
                    ordered.append(id);
            }
        }
    }
    return loadInOrder(ordered, keeps, limit, context);
}

IntentResult<void> ensureStoreReady(const IntentEnvironment& environment)
{
    // The context is tested first because the refresh below dereferences it. storeFailed is
    // optional, and leaving it unset counts as a store that loaded.
    if (!environment.context || (environment.storeFailed && environment.storeFailed()))
        return AppIntentFailure(AppIntentFailure::storeUnavailable);
    // Has to happen before the active company's scope is read, as suggestedEntities does right
    // after this check.
    ActiveCompany::shared().refresh(*environment.context);
    return {};
}

namespace InvoiceEntityQuery {

IntentResult<QList<InvoiceEntity>> entities(const IntentEnvironment& environment, const QList<QUuid>& ids)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    const EntityCompanyLookup lookup = entityCompanyLookup(*environment.context);
    // No company condition applies, so an identifier is resolved whichever company its invoice
    // belongs to. The list can be shorter than `ids`.
    return entitiesOf<InvoiceEntity>(fetchInvoices(ids, *environment.context), lookup);
}

IntentResult<QList<InvoiceEntity>> entitiesMatching(const IntentEnvironment& environment, const QString& text)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    if (environment.appLockEnabled && environment.appLockEnabled())
        return QList<InvoiceEntity>();
    const std::optional<SearchQuery> query = normalizedSearchQuery(text);
    // Must return here: searchInvoices takes a missing query as "no text filter" and would answer
    // with the newest 25 invoices.
    if (!query)
        return QList<InvoiceEntity>();
    ObjectContext& context = *environment.context;
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    return entitiesOf<InvoiceEntity>(
        searchInvoices(CompanyDirectory::activeScopes(context), nullptr, query, {}, matchLimit, context), lookup);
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
    // Positions are sorted instead of clients, so that keys and names stay aligned with the input.
    // Names C, A, B give the order 1, 2, 0.
    QList<qsizetype> order(clients.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        // Sort keys are compared as bytes whenever at least one side has one; an empty key then
        // comes first. Only two names without keys are compared as text, which keeps the ordering
        // consistent over a mixed list.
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
    // Sorting comes before matching, so stopping at the limit leaves the first 25 matches by name
    // and not an arbitrary 25.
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
    // Cut only after sorting, since the fetch has no order: of 230 clients, the first 200 by name
    // remain.
    if (sorted.size() > suggestionLimit)
        sorted.resize(suggestionLimit);
    return entitiesOf<ClientEntity>(sorted, lookup);
}

} // namespace ClientEntityQuery
