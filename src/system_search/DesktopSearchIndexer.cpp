/*
 * Fills a search index from a source through a writer, by full rebuilds and by small delayed
 * updates. A rebuild empties the index, then takes a page from the cursor, writes it and goes back
 * through the event loop before the next; the day's marker is stored after the last page. Changed
 * identifiers gather in one set until a timer fires, and an update that comes due during a rebuild
 * is run by finishRebuild. Nothing is cancelled: a generation number for rebuilds and a ticket for
 * timers make outdated callbacks drop their work.
 */
#include "system_search/DesktopSearchIndexer.h"

#include "store/UserDefaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDesktopSearch, "com.vorlix.Tallwick.DesktopSearch")

namespace {
const QString invoiceEntity = QStringLiteral("Invoice");
const QString clientEntity = QStringLiteral("Client");
}

namespace {

// Every item at once, handed out a page at a time.
class ListCursor : public SearchIndexCursor
{
public:
    explicit ListCursor(QList<SearchIndexItem> items)
        : m_items(std::move(items))
    {
    }
    qsizetype count() const override { return m_items.size(); }
    bool atEnd() const override { return m_from >= m_items.size(); }
    QList<SearchIndexItem> next(qsizetype records) override
    {
        // mid shortens the last page: 450 items at 200 a page give 200, 200 and 50, and advancing
        // by the page's real size leaves m_from at 450.
        const QList<SearchIndexItem> page = m_items.mid(m_from, records);
        m_from += page.size();
        return page;
    }

private:
    QList<SearchIndexItem> m_items;
    qsizetype m_from = 0;
};

} // namespace

std::unique_ptr<SearchIndexCursor> SearchIndexSource::rebuildCursor()
{
    return std::make_unique<ListCursor>(allItems());
}

DesktopSearchIndexer::DesktopSearchIndexer(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Both functions are called without a check later, so an empty one gets a default here. The
    // defaults pointer gets none and must be set by the caller.
    if (!m_env.today)
        m_env.today = [] { return QDate::currentDate(); };
    if (!m_env.isAppLockEnabled)
        m_env.isAppLockEnabled = [] { return false; };
    if (m_env.writesOffThread) {
        m_writes = std::make_unique<QThreadPool>();
        m_writes->setMaxThreadCount(1);
        m_writes->setObjectName(QStringLiteral("desktopSearchWrites"));
    }
}

DesktopSearchIndexer::~DesktopSearchIndexer()
{
    // A write under way ends before the writer can go; its answer is dropped with this object.
    if (m_writes)
        m_writes->waitForDone();
}

void DesktopSearchIndexer::write(WriterCall call, WriterAnswer answer)
{
    // Without a pool the answer runs before write returns, so callers make this call their last
    // step.
    if (!m_writes)
        return answer(call());
    // The destructor waits for the call, so this object outlives it; a posted answer still waiting
    // when it goes is dropped with it.
    m_writes->start([this, call = std::move(call), answer = std::move(answer)]() mutable {
        std::optional<QString> error = call();
        // Queued, so that the answer runs on this object's thread and can touch its members
        // without a lock.
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer), error = std::move(error)] { answer(error); }, Qt::QueuedConnection);
    });
}

QString DesktopSearchIndexer::rebuildMarker(const QDate &date)
{
    // 5 March 2025 gives "2025-3-5#1" and an invalid date "0-0-0#1"; the text is compared for
    // equality, so it needs no padding.
    const int year = date.isValid() ? date.year() : 0;
    const int month = date.isValid() ? date.month() : 0;
    const int day = date.isValid() ? date.day() : 0;
    return QStringLiteral("%1-%2-%3#1").arg(year).arg(month).arg(day);
}

void DesktopSearchIndexer::start(SearchIndexWriter *writer, SearchIndexSource *source)
{
    if (m_writer || !writer || !source)
        return;
    m_writer = writer;
    m_source = source;
    rebuildIfNeeded();
}

void DesktopSearchIndexer::rebuildIfNeeded()
{
    if (!isStarted() || isRebuilding())
        return;
    const bool hasMarker = m_env.defaults->contains(QLatin1String(markerKey));
    if (m_env.isAppLockEnabled()) {
        m_isIndexing = false;
        // The index may still hold items from before the lock was switched on.
        if (hasMarker)
            rebuild();
        return;
    }
    // Set before the marker is compared: with today's marker no rebuild follows, and handleChanges
    // drops changes while this is false.
    m_isIndexing = true;
    if (hasMarker && m_env.defaults->stringValue(QLatin1String(markerKey)) == rebuildMarker(m_env.today()))
        return;
    rebuild();
}

