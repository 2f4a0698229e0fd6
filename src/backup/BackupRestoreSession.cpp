// One restore of one backup file.
#include "backup/BackupRestoreSession.h"

#include "backup/BackupError.h"
#include "backup/BackupRestoreNotice.h"
#include "backup/CounterStoreImportState.h"
#include "store/BackgroundRelease.h"
#include "store/EntityDescription.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Runs `step` on the session's thread later, unless the session has gone by then.
template <typename Step>
void onMainThread(BackupRestoreSession* session, Step step)
{
    QMetaObject::invokeMethod(session, std::move(step), Qt::QueuedConnection);
}

// Room left where the store lies; an archive that holds more cannot be restored.
std::optional<quint64> freeBytesBeside(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return std::nullopt;
    return quint64(storage.bytesAvailable());
}

} // namespace

BackupRestoreSession::BackupRestoreSession(QString fileURL, Options options, QObject* parent)
    : QObject(parent)
    , m_fileURL(std::move(fileURL))
    , m_options(std::move(options))
{
    m_importPoll.setInterval(m_options.importPollMilliseconds);
    m_importPoll.setSingleShot(true);
    connect(&m_importPoll, &QTimer::timeout, this, &BackupRestoreSession::waitForImport);
}

BackupRestoreSession::~BackupRestoreSession()
{
    m_cancelled.store(true);
    // Waits for the work in hand (a running restore stops at its next record and rolls back).
    m_context.reset();
    cleanUp();
    // The records of a large backup and its plan are as many blocks to free, off the interface thread.
    BackgroundRelease::release(m_plan, m_archive);
#ifdef __GLIBC__
    // They were read on threads of their own, whose heaps would keep what was freed: the list that
    // takes in the restored records then grew on top of a plan gone already.
    BackgroundRelease::post([] { malloc_trim(0); });
#endif
}

CounterStoreImportState& BackupRestoreSession::importState() const
{
    return m_options.importState ? *m_options.importState : CounterStoreImportState::shared();
}

void BackupRestoreSession::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void BackupRestoreSession::fail(const Error& error)
{
    m_failure = error.description();
    setPhase(Phase::failed);
}

void BackupRestoreSession::load()
{
    if (m_loadStarted || !m_options.store)
        return;
    m_loadStarted = true;
    m_context = std::make_unique<ObjectContext>(m_options.store, ObjectContext::Concurrency::PrivateQueue);
    m_context->setName(QStringLiteral("backupRestore"));
    const QString file = m_fileURL;
    const QString temporary = m_options.temporaryFolder;
    const std::optional<quint64> freeBytes = freeBytesBeside(m_options.store->path());
    m_context->perform([this, file, temporary, freeBytes] {
        Result<QString> staged = BackupArchive::stageCopy(file, temporary);
        if (!staged) {
            onMainThread(this, [this, error = staged.error()] { fail(error); });
            return;
        }
        // A copy that completes after its sheet has gone is not left behind.
        if (m_cancelled.load()) {
            BackupArchive::removeStagingFolder(*staged);
            return;
        }
        onMainThread(this, [this, path = *staged] { m_stagedURL = path; });
        Result<std::unique_ptr<BackupArchive>> archive = BackupArchive::open(*staged, freeBytes);
        if (!archive) {
            onMainThread(this, [this, error = archive.error()] { fail(error); });
            return;
        }
        // Handed over as a raw pointer: the queued call owns it from here.
        BackupArchive* opened = std::move(archive).value().release();
        onMainThread(this, [this, opened] { this->opened(std::unique_ptr<BackupArchive>(opened)); });
    });
}

void BackupRestoreSession::opened(std::unique_ptr<BackupArchive> archive)
{
    m_archive = std::move(archive);
    waitForImport();
}

void BackupRestoreSession::waitForImport()
{
    if (!importState().isIdle()) {
        if (m_phase != Phase::waitingForCounterStore)
            setPhase(Phase::waitingForCounterStore);
        m_importPoll.start();
        return;
    }
    makePlan();
}

