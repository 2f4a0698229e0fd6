// Receives what reaches the application from outside its windows: files opened with it and the
// request to quit.
#pragma once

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
    // One backup archive to restore, as the restore screen takes it.
    struct BackupRestoreItem
    {
        QUuid id;
        QString path;
        bool operator==(const BackupRestoreItem&) const = default;
    };

    explicit AppDelegate(QObject* parent = nullptr);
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

    // The restore request not yet taken by a window, and taking it.
    const std::optional<BackupRestoreItem>& pendingBackup() const { return m_pendingBackup; }
    std::optional<BackupRestoreItem> takePendingBackup();
    // Files for the receipt inbox not yet taken by a window, and taking them.
    const QStringList& pendingReceipts() const { return m_pendingReceipts; }
    QStringList takePendingReceipts();

    // From now on received files go to the inbox (origin "opened with the application", no preferred
    // window), the files waiting here first; the inbox then decides whether a window is opened.
    void attachReceiptInbox(ReceiptInbox* inbox);

    static bool isBackupArchive(const QString& path);

    // Marked place: a continued search result is handed to the search indexer, which posts it with
    // AppRouter::shared().open(route, company), once the system-search subsystem exists. Frames keep
    // one key per kind of window here, so no stored key needs migrating at launch.

Q_SIGNALS:
    void backupRestoreRequested(const AppDelegate::BackupRestoreItem& item);

private:
    void openWindowIfNoneReceives();

    std::function<void()> m_windowOpener;
    std::function<bool()> m_hasReceivingWindow;
    std::optional<BackupRestoreItem> m_pendingBackup;
    QStringList m_pendingReceipts;
    ReceiptInbox* m_receiptInbox = nullptr;
};
