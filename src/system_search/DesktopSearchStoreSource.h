// The searchable items of the store's invoices and clients, read in the view context.
#pragma once

#include "system_search/DesktopSearchIndexer.h"

#include <QHash>

class Client;
class CompanyProfile;
class Invoice;
class ObjectContext;
struct EntityCompanyLookup;

SearchIndexItem desktopSearchInvoiceItem(const Invoice &invoice, const EntityCompanyLookup &lookup);
SearchIndexItem desktopSearchClientItem(const Client &client, const EntityCompanyLookup &lookup);

class DesktopSearchStoreSource : public SearchIndexSource
{
public:
    explicit DesktopSearchStoreSource(ObjectContext &context);

    // Every invoice not in the trash, newest first, then every client, of the companies not archived.
    QList<SearchIndexItem> allItems() override;
    // Nothing for a record that is gone, deleted, in the trash, of an archived company or of
    // another kind.
    std::optional<SearchIndexItem> itemFor(const QString &identifier) override;
    // The same records as allItems(), as the store holds them: their object IDs read at once and
    // their items built a page at a time, on a thread of their own.
    std::unique_ptr<SearchIndexCursor> rebuildCursor() override;

private:
    ObjectContext &m_context;
};
