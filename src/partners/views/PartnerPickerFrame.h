// The sheet frame the client and supplier pickers share: search, the rows, the empty state, the
// new-record button that opens the partner's editor in a sheet of its own, "Abbrechen" and Escape,
// and the closing of the caller's sheet. A picker adds its model, its row choice and its editor.
#pragma once

#include "partners/views/PartnerPickerRowDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class LegacySheetSearchField;
class ModernActionButton;
class QAbstractItemModel;
class QDialog;
class QListView;
class QPushButton;
class QStackedWidget;
class SymbolButton;

class PartnerPickerFrame : public QWidget
{
    Q_OBJECT

public:
    LegacySheetSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    QPushButton* cancelButton() const { return m_cancel; }
    QDialog* editorSheet() const { return m_editorSheet; }

    // Chooses the row and closes.
    virtual void activateRow(int row) = 0;
    // Closes without changing the choice.
    void cancel();

Q_SIGNALS:
    // The picker is done; the caller's sheet closes.
    void finished();

protected:
    struct Texts
    {
        QString title;
        QString searchPrompt;
        QString newRecord;
        QString emptySymbol;
        QString emptyTitle;
        QString emptyText;
        QString emptyButton;
    };

    explicit PartnerPickerFrame(QWidget* parent);

    // Builds the sheet over the model; the model offers setSearchText, showsList and contentChanged.
    template <typename Model>
    void build(Model* model, PartnerPickerRowDelegate::Detail detail, const Texts& texts);

    SymbolButton* newRecordButton() const { return m_newRecord; }
    ModernActionButton* emptyStateNewRecordButton() const { return m_emptyNewRecord; }
    // Opens the partner's editor for a new record; the picker stays open behind it.
    virtual void showNewRecord() = 0;
    // The sheet around an editor, opened over the picker.
    QDialog* openEditorSheet(QWidget* editor, QSize minimumSize, QSize size);
    // Reports the end and closes the caller's sheet: accepted when the choice changed.
    void finish(bool changed);

private:
    void buildFrame(QAbstractItemModel* model, PartnerPickerRowDelegate::Detail detail, const Texts& texts,
        std::function<void(const QString&)> search);
    void showContent(bool list);

    LegacySheetSearchField* m_search = nullptr;
    SymbolButton* m_newRecord = nullptr;
    QPushButton* m_cancel = nullptr;
    QStackedWidget* m_content = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    ModernActionButton* m_emptyNewRecord = nullptr;
    QPointer<QDialog> m_editorSheet;
};

template <typename Model>
void PartnerPickerFrame::build(Model* model, PartnerPickerRowDelegate::Detail detail, const Texts& texts)
{
    buildFrame(model, detail, texts, [model](const QString& text) { model->setSearchText(text); });
    const auto refresh = [this, model] { showContent(model->showsList()); };
    connect(model, &Model::contentChanged, this, refresh);
    refresh();
}
