// The sheet frame of the partner pickers.
#include "partners/views/PartnerPickerFrame.h"

#include "partners/views/PartnerFormControls.h"
#include "partners/views/PartnerPickerParts.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/SymbolButton.h"

#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

// Builds the picker's sheet and leads its input to a few methods: typed text to the search
// callback, chosen rows to activateRow, both new-record buttons to showNewRecord, Cancel and
// Escape to cancel. The constructor leaves the frame empty; build calls buildFrame first and then
// showContent, now and on later content changes, because showContent needs the search field and
// both pages. A picker ends through finish, which reports the end and closes the hosting dialog.
PartnerPickerFrame::PartnerPickerFrame(QWidget* parent)
    : QWidget(parent)
{
}

void PartnerPickerFrame::buildFrame(QAbstractItemModel* model, PartnerPickerRowDelegate::Detail detail, const Texts& texts,
    std::function<void(const QString&)> search)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const PartnerPickerParts::Header header = PartnerPickerParts::header(texts.title, texts.searchPrompt, texts.newRecord);
    m_search = header.search;
    m_newRecord = header.newRecord;
    m_cancel = header.cancel;
    outer->addLayout(header.row);
    outer->addWidget(PartnerFormControls::divider());

    m_content = new QStackedWidget;
    outer->addWidget(m_content, 1);
    m_list = PartnerPickerParts::list(model, detail);
    m_content->addWidget(m_list);

    const PartnerPickerParts::EmptyState empty
        = PartnerPickerParts::emptyState(texts.emptySymbol, texts.emptyTitle, texts.emptyText, texts.emptyButton);
    m_empty = empty.widget;
    m_emptyNewRecord = empty.button;
    m_content->addWidget(m_empty);
    outer->addWidget(PartnerFormControls::divider());
    // The footer is made together with the header but belongs below the content, so it is added
    // last.
    outer->addLayout(header.footer);

    // The callback runs before the scrolling, so the jump to the top comes after the model has
    // been given the new text.
    connect(m_search, &LegacySheetSearchField::textChanged, this, [this, search = std::move(search)](const QString& text) {
        search(text);
        // A new search starts the list afresh at the top.
        m_list->scrollToTop();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    PartnerPickerParts::enableKeyboard(header, m_list, [this](int row) { activateRow(row); });
    connect(m_newRecord, &SymbolButton::clicked, this, &PartnerPickerFrame::showNewRecord);
    connect(m_emptyNewRecord, &ModernActionButton::clicked, this, &PartnerPickerFrame::showNewRecord);
    connect(m_cancel, &QPushButton::clicked, this, &PartnerPickerFrame::cancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in the picker or its child widgets, not elsewhere in
    // the same window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Escape inside the editor's sheet belongs to that sheet, never to the picker behind it.
        if (!m_editorSheet)
            cancel();
    });
}

void PartnerPickerFrame::showContent(bool list)
{
    // The search field disappears with the list. A model whose showsList turned false for a search
    // without hits would take away the field needed to change that search.
    m_search->setVisible(list);
    m_content->setCurrentWidget(list ? static_cast<QWidget*>(m_list) : m_empty);
}

void PartnerPickerFrame::cancel()
{
    finish(false);
}

// Returns the sheet without showing it, so connecting and opening are left to the caller. The
// layout makes the sheet the editor's parent, and the editor is deleted with it.
QDialog* PartnerPickerFrame::openEditorSheet(QWidget* editor, QSize minimumSize, QSize size)
{
    auto* sheet = new SheetDialog(this);
    // Deletion on close also clears the QPointer m_editorSheet, which gives Escape back to the
    // picker.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(minimumSize);
    sheet->resize(size);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    m_editorSheet = sheet;
    return sheet;
}

void PartnerPickerFrame::finish(bool changed)
{
    // The signal goes out first, so directly connected receivers run while the hosting dialog has
    // not yet been closed by this method.
    Q_EMIT finished();
    // In a window that is not a dialog only the signal reports the end. The editor's own sheet is
    // never closed from here.
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog != m_editorSheet)
        changed ? dialog->accept() : dialog->reject();
}
