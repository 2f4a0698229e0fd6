// Keeps the desktop search index in step with the store: a full rebuild at most once a day, after a
// restore and whenever the app lock is switched on or off, and coalesced updates of the invoices
// and clients that saves and merges name. While the app lock is on, the index stays empty.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class UserDefaults;

// One searchable record of the index.
struct SearchIndexItem
{
    // The store's URI of the record.
    QString identifier;
    // "invoice" or "client".
    QString domain;
    QString title;
    // Its parts joined with " · ".
    QString description;
    // In order; for an invoice the document type's name comes last.
    QStringList keywords;
    // The invoice date and due date; a client carries no dates.
    QDate contentDate;
    QDate dueDate;

    bool operator==(const SearchIndexItem &) const = default;
};

// A changed record named by a save or merge: its entity name and its item identifier.
struct ChangedRecord
{
    QString entityName;
    QString identifier;

    bool operator==(const ChangedRecord &) const = default;
};

inline size_t qHash(const ChangedRecord &record, size_t seed = 0)
{
    return qHashMulti(seed, record.entityName, record.identifier);
}

// Where the items go. Each call answers an error description, or nothing on success.
class SearchIndexWriter
{
public:
    virtual ~SearchIndexWriter() = default;
    virtual std::optional<QString> deleteAllItems() = 0;
    virtual std::optional<QString> deleteItems(const QStringList &identifiers) = 0;
    virtual std::optional<QString> indexItems(const QList<SearchIndexItem> &items) = 0;
};

// The records of one rebuild in their order, their items built a page at a time.
class SearchIndexCursor
{
public:
    virtual ~SearchIndexCursor() = default;
    // How many records the rebuild walks; known once the records are read.
    virtual qsizetype count() const = 0;
    virtual bool atEnd() const = 0;
    // Whether the records are still being read elsewhere; the next step then comes a little later.
    virtual bool isWaiting() const { return false; }
    // One step of the walk: the items of the next records, at most `records` of them. A step that
    // still reads which records there are gives none before the end.
    virtual QList<SearchIndexItem> next(qsizetype records) = 0;
};

// Where the records come from: the items of every invoice and client of the active companies, and
// the item of one record, nothing when it must leave the index (deleted, trashed, archived, …).
class SearchIndexSource
{
public:
    virtual ~SearchIndexSource() = default;
    virtual QList<SearchIndexItem> allItems() = 0;
    virtual std::optional<SearchIndexItem> itemFor(const QString &identifier) = 0;
    // The records of a rebuild; by default every item at once.
    virtual std::unique_ptr<SearchIndexCursor> rebuildCursor();
};

class DesktopSearchIndexer : public QObject
{
    Q_OBJECT

public:
    // The user default keeps the name it was first stored under, so that an update does not
    // rebuild the index once more for nothing.
    static constexpr const char *markerKey = "spotlight.rebuilt";
    static constexpr int batchSize = 200;
    static constexpr int updateDelayMs = 2000;
    // How long a rebuild waits before it asks again for records still being read.
    static constexpr int readPollMs = 10;
    // More changed records than this (an import, a restore) are not read one by one on the
    // interface thread: the index is rebuilt from the store on a thread of its own, once the
    // changes have paused for the update delay.
    static constexpr int rebuildAbove = 2000;

    struct Environment
    {
        UserDefaults *defaults = nullptr;
        std::function<bool()> isAppLockEnabled;
        std::function<QDate()> today;
        int updateDelayMs = DesktopSearchIndexer::updateDelayMs;
        // Whether the writer is called on a thread of its own, one call after another, each answer
        // handed back to this object's thread; the writer is then used from that thread alone.
        bool writesOffThread = false;
    };

    explicit DesktopSearchIndexer(Environment environment, QObject *parent = nullptr);
    ~DesktopSearchIndexer() override;

    // Takes the index and the records; only the first call counts.
    void start(SearchIndexWriter *writer, SearchIndexSource *source);
    bool isStarted() const { return m_writer != nullptr; }

    void rebuildIfNeeded();
    void rebuild();
    void handleChanges(const QList<ChangedRecord> &changes);
    // A change of more records than are worth naming: the index is rebuilt once changes pause.
    void planRebuild();
    // Whether records of the entity have items in the index (invoices and clients); changes of
    // any other are of no concern to it.
    static bool indexesEntity(const QString &entityName);
    // Called when the app lock is switched on or off.
    void appLockChanged();

    bool isIndexing() const { return m_isIndexing; }
    bool isRebuilding() const { return m_rebuildGeneration == m_runningGeneration && m_runningGeneration != 0; }
    bool hasPendingUpdate() const { return m_updateScheduled; }
    bool hasPlannedRebuild() const { return m_rebuildPlanned; }
    QSet<QString> pendingIdentifiers() const { return m_pendingIDs; }
    qint64 rebuildGeneration() const { return m_rebuildGeneration; }

    static QString rebuildMarker(const QDate &date);

    // Told when a rebuild run ended (completed, failed or replaced) and when an update was applied.
    std::function<void(qint64 generation, bool completed)> onRebuildEnded;
    std::function<void(int indexed, int deleted)> onUpdateApplied;

private:
    using WriterCall = std::function<std::optional<QString>()>;
    using WriterAnswer = std::function<void(std::optional<QString> error)>;
    // Calls the writer, on the writing thread when there is one, and hands its answer to `answer`.
    void write(WriterCall call, WriterAnswer answer);
    void runRebuildBatch(qint64 generation);
    void scheduleRebuildBatch(qint64 generation);
    void finishRebuild(qint64 generation, bool completed);
    void runUpdate();
    void scheduleUpdate();
    void applyChanges(const QSet<QString> &identifiers);

    Environment m_env;
    SearchIndexWriter *m_writer = nullptr;
    SearchIndexSource *m_source = nullptr;
    QSet<QString> m_pendingIDs;
    qint64 m_rebuildGeneration = 0;
    // The generation of the rebuild that is running, 0 when none runs.
    qint64 m_runningGeneration = 0;
    bool m_updateScheduled = false;
    bool m_updateWaitsForRebuild = false;
    // Too many changes came for an update: the next update rebuilds instead.
    bool m_rebuildPlanned = false;
    qint64 m_updateTicket = 0;
    bool m_isIndexing = false;
    // One thread, so that the writer's calls keep their order; none when the writer is called here.
    std::unique_ptr<QThreadPool> m_writes;
    // The walk of the rebuild under way; it goes when its run ends, or with the indexer, and so
    // before the store it reads can.
    std::unique_ptr<SearchIndexCursor> m_cursor;
};
