// The banner an editor shows while the record it edits was deleted or changed in another window or
// process: what happened and where, that the input is still there, and the ways on: a deleted
// record's input is saved as a new record or discarded; for a changed one the user picks which
// version counts (the input saved over the change, the input as a new record, or the changed
// version). Hidden while nothing happened elsewhere. One for every StoredRecordEditor, installed by
// whatever hosts it (see attach), never built by the editor itself.
#pragma once

#include "store/StoredRecordWatch.h"
#include "ui/views/FormBanner.h"

class QPushButton;
class StoredRecordEditor;
class StyledLabel;

class StoredRecordNotice : public FormBanner
{
    Q_OBJECT

public:
    // The banner of a StoredRecordEditor, in its band, made on first use; null for any other widget
    // and for an editor of a record not yet stored. The guard installs it wherever it guards the
    // editor (UnsavedChangesGuard), so every host shows it alike.
    static StoredRecordNotice* attach(QWidget* editor);
    // The banner already installed on the editor, if any.
    static StoredRecordNotice* of(const QWidget* editor);

    StyledLabel* messageLabel() const { return m_message; }
    QPushButton* saveAsNewButton() const { return m_saveAsNew; }
    QPushButton* keepInputButton() const { return m_keepInput; }
    QPushButton* discardButton() const { return m_discard; }
    // The text for the state and origin of a watch, for the kind of record.
    static QString message(const QString& kind, StoredRecordWatch::State state, StoredRecordWatch::Origin origin);

private:
    StoredRecordNotice(StoredRecordEditor& editor, StoredRecordWatch& watch, QWidget* parent);
    void present();

    StoredRecordEditor& m_editor;
    StoredRecordWatch& m_watch;
    QString m_kind;
    StyledLabel* m_message;
    QPushButton* m_saveAsNew;
    QPushButton* m_keepInput;
    QPushButton* m_discard;
};
