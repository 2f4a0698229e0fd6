// The one search indexer of the process over the application's store, its index file and the app
// lock, started when a window first appears.
#pragma once

#include "system_search/SearchIndexFile.h"
#include "system_search/DesktopSearchStoreSource.h"

#include <memory>

class ObjectContext;
struct SavedChanges;

class DesktopSearchService
{
public:
    static DesktopSearchService &shared();

    // Starts indexing the store of the view context; only the first call counts. An index file that
    // cannot be opened starts nothing.
    void start(ObjectContext &viewContext);
    // After a restore: every item anew.
    void storeRestored();
    // When the application becomes active: the daily rebuild when due.
    void applicationActivated();

    DesktopSearchIndexer *indexer() const { return m_indexer.get(); }

    // The invoices and clients a save or merge names; records of other entities are left out.
    static QList<ChangedRecord> changedRecords(const SavedChanges &changes, const ObjectContext &context);
    // How many invoices and clients it names, counted without naming them.
    static qsizetype indexedCount(const SavedChanges &changes);

private:
    std::unique_ptr<SearchIndexFile> m_file;
    std::unique_ptr<DesktopSearchStoreSource> m_source;
    std::unique_ptr<DesktopSearchIndexer> m_indexer;
};
