// One backup export on a thread of its own: progress and the result arrive on the owner's thread,
// cancelling stops the run before its next batch, and the task waits for its thread when destroyed.
#pragma once

#include "backup/BackupExporter.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

class BackupExportTask : public QObject
{
public:
    using Done = std::function<void(const Result<BackupExportResult>&)>;

    BackupExportTask(QString filePath, const PersistentStore& store, QString workFolder, BackupExporter::Options options,
        QObject* parent = nullptr);
    ~BackupExportTask() override;

    // Runs once; `progress` and `done` are called on this object's thread, never after it is gone.
    void start(std::function<void(double)> progress, Done done);
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled.load(); }

private:
    QString m_filePath;
    const PersistentStore& m_store;
    QString m_workFolder;
    BackupExporter::Options m_options;
    std::atomic<bool> m_cancelled = false;
    std::thread m_thread;
};