void DesktopSearchIndexer::rebuild()
{
    if (!isStarted())
        return;
    // Replaces a running rebuild and drops the pending update: the rebuild covers its records.
    ++m_updateTicket;
    m_updateScheduled = false;
    m_updateWaitsForRebuild = false;
    m_rebuildPlanned = false;
    m_pendingIDs.clear();
    m_isIndexing = !m_env.isAppLockEnabled();
    const bool indexingAllowed = m_isIndexing;
    // Removed before any work, so that a run that fails or is cut short leaves no marker and the
    // next rebuildIfNeeded with the lock off starts over.
    m_env.defaults->remove(QLatin1String(markerKey));
    const qint64 generation = ++m_rebuildGeneration;
    m_runningGeneration = generation;

    QPointer<DesktopSearchIndexer> self(this);
    // The deferred start lets repeated calls collapse: two in a row take generations 1 and 2, the
    // first timer finds 2 and ends as not completed, and the index is emptied once.
    QTimer::singleShot(0, this, [self, generation, indexingAllowed] {
        if (!self)
            return;
        if (self->m_rebuildGeneration != generation)
            return self->finishRebuild(generation, false);
        // The job holds the writer itself, so the writing thread reads no member of the indexer.
        SearchIndexWriter *writer = self->m_writer;
        DesktopSearchIndexer *indexer = self;
        self->write([writer] { return writer->deleteAllItems(); },
            [indexer, generation, indexingAllowed](std::optional<QString> error) {
                if (error) {
                    qCCritical(lcDesktopSearch, "Suchindex-Abgleich gescheitert: %s", qUtf8Printable(*error));
                    return indexer->finishRebuild(generation, false);
                }
                // With the lock on, the run stops once the index is empty; it reports not
                // completed and stores no marker.
                if (!indexingAllowed || indexer->m_rebuildGeneration != generation)
                    return indexer->finishRebuild(generation, false);
                indexer->m_cursor = indexer->m_source->rebuildCursor();
                indexer->runRebuildBatch(generation);
            });
    });
}

void DesktopSearchIndexer::runRebuildBatch(qint64 generation)
{
    if (m_rebuildGeneration != generation || !m_cursor)
        return finishRebuild(generation, false);
    const QList<SearchIndexItem> batch = m_cursor->next(batchSize);
    // Both conditions are needed: a cursor can be at its end while it hands out the last page,
    // which must still be written, and an empty page can also mean that records are still being
    // read.
    if (batch.isEmpty() && m_cursor->atEnd()) {
        // Dated when the run ends, so a rebuild that crosses midnight counts for the new day.
        m_env.defaults->setValue(QLatin1String(markerKey), rebuildMarker(m_env.today()));
        qCInfo(lcDesktopSearch, "Suchindex neu aufgebaut: %lld Einträge", static_cast<long long>(m_cursor->count()));
        return finishRebuild(generation, true);
    }
    if (batch.isEmpty())
        return scheduleRebuildBatch(generation);
    SearchIndexWriter *writer = m_writer;
    write([writer, batch] { return writer->indexItems(batch); }, [this, generation](std::optional<QString> error) {
        if (error) {
            qCCritical(lcDesktopSearch, "Suchindex-Abgleich gescheitert: %s", qUtf8Printable(*error));
            return finishRebuild(generation, false);
        }
        scheduleRebuildBatch(generation);
    });
}

void DesktopSearchIndexer::scheduleRebuildBatch(qint64 generation)
{
    // Other work on the main thread runs before the next batch. The timer holds no part of the
    // walk: a timer outlives the indexer until it fires, and the walk reads the store.
    QPointer<DesktopSearchIndexer> self(this);
    // While the cursor is waiting, a delay of 0 would keep the event loop busy with empty pages.
    const int delay = m_cursor && m_cursor->isWaiting() ? readPollMs : 0;
    QTimer::singleShot(delay, this, [self, generation] {
        if (self)
            self->runRebuildBatch(generation);
    });
}