void BackupRestoreSession::makePlan()
{
    m_now = m_options.now ? m_options.now() : QDateTime::currentDateTime();
    const ObjectModel& model = m_options.store->model();
    if (Status compatible = BackupRestorer::checkCompatibility(m_archive->manifest(), model); !compatible) {
        fail(compatible.error());
        return;
    }
    BackupArchive* archive = m_archive.get();
    ObjectContext* context = m_context.get();
    m_context->perform([this, archive, context, &model, now = m_now] {
        // The plan holds of each record what planning reads; the restore reads the rest from the archive.
        Result<QHash<QString, QList<BackupRecord>>> records = archive->readRecords(BackupRestorer::planningValues(model));
        if (!records) {
            onMainThread(this, [this, error = records.error()] { fail(error); });
            return;
        }
        BackupRestorer::shareIdentityTexts(*records, model);
        Result<RestoreStoreState> state = BackupRestorer::readStoreState(*context, model, *records);
        if (!state) {
            onMainThread(this, [this, error = state.error()] { fail(error); });
            return;
        }
        Result<BackupRestorePlan> plan = BackupRestorer::makePlan(now, *state, model, *records, archive->manifest());
        context->reset();
        if (plan)
            if (Status named = BackupRestorer::nameRenumbered(*plan, *archive); !named)
                plan = named.error();
        if (!plan) {
            onMainThread(this, [this, error = plan.error()] { fail(error); });
            return;
        }
        onMainThread(this, [this, plan = std::move(plan).value()]() mutable {
            m_plan = std::move(plan);
            setPhase(Phase::ready);
        });
    });
}

void BackupRestoreSession::startRestore()
{
    if (m_phase != Phase::ready || !m_plan || !m_archive || !m_context || m_plan->totalInserts() == 0)
        return;
    m_progress = 0;
    setPhase(Phase::restoring);
    BackupArchive* archive = m_archive.get();
    ObjectContext* context = m_context.get();
    const BackupRestorePlan* plan = &*m_plan;
    const ObjectModel& model = m_options.store->model();
    m_context->perform([this, archive, context, plan, &model] {
        // A step of the bar is a half percent: a restore of many records does not flood the main thread.
        double shown = -1;
        const BackupRestoreResult result = BackupRestorer::restore(*plan, *archive, *context, model,
            [this, &shown](double fraction) {
                if (fraction < 1.0 && fraction - shown < 0.005)
                    return;
                shown = fraction;
                onMainThread(this, [this, fraction] { updateProgress(fraction); });
            },
            &m_cancelled);
        onMainThread(this, [this, result] { restoreReturned(result); });
    });
}

void BackupRestoreSession::updateProgress(double fraction)
{
    if (m_phase != Phase::restoring)
        return;
    m_progress = fraction;
    Q_EMIT progressChanged(fraction);
}

void BackupRestoreSession::cancelRestore()
{
    if (m_phase == Phase::restoring)
        m_cancelled.store(true);
}

void BackupRestoreSession::restoreReturned(const BackupRestoreResult& result)
{
    m_didRestore = m_didRestore || result.totalInserted() > 0;
    m_result = result;
    // The context lets go of what it wrote on its own thread: half a million records freed when the
    // sheet closes held the window a third of a second.
    if (ObjectContext* context = m_context.get())
        context->perform([context] { context->reset(); });
    // Only a stop the user asked for closes the sheet; a restore that committed before the request
    // reached it shows what it added, and a stop nobody asked for (another restore running) is shown
    // like any other failure.
    const bool stoppedOnRequest = m_cancelled.load() && result.failure && BackupError::isCancellation(*result.failure);
    setPhase(Phase::finished);
    if (stoppedOnRequest)
        Q_EMIT cancelled();
}

void BackupRestoreSession::cleanUp()
{
    if (m_stagedURL) {
        BackupArchive::removeStagingFolder(*m_stagedURL);
        m_stagedURL.reset();
    }
    if (m_didRestore) {
        m_didRestore = false;
        BackupRestoreNotice::shared().post();
    }
}
