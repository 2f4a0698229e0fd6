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
