// Sheets as window-modal dialogs.
#include "app/SheetDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

// Shows a dialog over its window without blocking the caller, and while dismissal is disabled
// refuses both close events and Escape.
SheetDialog::SheetDialog(QWidget* window)
    : QDialog(window, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
}

void SheetDialog::present()
{
    open();
}

bool SheetDialog::hasSheet(const QWidget* window)
{
    if (!window)
        return false;
    // Any visible modal QDialog parented directly to the window counts, not just this class.
    for (const QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            return true;
    }
    return false;
}

void SheetDialog::closeEvent(QCloseEvent* event)
{
    if (m_dismissDisabled) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SheetDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog turns Escape into reject(), which hides the dialog without a close event, so
    // closeEvent alone would not stop it.
    if (m_dismissDisabled && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
