// The wizard's second step: what was found in the file (delimiter, encoding, rows), a column picker
// per import field, the banner of required fields still without a column, and the way on.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class CSVImportViewModel;
class MissingFieldsBanner;
class ModernActionButton;
class QComboBox;
class QLabel;

class CSVImportMappingStep : public QWidget
{
    Q_OBJECT

public:
    explicit CSVImportMappingStep(CSVImportViewModel& model, QWidget* parent = nullptr);
    // Takes the banner along from wherever the screen showed it.
    ~CSVImportMappingStep() override;

    QComboBox* delimiterPicker() const { return m_delimiter; }
    QLabel* encodingLabel() const { return m_encoding; }
    QLabel* rowCountLabel() const { return m_rowCount; }
    // The column picker of a field key: entry 0 is "– nicht importieren –", entry n is column n - 1.
    QComboBox* columnPicker(const QString& key) const { return m_pickers.value(key); }
    // The title in front of a field's picker; a required field without a column shows it in orange.
    QLabel* fieldTitle(const QString& key) const { return m_titles.value(key); }
    MissingFieldsBanner* banner() const;
    ModernActionButton* continueButton() const { return m_continue; }

    // "Spalte 3" for the third column when its header is empty.
    static QString columnTitle(const QString& header, int column);

private:
    void rebuild();
    void updateMapping();

    CSVImportViewModel& m_model;
    QComboBox* m_delimiter = nullptr;
    QLabel* m_encoding = nullptr;
    QLabel* m_rowCount = nullptr;
    QHash<QString, QComboBox*> m_pickers;
    QHash<QString, QLabel*> m_titles;
    QSet<QString> m_requiredKeys;
    QPointer<MissingFieldsBanner> m_banner;
    ModernActionButton* m_continue = nullptr;
};
