// Receives what reaches the application from outside its windows: files opened with it and the
// request to quit.
#pragma once

#include "app/logic/BackupOpenRequests.h"

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <functional>

class ReceiptInbox;
#include <optional>

class AppDelegate : public QObject
{
    Q_OBJECT

public:
    using BackupRestoreItem = ::BackupRestoreItem;

    // `requests` routes an opened backup to one window; the process's when none.
    explicit AppDelegate(QObject* parent = nullptr, BackupOpenRequests* requests = nullptr);
    ~AppDelegate() override;

    // Of one opening, the first file whose extension is "twbackup" in any case becomes the restore
    // request (further archives are ignored); every other file goes to the receipt inbox.
    void openFiles(const QStringList& paths);
    // Files to take as receipts, whatever their type (files handed over from outside).
    void receiveReceipts(const QStringList& paths);

    // True when the application may quit now. False while an editor anywhere holds unsaved input:
    // an alert then asks, and `terminate` runs once the user chose to quit.
    bool shouldTerminate(std::function<void()> terminate);

    // Opens a window through "Neues Fenster" when an opened file finds none to go to.
    void setWindowOpener(std::function<void()> opener) { m_windowOpener = std::move(opener); }
    // Whether a window is there to take a restore request or received files.
    void setHasReceivingWindow(std::function<bool()> hasWindow) { m_hasReceivingWindow = std::move(hasWindow); }

    // The restore request not yet taken by a window (kept by the open requests), and taking it.
    const std::optional<BackupRestoreItem>& pendingBackup() const { return m_requests->pending(); }
    std::optional<BackupRestoreItem> takePendingBackup();
    // Files for the receipt inbox not yet taken by a window, and taking them.
    const QStringList& pendingReceipts() const { return m_pendingReceipts; }
    QStringList takePendingReceipts();

    // From now on received files go to the inbox (origin "opened with the application", no preferred
    // window), the files waiting here first; the inbox then decides whether a window is opened.
    void attachReceiptInbox(ReceiptInbox* inbox);

    static bool isBackupArchive(const QString& path);

    // A result chosen in the desktop search (its item identifier, the record's store URI): the
    // invoice or client opens in a window of its company through the router. False, and nothing
    // shown, when the record is gone, trashed or not ours.
    bool continueSearchResult(const QString& identifier);

Q_SIGNALS:
    void backupRestoreRequested(const AppDelegate::BackupRestoreItem& item);

private:
    void openWindowIfNoneReceives();

    std::function<void()> m_windowOpener;
    std::function<bool()> m_hasReceivingWindow;
    BackupOpenRequests* m_requests;
    QStringList m_pendingReceipts;
    ReceiptInbox* m_receiptInbox = nullptr;
};