void DesktopSearchIndexer::finishRebuild(qint64 generation, bool completed)
{
    // An older run never clears the handle of a newer one.
    if (m_rebuildGeneration == generation) {
        // Cleared before runUpdate, which may start a planned rebuild; clearing it afterwards
        // would make that new run look ended.
        m_runningGeneration = 0;
        m_cursor.reset();
        if (m_updateWaitsForRebuild) {
            m_updateWaitsForRebuild = false;
            runUpdate();
        }
    }
    if (onRebuildEnded)
        onRebuildEnded(generation, completed);
}

void DesktopSearchIndexer::handleChanges(const QList<ChangedRecord> &changes)
{
    QSet<QString> identifiers;
    for (const ChangedRecord &change : changes) {
        if (indexesEntity(change.entityName))
            identifiers.insert(change.identifier);
    }
    if (identifiers.isEmpty() || !m_isIndexing)
        return;
    if (m_rebuildPlanned)
        return planRebuild();
    // The limit counts distinct records across calls: 1500 and then 600 others make 2100 and lead
    // to a rebuild, while exactly 2000 are still updated one by one.
    m_pendingIDs.unite(identifiers);
    if (m_pendingIDs.size() > rebuildAbove)
        return planRebuild();
    // A timer already running is not restarted here, so steady small saves do not put their update
    // off, whereas planRebuild restarts the delay.
    if (!m_updateScheduled)
        scheduleUpdate();
}

void DesktopSearchIndexer::planRebuild()
{
    if (!m_isIndexing)
        return;
    m_pendingIDs.clear();
    m_rebuildPlanned = true;
    // Every change puts the rebuild off, so that a stream of saves (the batches of an import) leads
    // to one rebuild after its last save.
    scheduleUpdate();
}

void DesktopSearchIndexer::scheduleUpdate()
{
    m_updateScheduled = true;
    const qint64 ticket = ++m_updateTicket;
    QPointer<DesktopSearchIndexer> self(this);
    QTimer::singleShot(m_env.updateDelayMs, Qt::PreciseTimer, this, [self, ticket] {
        if (!self || self->m_updateTicket != ticket)
            return;
        // An update written now could be undone by a page the cursor built before the change.
        // m_updateScheduled stays true, so later small changes join the same set without a new
        // timer.
        if (self->isRebuilding()) {
            self->m_updateWaitsForRebuild = true;
            return;
        }
        self->runUpdate();
    });
}

bool DesktopSearchIndexer::indexesEntity(const QString &entityName)
{
    return entityName == invoiceEntity || entityName == clientEntity;
}

void DesktopSearchIndexer::appLockChanged()
{
    // Serves both directions, since rebuild asks for the lock's state again: on, it stops after
    // emptying the index; off, it fills it.
    rebuild();
}

void DesktopSearchIndexer::runUpdate()
{
    if (std::exchange(m_rebuildPlanned, false)) {
        rebuild();
        return;
    }
    // Taken and cleared before the work, so that a change arriving during the write starts a set
    // and a timer of its own.
    const QSet<QString> taken = std::exchange(m_pendingIDs, {});
    m_updateScheduled = false;
    applyChanges(taken);
}

void DesktopSearchIndexer::applyChanges(const QSet<QString> &identifiers)
{
    if (!isStarted() || !m_isIndexing || identifiers.isEmpty())
        return;
    QStringList deletions;
    QList<SearchIndexItem> items;
    for (const QString &identifier : identifiers) {
        // The record is read as it stands when the update runs, so one changed five times within
        // the delay is read once.
        if (auto item = m_source->itemFor(identifier))
            items.append(std::move(*item));
        else
            deletions.append(identifier);
    }
    // Counted before the lists are moved into the job.
    const int indexed = int(items.size());
    const int deleted = int(deletions.size());
    SearchIndexWriter *writer = m_writer;
    write(
        [writer, deletions = std::move(deletions), items = std::move(items)]() -> std::optional<QString> {
            if (!deletions.isEmpty()) {
                if (auto error = writer->deleteItems(deletions))
                    return error;
            }
            // 450 items go out as 200, 200 and 50; the first error skips the rest and becomes the
            // answer for the whole update.
            for (qsizetype from = 0; from < items.size(); from += batchSize) {
                if (auto error = writer->indexItems(items.mid(from, batchSize)))
                    return error;
            }
            return std::nullopt;
        },
        [this, indexed, deleted](std::optional<QString> error) {
            if (error) {
                qCCritical(lcDesktopSearch, "Suchindex-Aktualisierung gescheitert: %s", qUtf8Printable(*error));
                return;
            }
            if (onUpdateApplied)
                onUpdateApplied(indexed, deleted);
        });
}
