#include "system_search/DesktopSearchService.h"

#include "app/logic/AppLockManager.h"
#include "store/EntityDescription.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"
#include "store/UserDefaults.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopSearch)

DesktopSearchService &DesktopSearchService::shared()
{
    static DesktopSearchService service;
    return service;
}

qsizetype DesktopSearchService::indexedCount(const SavedChanges &changes)
{
    qsizetype count = 0;
    for (const QList<ObjectID> *ids : { &changes.inserted, &changes.updated, &changes.deleted }) {
        for (const ObjectID &id : *ids)
            count += !id.isNull() && DesktopSearchIndexer::indexesEntity(id.entity()->name()) ? 1 : 0;
    }
    return count;
}

QList<ChangedRecord> DesktopSearchService::changedRecords(const SavedChanges &changes, const ObjectContext &context)
{
    QList<ChangedRecord> records;
    // A save of the background numbering names thousands of expenses at a time, on the interface
    // thread: records the index keeps no items of are passed over before any URI is made for them.
    for (const QList<ObjectID> *ids : { &changes.inserted, &changes.updated, &changes.deleted }) {
        for (const ObjectID &id : *ids) {
            if (!id.isNull() && !id.isTemporary() && DesktopSearchIndexer::indexesEntity(id.entity()->name()))
                records.append({ id.entity()->name(), context.store()->uriRepresentation(id) });
        }
    }
    return records;
}

void DesktopSearchService::start(ObjectContext &viewContext)
{
    if (m_indexer)
        return;
    auto file = std::make_unique<SearchIndexFile>(SearchIndexFile::standardPath());
    if (!file->isOpen()) {
        qCWarning(lcDesktopSearch, "Suchindex nicht verfügbar: %s", qUtf8Printable(file->path()));
        return;
    }
    // An index emptied on opening is filled again now, whatever the day's marker says.
    if (file->wasEmptied())
        UserDefaults::standard().remove(QLatin1String(DesktopSearchIndexer::markerKey));
    m_file = std::move(file);
    m_source = std::make_unique<DesktopSearchStoreSource>(viewContext);
    AppLockManager &lock = AppLockManager::shared();
    // The index file's lines are built, written and flushed on a thread of their own, off the window's.
    m_indexer = std::make_unique<DesktopSearchIndexer>(DesktopSearchIndexer::Environment {
        &UserDefaults::standard(), [&lock] { return lock.isEnabled(); }, {}, DesktopSearchIndexer::updateDelayMs, true });
    DesktopSearchIndexer *indexer = m_indexer.get();
    ObjectContext *context = &viewContext;
    const auto handle = [indexer, context](const SavedChanges &changes) {
        // The saves of an import name a thousand records each: once a rebuild is planned for them,
        // none is named any more: naming them takes the window a millisecond per thousand.
        if (indexer->hasPlannedRebuild() || indexedCount(changes) > DesktopSearchIndexer::rebuildAbove) {
            indexer->planRebuild();
            return;
        }
        indexer->handleChanges(changedRecords(changes, *context));
    };
    // Saves of other contexts reach the view context as merges.
    QObject::connect(context, &ObjectContext::didSave, indexer, handle);
    QObject::connect(context, &ObjectContext::didMergeChanges, indexer, handle);
    QObject::connect(&lock, &AppLockManager::enabledChanged, indexer, &DesktopSearchIndexer::appLockChanged);
    // The indexer reads the store through this context: it stops when the context goes, and the
    // next start begins anew with the context it is given.
    QObject::connect(context, &QObject::destroyed, [this, indexer] {
        if (m_indexer.get() != indexer)
            return;
        m_indexer.reset();
        m_source.reset();
        m_file.reset();
    });
    m_indexer->start(m_file.get(), m_source.get());
}

void DesktopSearchService::storeRestored()
{
    if (m_indexer)
        m_indexer->rebuild();
}

void DesktopSearchService::applicationActivated()
{
    if (m_indexer)
        m_indexer->rebuildIfNeeded();
}
