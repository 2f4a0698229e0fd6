// The wizard's third step: the counts of importable, duplicate and faulty rows with the choice for
// duplicates, one card per row (left out, corrected in place), and the commit with its progress.
#pragma once

#include <QWidget>

class CSVImportViewModel;
class ModernActionButton;
class PreviewRowCardDelegate;
class PreviewRowListModel;
class QLabel;
class QListView;
class QProgressBar;
class SegmentedPicker;

class CSVImportPreviewStep : public QWidget
{
    Q_OBJECT

public:
    explicit CSVImportPreviewStep(CSVImportViewModel& model, QWidget* parent = nullptr);

    QLabel* importableTile() const { return m_importable; }
    QLabel* duplicateTile() const { return m_duplicates; }
    QLabel* errorTile() const { return m_errors; }
    SegmentedPicker* strategyPicker() const { return m_strategy; }
    QListView* rowList() const { return m_list; }
    PreviewRowListModel* rowModel() const { return m_rows; }
    PreviewRowCardDelegate* cardDelegate() const { return m_delegate; }
    ModernActionButton* commitButton() const { return m_commit; }
    QProgressBar* progressBar() const { return m_progress; }

    // Opens or closes the fields of a card.
    void toggleExpanded(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list as tall as all its cards, so that the page around it is the one thing that scrolls.
    void fitListToCards();
    void updateCounts();
    void updateCommitting();

    CSVImportViewModel& m_model;
    QLabel* m_importable;
    QLabel* m_duplicates;
    QLabel* m_errors;
    SegmentedPicker* m_strategy;
    QListView* m_list;
    PreviewRowListModel* m_rows;
    PreviewRowCardDelegate* m_delegate;
    ModernActionButton* m_commit;
    QProgressBar* m_progress;
};
