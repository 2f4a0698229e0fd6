// The settings screen "Datensicherung": a card that writes a backup and hands it to the save
// panel, a card for automatic backups into a folder, and a card that picks a backup to restore.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveCompany;
class AutomaticBackup;
class BackupRestoreSheet;
class BackupExportTask;
class ModernToggle;
class PersistentStore;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class StyledLabel;
class SymbolView;

class BackupSettingsView : public QWidget
{
    Q_OBJECT

public:
    enum class ExportPhase { idle, working, sharing, finished, failed };

    // Asks for a folder or a file; the answer comes later (none when cancelled).
    using Picker = std::function<void(QWidget* parent, std::function<void(std::optional<QString>)> chosen)>;

    struct Services
    {
        // The application's store; without one a backup does not start.
        PersistentStore* store = nullptr;
        AutomaticBackup* automatic = nullptr;
        // Where the "Backup-…" work folders go; the private temporary folder when empty.
        QString temporaryFolder;
        // File panels; the desktop's by default.
        Picker folderPicker;
        Picker backupPicker;
        // Whose companies the restore sheet counts; none counts as one.
        const ActiveCompany* activeCompany = nullptr;
        // While the application is locked no restore sheet opens.
        std::function<bool()> isLocked;
    };

    explicit BackupSettingsView(Services services, QWidget* parent = nullptr);
    ~BackupSettingsView() override;

    ExportPhase exportPhase() const { return m_phase; }
    double progress() const { return m_progress; }
    // The message of `finished` and `failed`.
    const QString& phaseMessage() const { return m_message; }
    const std::optional<QString>& folderError() const { return m_folderError; }
    // The backup file picked for restoring, while its restore sheet shows.
    const std::optional<QString>& restoreFile() const { return m_restoreFile; }
    BackupRestoreSheet* restoreSheet() const;

    // ---- Actions --------------------------------------------------------------------------------
    void startBackup();
    void cancelBackup();
    void setAutomaticEnabled(bool enabled);
    void changeFolder();
    void pickBackup();
    // Shows the restore sheet for a backup file; refused while the application is locked.
    void presentRestore(const QString& file);

    // The last-backup text of the create card.
    QString lastBackupText() const;
    // The status line of the automatic card; empty while a run works.
    QString automaticStatusText() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildCreateCard(QWidget* column);
    void buildAutomaticCard(QWidget* column);
    void buildRestoreCard(QWidget* column);
    void setPhase(ExportPhase phase, const QString& message = {});
    void exportFinished(bool ok, const QString& archive, qint64 byteCount, const QString& failure, bool cancelled);
    void removeWorkFolder();
    void refresh();

    Services m_services;
    ExportPhase m_phase = ExportPhase::idle;
    double m_progress = 0;
    QString m_message;
    std::optional<QString> m_folderError;
    std::optional<QString> m_restoreFile;
    QString m_workFolder;
    std::unique_ptr<BackupExportTask> m_task;

    QStackedWidget* m_createStack = nullptr;
    QPushButton* m_createRow = nullptr;
    StyledLabel* m_createSubtitle = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QWidget* m_createStatus = nullptr;
    ModernToggle* m_toggle = nullptr;
    QWidget* m_folderRow = nullptr;
    StyledLabel* m_folderName = nullptr;
    QWidget* m_runningRow = nullptr;
    QWidget* m_autoStatus = nullptr;
    QWidget* m_folderErrorLine = nullptr;
    QWidget* m_restoreHint = nullptr;
    QPointer<BackupRestoreSheet> m_restoreSheet;
};
