// Receives files opened with the application and the request to quit.
#include "app/AppDelegate.h"

#include "receipts/ReceiptInbox.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOpenedFiles, "com.vorlix.Tallwick.Belegeingang")

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{ }

AppDelegate::~AppDelegate() = default;

bool AppDelegate::isBackupArchive(const QString& path)
{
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
        m_pendingBackup = BackupRestoreItem { QUuid::createUuid(), path };
        // The backup subsystem's open requests take this item and route it to one ready window; until
        // then it waits here and is announced.
        Q_EMIT backupRestoreRequested(*m_pendingBackup);
        openWindowIfNoneReceives();
    }
    if (receipts.isEmpty())
        return;
    qCInfo(lcOpenedFiles, "Öffnen mit: %lld Dateien", static_cast<long long>(receipts.size()));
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
    if (m_receiptInbox && !m_pendingReceipts.isEmpty())
        m_receiptInbox->receivePaths(takePendingReceipts(), ReceiptOrigin::openIn);
}

void AppDelegate::openWindowIfNoneReceives()
{
    if (m_hasReceivingWindow && m_hasReceivingWindow())
        return;
    if (m_windowOpener)
        m_windowOpener();
}

std::optional<AppDelegate::BackupRestoreItem> AppDelegate::takePendingBackup()
{
    return std::exchange(m_pendingBackup, std::nullopt);
}

QStringList AppDelegate::takePendingReceipts()
{
    return std::exchange(m_pendingReceipts, {});
}

bool AppDelegate::shouldTerminate(std::function<void()> terminate)
{
    return UnsavedChangesRegistry::confirmTermination(std::move(terminate));
}
