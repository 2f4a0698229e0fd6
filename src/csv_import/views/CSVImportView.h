// The import wizard for clients or catalog items: a title bar with "Abbrechen", the current step
// (file, column mapping, preview, result) in a scrolled column, and the "Fehler" alert.
#pragma once

#include "csv_import/CSVImportViewModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class FormNoticeBand;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

class CSVImportView : public QWidget
{
    Q_OBJECT

public:
    // The wizard's model lives as long as the view. Without a profile the company facts fall back.
    CSVImportView(ImportKind kind, const CompanyProfile* profile, PersistentContainer& container, QWidget* parent = nullptr);

    CSVImportViewModel& model() const { return *m_model; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* titleLabel() const { return m_title; }
    // The view of the current step.
    QWidget* stepView() const { return m_step; }
    // The alert showing the model's error, while one is open.
    QMessageBox* errorAlert() const { return m_alert; }

    // The height the screen asks for in the step (the width is 600 points).
    static int preferredHeight(CSVImportViewModel::Step step);
    // The smallest size at which every step stays readable; its host keeps at least this room.
    static QSize smallestSize() { return { 520, 440 }; }
    QSize sizeHint() const override;

    // What the file picker does with the chosen file: files over the import's limit are refused
    // before they are read; a read failure or a failed load shows the alert.
    void openFile(const QString& path);
    // Writes the template of the kind; false (with the alert) when the file cannot be written.
    bool saveTemplate(const QString& path);
    // The open and save panels.
    void chooseFile();
    void offerTemplate();

Q_SIGNALS:
    // "Abbrechen" or "Fertig": the host closes the wizard (which cancels a running commit).
    void dismissRequested();

private:
    void showStep();
    void showError();
    void showWorkProgress();

    CSVImportViewModel* m_model;
    QLabel* m_title;
    QPushButton* m_cancel;
    QScrollArea* m_scroll;
    FormNoticeBand* m_band;
    QWidget* m_step = nullptr;
    QProgressBar* m_workProgress = nullptr;
    QPointer<QMessageBox> m_alert;
};
