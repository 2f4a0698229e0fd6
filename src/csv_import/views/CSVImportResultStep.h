// The wizard's last step: whether the import was saved, what it wrote, skipped or could not write,
// and "Fertig".
#pragma once

#include "csv_import/ImportSummary.h"

#include <QWidget>

#include <optional>

class ModernActionButton;
class QLabel;

class CSVImportResultStep : public QWidget
{
    Q_OBJECT

public:
    explicit CSVImportResultStep(const std::optional<ImportSummary>& summary, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // The count lines of the result card by label ("Neu angelegt" …); the count label of each.
    QList<std::pair<QString, QLabel*>> lines() const { return m_lines; }
    QLabel* failureLabel() const { return m_failure; }
    ModernActionButton* doneButton() const { return m_done; }

Q_SIGNALS:
    void finished();

private:
    QLabel* m_title;
    QList<std::pair<QString, QLabel*>> m_lines;
    QLabel* m_failure = nullptr;
    ModernActionButton* m_done;
};
