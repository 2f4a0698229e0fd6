// The sheet an editor opens in: it closes after a save; "Abbrechen", Escape and the close button ask
// first while the editor holds unsaved input (the sheet guards the editors it shows).
#pragma once

#include "ui/views/SheetDialog.h"

#include <QSize>

#include <functional>

class QVBoxLayout;
class QWidget;

class GuardedEditorSheet
{
public:
    // A sheet on the window of `anchor` that deletes itself when closed; the editor goes into layout().
    GuardedEditorSheet(QWidget* anchor, QSize minimumSize, QSize size);

    SheetDialog* sheet() const { return m_sheet; }
    QVBoxLayout* layout() const { return m_layout; }
    // For the editor's dismissal after a save or a confirmed cancel: the sheet closes.
    std::function<void()> dismiss() const;

private:
    SheetDialog* m_sheet;
    QVBoxLayout* m_layout;
};
