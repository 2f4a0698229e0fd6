// What an editor of a stored record answers so that whatever hosts it keeps the input when the record
// is deleted or changed in another window or process: which record it holds input for, where its
// banner goes, and how its input is saved, saved as a new record or given up.
#pragma once

#include <QString>

class FormNoticeBand;
class StoredRecordWatch;

// A widget that edits a stored record implements this beside QWidget. Nothing else is needed: the
// sheet, page or detail that shows it installs the one banner (StoredRecordNotice) as it installs the
// unsaved-changes guard, and the banner's buttons call what follows.
class StoredRecordEditor
{
public:
    virtual ~StoredRecordEditor() = default;

    // The watch on the record the input is for (kept by the editor's model, whose own saves it knows
    // as its own); null while the editor makes a record not yet stored.
    virtual StoredRecordWatch* storedRecordWatch() const = 0;
    // The record's name in the string tables ("client", "invoice", "company" …).
    virtual QString storedRecordKind() const = 0;
    // The band above the form where the banner shows without moving a field.
    virtual FormNoticeBand* storedRecordBand() const = 0;

    // "Ihre Eingaben": the editor's own save with its checks; over a change elsewhere the input wins.
    virtual void saveInput() = 0;
    // "Als neu speichern": the input goes into a new record, saved through the same checks.
    virtual void saveInputAsNew() = 0;
    // Whether a record of this kind can be made anew from the input at all.
    virtual bool savesInputAsNew() const { return true; }
    // "Eingaben verwerfen" / "Geänderte Fassung", first: the input counts as loaded, so that no guard
    // asks about it on the way out.
    virtual void forgetInput() = 0;
    // Then the editor is left without asking; by default as its guard leaves it (GuardedEditor::cancel).
    virtual void leaveEditor();
};
