// Receives files opened with the application and the request to quit.
#include "app/AppDelegate.h"

#include "receipts/ReceiptInbox.h"
#include "system_search/IntentEnvironment.h"
#include "system_search/DesktopSearchOpening.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QFileInfo>
#include <QLoggingCategory>

// Sorts files opened with the application into one backup to restore and a batch of receipts, and
// keeps each until something takes it. A backup waits in the shared open requests, receipts in a
// list here until an inbox is attached. When something has to wait, a window is requested through
// the two callbacks if none can receive it. Quitting and search results are passed on to other
// parts.
Q_LOGGING_CATEGORY(lcOpenedFiles, "com.vorlix.Tallwick.Belegeingang")

AppDelegate::AppDelegate(QObject* parent, BackupOpenRequests* requests)
    : QObject(parent)
    , m_requests(requests ? requests : &BackupOpenRequests::shared())
{ }

AppDelegate::~AppDelegate() = default;

bool AppDelegate::continueSearchResult(const QString& identifier)
{
    // The application's store, whether or not a window has started the search indexer yet.
    return openDesktopSearchItem(IntentEnvironment::shared(), identifier);
}

bool AppDelegate::isBackupArchive(const QString& path)
{
    // Only the part after the last dot counts: "a.b.TWBACKUP" is a backup, "a.twbackup.zip" is a
    // receipt. The content is not read.
    return QFileInfo(path).suffix().toLower() == QLatin1String("twbackup");
}

void AppDelegate::openFiles(const QStringList& paths)
{
    bool backupTaken = false;
    QStringList receipts;
    for (const QString& path : paths) {
        if (!isBackupArchive(path)) {
            receipts.append(path);
            continue;
        }
        if (backupTaken)
            continue;
        backupTaken = true;
        // The open requests route it to one ready window; until then it waits there.
        const BackupRestoreItem item { QUuid::createUuid(), path };
        // Stored before the signal, so a slot that calls takePendingBackup already finds the
        // request.
        m_requests->setPending(item);
        Q_EMIT backupRestoreRequested(item);
        openWindowIfNoneReceives();
    }
    if (receipts.isEmpty())
        return;
    qCInfo(lcOpenedFiles, "Öffnen mit: %lld Dateien", static_cast<long long>(receipts.size()));
    // Handed over once after the loop, so receipts opened together reach the inbox as one batch.
    receiveReceipts(receipts);
}

void AppDelegate::receiveReceipts(const QStringList& paths)
{
    if (m_receiptInbox) {
        m_receiptInbox->receivePaths(paths, ReceiptOrigin::openIn);
        return;
    }
    // Until the inbox is attached they wait here.
    m_pendingReceipts.append(paths);
    openWindowIfNoneReceives();
}

void AppDelegate::attachReceiptInbox(ReceiptInbox* inbox)
{
    m_receiptInbox = inbox;
    // The list is emptied before receivePaths runs, so the same files cannot be delivered twice.
    // Attaching null leaves them waiting, and later files join them.
    if (m_receiptInbox && !m_pendingReceipts.isEmpty())
        m_receiptInbox->receivePaths(takePendingReceipts(), ReceiptOrigin::openIn);
}

void AppDelegate::openWindowIfNoneReceives()
{
    // Without a callback set, no window counts as receiving; without an opener the files simply go
    // on waiting.
    if (m_hasReceivingWindow && m_hasReceivingWindow())
        return;
    if (m_windowOpener)
        m_windowOpener();
}

std::optional<AppDelegate::BackupRestoreItem> AppDelegate::takePendingBackup()
{
    // Copied before the reset below clears the request; the result is empty when nothing was
    // waiting.
    std::optional<BackupRestoreItem> item = m_requests->pending();
    m_requests->setPending(std::nullopt);
    return item;
}

QStringList AppDelegate::takePendingReceipts()
{
    return std::exchange(m_pendingReceipts, {});
}

bool AppDelegate::shouldTerminate(std::function<void()> terminate)
{
    return UnsavedChangesRegistry::confirmTermination(std::move(terminate));
}
