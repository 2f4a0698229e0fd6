// A backup export on its own thread.
#include "backup/BackupExportTask.h"

#include <QMetaObject>
#include <QPointer>

// Runs one export on a std::thread and hands its progress and result back to this object's thread
// as queued calls. The run polls the flag that cancel() and the destructor set, and it reads the
// members by reference, so the destructor joins the thread before they go.
BackupExportTask::BackupExportTask(QString filePath, const PersistentStore& store, QString workFolder,
    BackupExporter::Options options, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_store(store)
    , m_workFolder(std::move(workFolder))
    , m_options(std::move(options))
{
}

BackupExportTask::~BackupExportTask()
{
    // Set before the join, so the wait ends at the run's next check, not after the whole export.
    m_cancelled = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BackupExportTask::start(std::function<void(double)> progress, Done done)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, progress = std::move(progress), done = std::move(done)] {
        const auto report = [this, progress](double value) {
            if (progress)
                QMetaObject::invokeMethod(this, [progress, value] { progress(value); }, Qt::QueuedConnection);
        };
        Result<BackupExportResult> result
            = BackupExporter::run(m_filePath, m_store, m_workFolder, m_options, report, &m_cancelled);
        QMetaObject::invokeMethod(this, [done, result = std::move(result)] {
            if (done)
                done(result);
        }, Qt::QueuedConnection);
    });
}
