// One restore of one backup file, as the restore sheet runs it: the file is copied into a private
// "Backup-" folder, opened, checked and planned off the main thread (after the store's import has
// finished), shown, and written only once the user confirms. Closing removes the copy and, when
// records were inserted, posts "BackupDidRestore". All state changes on the main thread.
#pragma once

#include "backup/BackupArchive.h"
#include "backup/BackupRestorePlan.h"
#include "backup/BackupRestorer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CounterStoreImportState;
class ObjectContext;
class PersistentStore;

class BackupRestoreSession : public QObject
{
    Q_OBJECT

public:
    enum class Phase { loading, waitingForCounterStore, ready, restoring, finished, failed };

    struct Options
    {
        // The application's store; without one the session stays in `loading`.
        PersistentStore* store = nullptr;
        // Where the "Backup-" folder goes; the private temporary folder when empty.
        QString temporaryFolder;
        // The import the load waits for; the process's state when none.
        CounterStoreImportState* importState = nullptr;
        std::function<QDateTime()> now;
        int importPollMilliseconds = 1000;
    };

    BackupRestoreSession(QString fileURL, Options options, QObject* parent = nullptr);
    // Stops a running restore (rolled back) and waits for the work thread; then cleans up.
    ~BackupRestoreSession() override;

    const QString& fileURL() const { return m_fileURL; }
    Phase phase() const { return m_phase; }
    // The fraction written while `restoring`.
    double progress() const { return m_progress; }
    // Set from `ready` on.
    const BackupRestorePlan* plan() const { return m_plan ? &*m_plan : nullptr; }
    // Set in `finished`.
    const BackupRestoreResult* result() const { return m_result ? &*m_result : nullptr; }
    // The message of `failed`.
    const QString& failureMessage() const { return m_failure; }
    const std::optional<QString>& stagedURL() const { return m_stagedURL; }
    // The time the plan was made for.
    const QDateTime& plannedAt() const { return m_now; }
    bool isCancelling() const { return m_cancelled.load(); }

    // ---- Steps ----------------------------------------------------------------------------------
    // Copies, opens, waits for the import, checks, reads and plans; once.
    void load();
    // Writes the plan (only in `ready` with something to insert).
    void startRestore();
    // Progress of the running restore; ignored in any other phase.
    void updateProgress(double fraction);
    // Asks a running restore to stop; it rolls back everything and the session reports `cancelled`.
    // A restore that has committed already ends in `finished` with its result instead.
    void cancelRestore();
    // Removes the copy and posts "BackupDidRestore" once after a restore that inserted records.
    void cleanUp();

Q_SIGNALS:
    void phaseChanged(BackupRestoreSession::Phase phase);
    void progressChanged(double fraction);
    // A restore stopped by cancelRestore() has rolled back.
    void cancelled();

private:
    void setPhase(Phase phase);
    void fail(const Error& error);
    void opened(std::unique_ptr<BackupArchive> archive);
    void waitForImport();
    void makePlan();
    void restoreReturned(const BackupRestoreResult& result);
    CounterStoreImportState& importState() const;

    QString m_fileURL;
    Options m_options;
    Phase m_phase = Phase::loading;
    double m_progress = 0;
    bool m_loadStarted = false;
    bool m_didRestore = false;
    QDateTime m_now;
    std::optional<QString> m_stagedURL;
    std::optional<BackupRestorePlan> m_plan;
    std::optional<BackupRestoreResult> m_result;
    QString m_failure;
    std::unique_ptr<BackupArchive> m_archive;
    QTimer m_importPoll;
    std::atomic<bool> m_cancelled { false };
    // The restore context's own thread; it goes first on destruction, so no work outlives the
    // archive and plan it reads.
    std::unique_ptr<ObjectContext> m_context;
};
