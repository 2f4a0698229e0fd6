// The sheet of a guarded editor.
#include "app/GuardedEditorSheet.h"

#include <QVBoxLayout>

// Sets up a dialog that deletes itself on closing, so this object holds plain pointers and frees
// nothing.
GuardedEditorSheet::GuardedEditorSheet(QWidget* anchor, QSize minimumSize, QSize size)
    : m_sheet(new SheetDialog(anchor->window()))
{
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setMinimumSize(minimumSize);
    m_sheet->resize(size);
    m_layout = new QVBoxLayout(m_sheet);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

std::function<void()> GuardedEditorSheet::dismiss() const
{
    // Captures the dialog, not this object, which may be gone when the editor calls back.
    SheetDialog* sheet = m_sheet;
    return [sheet] { sheet->accept(); };
}
