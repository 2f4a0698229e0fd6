// Sheets that are editors of their own form.
#include "ui/views/EditorSheet.h"

#include "ui/views/DialogDefaultButton.h"
#include "ui/views/UnsavedChangesGuard.h"

// Ties a dialog's closing to the guard for unsaved changes: cancelling goes through the guard,
// while accepting releases it before the dialog closes. Subclasses call reportChanges after edits,
// and listeners hear only the turns.
EditorSheet::EditorSheet(QWidget* parent)
    : QDialog(parent)
{
    // Guarded once shown, wherever it is opened from.
    UnsavedChangesGuard::watchEditors();
}

void EditorSheet::requestCancel()
{
    UnsavedChangesGuard::requestCancel(this);
}

void EditorSheet::done(int result)
{
    if (result == Accepted) {
        if (UnsavedChangesGuard* guard = UnsavedChangesGuard::of(this))
            guard->release();
    }
    QDialog::done(result);
}

void EditorSheet::reportChanges()
{
    const bool changes = hasChanges();
    // Typing ten characters into an unchanged form emits once, at the first.
    if (changes == m_reportedChanges)
        return;
    m_reportedChanges = changes;
    Q_EMIT hasChangesChanged(changes);
}

void EditorSheet::setVisible(bool visible)
{
    // Hiding, or showing a visible sheet again, needs no default button handling.
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    DialogDefaultButton::showKeepingOnlyChosen(*this, [this] { QDialog::setVisible(true); });
}
