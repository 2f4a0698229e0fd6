// What an editor answers so that whatever hosts it can keep its unsaved input: whether it holds
// any, and how it is left without saving.
#pragma once

// A widget that edits something implements this beside QWidget and declares the signal
// `void hasChangesChanged(bool hasChanges)`, emitted whenever the answer of hasChanges() changes.
// Nothing else is needed: the sheet, page or detail that shows it guards it (UnsavedChangesGuard).
class GuardedEditor
{
public:
    virtual ~GuardedEditor() = default;

    // True while the editor's values differ from those it started with.
    virtual bool hasChanges() const = 0;
    // Leaves the editor without saving and without asking (as a rule: its sheet closes or its page
    // goes back). The guard calls it once the user chose to discard.
    virtual void cancel() = 0;
};
