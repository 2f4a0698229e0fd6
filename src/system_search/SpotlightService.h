// The one search indexer of the process over the application's store, its index file and the app
// lock, started when a window first appears.
#pragma once

#include "system_search/SearchIndexFile.h"
#include "system_search/SpotlightStoreSource.h"

#include <memory>

class ObjectContext;
struct SavedChanges;

class SpotlightService
{
public:
    static SpotlightService &shared();

    // Starts indexing the store of the view context; only the first call counts. An index file that
    // cannot be opened starts nothing.
    void start(ObjectContext &viewContext);
    // After a restore: every item anew.
    void storeRestored();
    // When the application becomes active: the daily rebuild when due.
    void applicationActivated();

    SpotlightIndexer *indexer() const { return m_indexer.get(); }

    static QList<ChangedRecord> changedRecords(const SavedChanges &changes, const ObjectContext &context);

private:
    std::unique_ptr<SearchIndexFile> m_file;
    std::unique_ptr<SpotlightStoreSource> m_source;
    std::unique_ptr<SpotlightIndexer> m_indexer;
};
