#include "system_search/DesktopSearchStoreSource.h"

#include "company/CompanyDirectory.h"
#include "company/CompanyOwned.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentEntities.h"
#include "system_search/SearchQuery.h"

#include <mutex>
#include <optional>

namespace {

QStringList nonEmpty(const QStringList &terms)
{
    QStringList kept;
    for (const QString &term : terms)
        if (!term.isEmpty())
            kept.append(term);
    return kept;
}

QString identifierOf(const ManagedObject &record)
{
    return record.managedObjectContext()->store()->uriRepresentation(record.objectID());
}

} // namespace

SearchIndexItem desktopSearchInvoiceItem(const Invoice &invoice, const EntityCompanyLookup &lookup)
{
    const CompanyScope scope = CompanyScope::fromCompanyID(invoice.companyID());
    const InvoiceEntityTexts texts
        = invoiceEntityTexts(invoice, companyCurrency(scope, lookup.profiles), shownCompanyName(scope, lookup));
    SearchIndexItem item;
    item.identifier = identifierOf(invoice);
    item.domain = QStringLiteral("invoice");
    item.title = texts.title;
    item.description = texts.subtitle;
    item.keywords = nonEmpty(invoiceSearchTerms(invoice));
    item.keywords.append(DocumentType::fromStored(invoice.documentTypeRaw()).displayName());
    item.contentDate = invoice.invoiceDate().localDay();
    item.dueDate = invoice.dueDate().localDay();
    return item;
}

SearchIndexItem desktopSearchClientItem(const Client &client, const EntityCompanyLookup &lookup)
{
    const CompanyScope scope = CompanyScope::fromCompanyID(client.companyID());
    SearchIndexItem item;
    item.identifier = identifierOf(client);
    item.domain = QStringLiteral("client");
    item.title = client.displayName();
    item.description = clientEntitySubtitle(client, shownCompanyName(scope, lookup));
    item.keywords = nonEmpty(clientSearchTerms(client));
    return item;
}

namespace {

// The records of these identities in one read, with their values.
QHash<QUuid, ManagedObject *> readRecords(ObjectContext &context, FetchRequest request, const QList<QUuid> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (const QUuid &id : ids)
        values.append(id);
    request.where(Predicate::in(QStringLiteral("id"), values));
    request.returnsObjectsAsFaults = false;
    QHash<QUuid, ManagedObject *> found;
    for (ManagedObject *record : context.fetch(request).valueOr({}))
        found.insert(record->value(QStringLiteral("id")).toUuid(), record);
    return found;
}

// The walk over the records, used on the reader's thread alone.
struct RecordWalk
{
    bool showsCompanyName = false;
    // Invoices first, then clients.
    QList<QUuid> ids;
    // The client of each invoice, in the same order.
    QList<QUuid> clientOf;
    qsizetype invoiceCount = 0;
    qsizetype from = 0;

    bool isDone() const { return from >= ids.size(); }

    // The items of the next records, at most `records` of them; a record gone since the identities
    // were read is passed over, so only the end gives an empty page.
    QList<SearchIndexItem> nextPage(ObjectContext &reader, qsizetype records)
    {
        // The last page's records go, so the reader holds one page at a time.
        reader.reset();
        const EntityCompanyLookup lookup = entityCompanyLookup(reader, showsCompanyName);
        QList<SearchIndexItem> page;
        while (page.size() < records && from < ids.size()) {
            const bool invoices = from < invoiceCount;
            const qsizetype end = std::min(from + records - page.size(), invoices ? invoiceCount : ids.size());
            const QList<QUuid> wanted = ids.mid(from, end - from);
            if (invoices) {
                // The clients of these invoices in one read, so that no invoice reads its own.
                QList<QUuid> clients;
                for (const QUuid &id : clientOf.mid(from, end - from))
                    if (!id.isNull() && !clients.contains(id))
                        clients.append(id);
                if (!clients.isEmpty())
                    readRecords(reader, Client::fetchRequest(), clients);
            }
            from = end;
            const QHash<QUuid, ManagedObject *> found
                = readRecords(reader, invoices ? Invoice::fetchRequest() : Client::fetchRequest(), wanted);
            // The invoices' amounts read their lines: those of the whole page in one read. A failed
            // read leaves each invoice to read its own.
            if (invoices)
                (void)reader.prefetchRelationship(found.values(), QStringLiteral("lineItems")).ok();
            for (const QUuid &id : wanted) {
                ManagedObject *record = found.value(id);
                if (!record || record->isDeleted())
                    continue;
                if (const auto *invoice = dynamic_cast<const Invoice *>(record)) {
                    if (!invoice->isTrashed())
                        page.append(desktopSearchInvoiceItem(*invoice, lookup));
                } else if (const auto *client = dynamic_cast<const Client *>(record)) {
                    page.append(desktopSearchClientItem(*client, lookup));
                }
            }
        }
        return page;
    }
};

// Reads which records there are (invoices, then clients, in the order of the fetches the intents
// share) and builds their items a page at a time, all on a context of its own thread: the next
// page is built while the indexer writes the last one, so the main thread only hands pages on.
class StoreCursor : public SearchIndexCursor
{
public:
    StoreCursor(ObjectContext &context, const QList<CompanyScope> &scopes)
        : m_state(std::make_shared<State>())
    {
        if (scopes.isEmpty() || !context.store()) {
            m_state->idsRead = true;
            m_state->exhausted = true;
            return;
        }
        m_reader = std::make_unique<ObjectContext>(context.store(), ObjectContext::Concurrency::PrivateQueue);
        m_reader->setName(QStringLiteral("desktopSearchRebuild"));
        m_walk = std::make_shared<RecordWalk>();
        m_walk->showsCompanyName = entityCompanyLookup(context).showsCompanyName;
        ObjectContext *reader = m_reader.get();
        m_reader->perform([reader, state = m_state, walk = m_walk, scopes] {
            // Invoices with their clients' identities, then clients; a failed read gives no records.
            // The identities alone are read, row by row, without an object for any record: the pages
            // read the records themselves. Half a million clients take 8 MB here, read once.
            FetchRequest invoices = invoicesRequest(scopes, 0);
            invoices.propertiesToFetch = {FetchExpression::property(QStringLiteral("id")),
                                          FetchExpression::property(QStringLiteral("client.id"))};
            const Status invoicesRead = reader->fetchValues(invoices, [&](const QVariantList &row) {
                walk->ids.append(row.at(0).toUuid());
                walk->clientOf.append(row.at(1).toUuid());
            });
            if (!invoicesRead.ok()) {
                walk->ids.clear();
                walk->clientOf.clear();
            }
            walk->invoiceCount = walk->ids.size();
            FetchRequest clients = clientsRequest(scopes);
            clients.propertiesToFetch = {FetchExpression::property(QStringLiteral("id"))};
            walk->ids.reserve(walk->ids.size() + reader->count(clients).valueOr(0));
            const Status clientsRead = reader->fetchStoredValues(clients, [&](const ObjectID &, const QVariantList &row) {
                walk->ids.append(row.at(0).toUuid());
            });
            if (!clientsRead.ok())
                walk->ids.resize(walk->invoiceCount);
            const std::lock_guard lock(state->mutex);
            state->count = walk->ids.size();
            state->exhausted = walk->isDone();
            state->idsRead = true;
        });
    }

