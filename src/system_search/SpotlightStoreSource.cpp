/*
 * Turns invoices and clients into items of the desktop search index: the whole store at once, one
 * record by its identifier, or page by page for a rebuild. For the rebuild, a block on a context
 * of its own collects identities only and hands them over through a struct shared under a mutex;
 * next() takes them and then builds the items on the context the source was given. An empty page
 * can also mean waiting or a step spent on clients, so the end is told by atEnd(). Trashed
 * invoices give no item in any of the three ways.
 */
#include "system_search/SpotlightStoreSource.h"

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

namespace {

QStringList nonEmpty(const QStringList &terms)
{
    QStringList kept;
    for (const QString &term : terms)
        if (!term.isEmpty())
            kept.append(term);
    return kept;
}

// Needs a record with a context and a store. itemFor hands such an identifier back to the store to
// find the record again.
QString identifierOf(const ManagedObject &record)
{
    return record.managedObjectContext()->store()->uriRepresentation(record.objectID());
}

} // namespace

// The caller makes the lookup and passes it in, so that building many items asks for the
// companies' data once.
SearchIndexItem spotlightInvoiceItem(const Invoice &invoice, const EntityCompanyLookup &lookup)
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

SearchIndexItem spotlightClientItem(const Client &client, const EntityCompanyLookup &lookup)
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

// Reads which records there are on a context of its own thread (invoices, then clients, in the
// order of the fetches the intents share), then builds their items on the view context a batch at a
// time.
class StoreCursor : public SearchIndexCursor
{
public:
    StoreCursor(ObjectContext &context, const QList<CompanyScope> &scopes)
        : m_context(context)
        , m_lookup(entityCompanyLookup(context))
        , m_read(std::make_shared<Read>())
    {
        // Nothing to read: the lists stay empty and done is set, so the first next() takes them
        // and atEnd() turns true. No lock is needed, as no other thread knows the struct yet.
        if (scopes.isEmpty() || !context.store()) {
            m_read->done = true;
            return;
        }
        m_reader = std::make_unique<ObjectContext>(context.store(), ObjectContext::Concurrency::PrivateQueue);
        m_reader->setName(QStringLiteral("spotlightRebuild"));
        ObjectContext *reader = m_reader.get();
        // The block holds the shared Read but not the cursor. The plain pointer to the reader
        // stays valid because m_reader, destroyed with the cursor, waits for a block still
        // running.
        m_reader->perform([reader, read = m_read, scopes] {
            // Clients first, so that each invoice finds its client read; a failed read gives no records.
            FetchRequest clients = clientsRequest(scopes);
            clients.returnsObjectsAsFaults = false;
            QList<QUuid> clientIDs;
            for (ManagedObject *record : reader->fetch(clients).valueOr({}))
                clientIDs.append(static_cast<Client *>(record)->id());
            FetchRequest invoices = invoicesRequest(scopes, 0);
            invoices.returnsObjectsAsFaults = false;
            QList<QUuid> ids;
            QList<QUuid> clientOf;
            for (ManagedObject *record : reader->fetch(invoices).valueOr({})) {
                const auto *invoice = static_cast<Invoice *>(record);
                ids.append(invoice->id());
                // A null identity stands for an invoice without client, so that both lists keep
                // the same positions; readClients passes over it.
                clientOf.append(invoice->client() ? invoice->client()->id() : QUuid());
            }
            // Taken before the clients are appended: with 3 invoices and 2 clients, ids ends up
            // with 5 entries, invoiceCount is 3 and positions 3 and 4 are clients.
            const qsizetype invoiceCount = ids.size();
            ids += clientIDs;
            // Lets go of the records once their identities are copied; from here on none of them
            // may be used. The lock is taken only afterwards, so that next() does not wait for the
            // fetches.
            reader->reset();
            const std::lock_guard lock(read->mutex);
            read->ids = std::move(ids);
            read->clientOf = std::move(clientOf);
            read->invoiceCount = invoiceCount;
            read->done = true;
        });
    }

    ~StoreCursor() override = default;

    qsizetype count() const override { return m_ids.size(); }
    bool atEnd() const override { return m_taken && m_from >= m_ids.size(); }
    bool isWaiting() const override { return !m_taken; }

