// The automatic backups: whether they are on, their folder, the last backups and errors as the
// settings screen shows them, and the daily run that writes a backup into the folder when the
// store changed and keeps the last 7 days and one backup for each of the last 12 months.
#pragma once

#include "backup/BackupExporter.h"
#include "store/Result.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BackupExportTask;
class PersistentStore;
class UserDefaults;

class AutomaticBackup : public QObject
{
    Q_OBJECT

public:
    // Days whose backups are all kept, and months of which the newest backup is kept.
    static constexpr int keptDays = 7;
    static constexpr int keptMonths = 12;

    // Writes one archive at `archivePath`, working in `workFolder`; `done` is called once, on the
    // main thread.
    using Writer = std::function<void(const QString& archivePath, const QString& workFolder,
        const BackupExporter::Options& options, std::function<void(const Result<BackupExportResult>&)> done)>;

    explicit AutomaticBackup(UserDefaults& defaults, QObject* parent = nullptr);
    ~AutomaticBackup() override;
    // The instance over the standard user defaults.
    static AutomaticBackup& shared();
    // The one instance over these user defaults, made on first use and gone with them.
    static AutomaticBackup& of(UserDefaults& defaults);

    // ---- Collaborators --------------------------------------------------------------------------
    // The application's store; without one no run starts.
    void setStore(PersistentStore* store) { m_store = store; }
    // Tests run the clock and the writer themselves; none restores the real ones.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // Where "AutoBackup-…" work folders go; the application's private temporary folder by default.
    void setTemporaryFolder(QString folder) { m_temporaryFolder = std::move(folder); }

    // ---- State ----------------------------------------------------------------------------------
    bool isEnabled() const { return m_isEnabled; }
    std::optional<QString> folderName() const { return m_folderName; }
    // The chosen folder's path (kept under "backup.auto.folderBookmark").
    QString folderPath() const;
    std::optional<QDateTime> lastBackupAt() const { return m_lastBackupAt; }
    std::optional<qint64> lastBackupSize() const { return m_lastBackupSize; }
    std::optional<QDateTime> lastCheckedAt() const { return m_lastCheckedAt; }
    std::optional<QString> lastError() const { return m_lastError; }
    std::optional<QDateTime> lastManualBackupAt() const { return m_lastManualBackupAt; }
    bool isRunning() const { return m_isRunning; }
    // The later of the last automatic and the last manual backup.
    std::optional<QDateTime> latestBackupAt() const;
    // The names of the automatic backups in the folder, oldest first.
    QStringList writtenFiles() const;

    // Records a backup the user saved by hand.
    void noteManualBackup(const QDateTime& at);

    // ---- Operations -----------------------------------------------------------------------------
    // Turns automatic backups on for the folder (which must be a writable folder) and runs at once.
    Status chooseFolder(const QString& folder);
    // Turns them off and forgets the folder; the dates and size of the last backups stay.
    void disable();
    // A run whatever the day; a second run while one works does nothing.
    void runNow();
    // A run when automatic backups are on and none looked at the store today.
    void runIfDue();

    // Which of the files (name and time written, newest last) the retention keeps at `now`.
    struct WrittenFile
    {
        QString name;
        QDateTime writtenAt;
    };
    static QList<WrittenFile> kept(const QList<WrittenFile>& files, const QDateTime& now);

Q_SIGNALS:
    // Any of the observable values changed.
    void changed();

private:
    void load();
    void run(bool onlyWhenDue);
    void finishRun(const Result<BackupExportResult>& result, const QString& workFolder, const QString& archiveName,
        std::optional<qint64> historyToken);
    void fail(const QString& message);
    QList<WrittenFile> files() const;
    void storeFiles(const QList<WrittenFile>& files);
    QDateTime now() const;
    template <typename T>
    void assign(T& field, const T& value);

    UserDefaults& m_defaults;
    PersistentStore* m_store = nullptr;
    std::function<QDateTime()> m_clock;
    Writer m_writer;
    QString m_temporaryFolder;
    std::unique_ptr<BackupExportTask> m_task;

    bool m_isEnabled = false;
    std::optional<QString> m_folderName;
    std::optional<QDateTime> m_lastBackupAt;
    std::optional<qint64> m_lastBackupSize;
    std::optional<QDateTime> m_lastCheckedAt;
    std::optional<QString> m_lastError;
    std::optional<QDateTime> m_lastManualBackupAt;
    bool m_isRunning = false;
};
