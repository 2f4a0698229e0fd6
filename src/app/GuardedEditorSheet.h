// The sheet an editor with unsaved input opens in: it closes after a save, and leaving it by
// "Abbrechen", Escape or the close button asks first while the editor holds unsaved input.
#pragma once

#include "app/SheetDialog.h"
#include "app/UnsavedChangesGuard.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QVBoxLayout;
class QWidget;

class GuardedEditorSheet
{
public:
    // A sheet on the window of `anchor` that deletes itself when closed; the editor goes into layout().
    GuardedEditorSheet(QWidget* anchor, QSize minimumSize, QSize size);

    SheetDialog* sheet() const { return m_sheet; }
    QVBoxLayout* layout() const { return m_layout; }
    // For the editor's dismissal after a save: the sheet closes.
    std::function<void()> dismiss() const;
    // For the editor's "Abbrechen": the guard's question once it is installed, else the sheet closes.
    std::function<void()> cancelRequest() const;
    // The guard once installed; null before.
    UnsavedChangesGuard* guard() const { return *m_guard; }

    // Installs the guard on the editor: its reported changes keep the sheet from being dismissed.
    template <typename Editor> void guardEditor(Editor* editor)
    {
        SheetDialog* sheet = m_sheet;
        *m_guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
        QObject::connect(editor, &Editor::hasChangesChanged, *m_guard, &UnsavedChangesGuard::setHasChanges);
        QObject::connect(editor, &Editor::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
    }

private:
    SheetDialog* m_sheet;
    QVBoxLayout* m_layout;
    // Shared with the cancel request and every copy: the guard comes after them, with the editor.
    std::shared_ptr<QPointer<UnsavedChangesGuard>> m_guard = std::make_shared<QPointer<UnsavedChangesGuard>>();
};