    ~StoreCursor() override = default;

    qsizetype count() const override
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->count;
    }
    bool atEnd() const override
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->idsRead && m_state->exhausted && !m_state->building && !m_state->ready;
    }
    bool isWaiting() const override
    {
        const std::lock_guard lock(m_state->mutex);
        return !m_state->idsRead || m_state->building;
    }

    QList<SearchIndexItem> next(qsizetype records) override
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->idsRead)
            return {};
        QList<SearchIndexItem> page;
        if (m_state->ready) {
            page = std::move(*m_state->ready);
            m_state->ready.reset();
        }
        // The next page is built while this one is written.
        if (!m_state->building && !m_state->exhausted && records > 0) {
            m_state->building = true;
            ObjectContext *reader = m_reader.get();
            m_reader->perform([reader, state = m_state, walk = m_walk, records] {
                QList<SearchIndexItem> built = walk->nextPage(*reader, records);
                const std::lock_guard lock(state->mutex);
                state->ready = std::move(built);
                state->exhausted = walk->isDone();
                state->building = false;
            });
        }
        return page;
    }

private:
    // What the reader hands over, guarded by the mutex.
    struct State
    {
        std::mutex mutex;
        bool idsRead = false;
        qsizetype count = 0;
        bool building = false;
        std::optional<QList<SearchIndexItem>> ready;
        // Every record has had its page built.
        bool exhausted = false;
    };

    std::shared_ptr<State> m_state;
    std::shared_ptr<RecordWalk> m_walk;
    // Ends its thread when the cursor goes, after a read still running; pages not begun are dropped.
    std::unique_ptr<ObjectContext> m_reader;
};

} // namespace

DesktopSearchStoreSource::DesktopSearchStoreSource(ObjectContext &context)
    : m_context(context)
{
}

QList<SearchIndexItem> DesktopSearchStoreSource::allItems()
{
    const QList<CompanyScope> scopes = CompanyDirectory::activeScopes(m_context);
    const EntityCompanyLookup lookup = entityCompanyLookup(m_context);
    QList<SearchIndexItem> items;
    for (const Invoice *invoice : fetchInvoices(scopes, 0, m_context))
        if (!invoice->isTrashed())
            items.append(desktopSearchInvoiceItem(*invoice, lookup));
    for (const Client *client : fetchClients(scopes, m_context))
        items.append(desktopSearchClientItem(*client, lookup));
    return items;
}

std::optional<SearchIndexItem> DesktopSearchStoreSource::itemFor(const QString &identifier)
{
    const ObjectID id = m_context.store()->objectID(identifier);
    if (id.isNull())
        return std::nullopt;
    const Result<ManagedObject *> found = m_context.existingObject(id);
    if (!found || !*found || (*found)->isDeleted() || !CompanyOwned::isCompanyOwned(*id.entity()))
        return std::nullopt;
    ManagedObject *record = *found;
    if (!CompanyDirectory::activeScopes(m_context).contains(CompanyOwned::companyScope(*record)))
        return std::nullopt;
    const EntityCompanyLookup lookup = entityCompanyLookup(m_context);
    if (const auto *invoice = dynamic_cast<const Invoice *>(record))
        return invoice->isTrashed() ? std::nullopt : std::optional(desktopSearchInvoiceItem(*invoice, lookup));
    if (const auto *client = dynamic_cast<const Client *>(record))
        return desktopSearchClientItem(*client, lookup);
    return std::nullopt;
}

std::unique_ptr<SearchIndexCursor> DesktopSearchStoreSource::rebuildCursor()
{
    return std::make_unique<StoreCursor>(m_context, CompanyDirectory::activeScopes(m_context));
}