    QList<SearchIndexItem> next(qsizetype records) override
    {
        if (!m_taken) {
            const std::lock_guard lock(m_read->mutex);
            if (!m_read->done)
                return {};
            m_ids = std::move(m_read->ids);
            m_clientOf = std::move(m_read->clientOf);
            m_invoiceCount = m_read->invoiceCount;
            m_taken = true;
        }
        // The clients of the next invoices not read yet take a step of their own.
        if (m_from < m_invoiceCount && m_clientsReadTo <= m_from) {
            // With 120 invoices and 50 records a page, the first call reads the clients of
            // invoices 0 to 49 and returns nothing; the second finds m_clientsReadTo at 50 and
            // builds the items. When all those clients were read before, the same call goes on to
            // build.
            m_clientsReadTo = std::min(m_from + records, m_invoiceCount);
            if (readClients(m_clientOf.mid(m_from, m_clientsReadTo - m_from)))
                return {};
        }
        QList<SearchIndexItem> page;
        // A record gone since the identities were read is passed over, so only the end gives an
        // empty page.
        while (page.size() < records && m_from < m_ids.size()) {
            const bool invoices = m_from < m_invoiceCount;
            // One round reads either invoices or clients: from position 100 of 120 invoices with
            // 50 wanted, it ends at 120, and if all 20 give items the next round takes up to 30
            // clients.
            const qsizetype end = std::min(m_from + records - page.size(), invoices ? m_invoiceCount : m_ids.size());
            const QList<QUuid> wanted = m_ids.mid(m_from, end - m_from);
            // Reached when skipped records leave room: if 3 of the invoices 0 to 49 are trashed,
            // the next round takes 50 to 52, whose clients were not part of the step before.
            if (invoices && end > m_clientsReadTo) {
                readClients(m_clientOf.mid(m_clientsReadTo, end - m_clientsReadTo));
                m_clientsReadTo = end;
            }
            // Moved on before the read, so that records whose read fails are passed over and the
            // loop still ends.
            m_from = end;
            const QHash<QUuid, ManagedObject *> found = read(invoices ? Invoice::fetchRequest() : Client::fetchRequest(), wanted);
            // The invoices' amounts read their lines: those of the whole page in one read. A failed
            // read leaves each invoice to read its own.
            if (invoices)
                (void)m_context.prefetchRelationship(found.values(), QStringLiteral("lineItems")).ok();
            // Goes by the wanted identities, since the hash has no order of its own.
            for (const QUuid &id : wanted) {
                ManagedObject *record = found.value(id);
                if (!record || record->isDeleted())
                    continue;
                if (const auto *invoice = dynamic_cast<const Invoice *>(record)) {
                    if (!invoice->isTrashed())
                        page.append(spotlightInvoiceItem(*invoice, m_lookup));
                } else if (const auto *client = dynamic_cast<const Client *>(record)) {
                    page.append(spotlightClientItem(*client, m_lookup));
                }
            }
        }
        return page;
    }

private:
    // The records of these identities in one read, with their values.
    QHash<QUuid, ManagedObject *> read(FetchRequest request, const QList<QUuid> &ids)
    {
        QVariantList values;
        values.reserve(ids.size());
        for (const QUuid &id : ids)
            values.append(id);
        request.where(Predicate::in(QStringLiteral("id"), values));
        request.returnsObjectsAsFaults = false;
        QHash<QUuid, ManagedObject *> found;
        for (ManagedObject *record : m_context.fetch(request).valueOr({}))
            found.insert(record->value(QStringLiteral("id")).toUuid(), record);
        return found;
    }

    // The clients of a page of invoices not read yet, in one read, so that no invoice reads its own;
    // false when all were read before.
    bool readClients(const QList<QUuid> &clients)
    {
        QList<QUuid> missing;
        for (const QUuid &id : clients) {
            // Marked before the read: several invoices of one client ask for it once, and a client
            // whose read fails is not asked for again.
            if (!id.isNull() && !m_readClients.contains(id)) {
                m_readClients.insert(id);
                missing.append(id);
            }
        }
        if (missing.isEmpty())
            return false;
        read(Client::fetchRequest(), missing);
        return true;
    }

    struct Read
    {
        std::mutex mutex;
        bool done = false;
        // Invoices first, then clients.
        QList<QUuid> ids;
        // The client of each invoice, in the same order.
        QList<QUuid> clientOf;
        qsizetype invoiceCount = 0;
    };

    ObjectContext &m_context;
    EntityCompanyLookup m_lookup;
    std::shared_ptr<Read> m_read;
    // Ends its thread when the cursor goes, after a read still running.
    std::unique_ptr<ObjectContext> m_reader;
    bool m_taken = false;
    QList<QUuid> m_ids;
    QList<QUuid> m_clientOf;
    QSet<QUuid> m_readClients;
    // The invoices up to here have their clients read.
    qsizetype m_clientsReadTo = 0;
    qsizetype m_invoiceCount = 0;
    // The next position in m_ids to build; below m_invoiceCount it is an invoice, from there on a
    // client.
    qsizetype m_from = 0;
};

} // namespace

SpotlightStoreSource::SpotlightStoreSource(ObjectContext &context)
    : m_context(context)
{
}

QList<SearchIndexItem> SpotlightStoreSource::allItems()
{
    const QList<CompanyScope> scopes = CompanyDirectory::activeScopes(m_context);
    const EntityCompanyLookup lookup = entityCompanyLookup(m_context);
    QList<SearchIndexItem> items;
    for (const Invoice *invoice : fetchInvoices(scopes, 0, m_context))
        if (!invoice->isTrashed())
            items.append(spotlightInvoiceItem(*invoice, lookup));
    for (const Client *client : fetchClients(scopes, m_context))
        items.append(spotlightClientItem(*client, lookup));
    return items;
}

// None means that the record has no place in the index: unknown, deleted, of another kind, of a
// company outside the active scopes, or a trashed invoice.
std::optional<SearchIndexItem> SpotlightStoreSource::itemFor(const QString &identifier)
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
        return invoice->isTrashed() ? std::nullopt : std::optional(spotlightInvoiceItem(*invoice, lookup));
    if (const auto *client = dynamic_cast<const Client *>(record))
        return spotlightClientItem(*client, lookup);
    return std::nullopt;
}

// The active scopes are fixed here for the whole rebuild, and the cursor refers to the context,
// which has to outlive it.
std::unique_ptr<SearchIndexCursor> SpotlightStoreSource::rebuildCursor()
{
    return std::make_unique<StoreCursor>(m_context, CompanyDirectory::activeScopes(m_context));
}
