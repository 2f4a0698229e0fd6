// The sheet through which one backup file becomes data in the store: it reads and plans the file,
// shows what a restore would add, what is there already, which numbers change and what to know,
// restores after the user confirms, with a progress bar and "Abbrechen", and reports what it added.
// Every presenter (a window for a file opened with the application, the backup settings, the
// onboarding) opens it through present() and hears of its end through `onClose`.
#pragma once

#include "backup/BackupRestoreSession.h"
#include "ui/views/SheetDialog.h"

#include <functional>

class ActiveCompany;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class BackupRestoreSheet : public SheetDialog
{
    Q_OBJECT

public:
    struct Services
    {
        PersistentStore* store = nullptr;
        // Whose companies decide the note about older backups; none counts as one company.
        const ActiveCompany* activeCompany = nullptr;
        // Where the private copy goes and what the load waits for; the process's when empty.
        QString temporaryFolder;
        CounterStoreImportState* importState = nullptr;
        std::function<QDateTime()> now;
    };

    // `onClose` runs once, when the sheet is gone (closed by the user or with its window).
    BackupRestoreSheet(QString fileURL, Services services, std::function<void()> onClose, QWidget* window);
    ~BackupRestoreSheet() override;

    // Builds the sheet on `window`, shows it and starts reading the file.
    static BackupRestoreSheet* present(const QString& fileURL, Services services, std::function<void()> onClose, QWidget* window);
    // The same sheet as a plain widget in a host's own page (the onboarding); it reads the file once
    // shown, and the host removes it in `onClose`.
    static BackupRestoreSheet* embedded(const QString& fileURL, Services services, std::function<void()> onClose);

    BackupRestoreSession& session() const { return *m_session; }
    // The buttons of the bar; hidden where a phase has none.
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

    // "Abbrechen" outside a restore and "Fertig": cleans up and closes. During a restore "Abbrechen"
    // stops it; the sheet closes once everything written is rolled back, or shows the result when
    // the restore had committed before the request reached it.
    void close();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void rebuild();
    void buildProgress(const QString& textKey, bool determinate);
    void buildPreview();
    void buildResult();
    void addLine(const QString& text, const QString& symbol, const QColor& color, const char* name);
    void updateBar();
    void finish();

    Services m_services;
    std::function<void()> m_onClose;
    BackupRestoreSession* m_session;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_closing = false;
    bool m_finished = false;
    bool m_embedded = false;
};
