// The banner an editor shows while the record it edits was deleted or changed in another window or
// process: what happened and where, that the input is still there, and the ways on: a deleted
// record's input is saved as a new record or discarded; for a changed one the user picks which
// version counts (the input saved over the change, the input as a new record, or the changed
// version). Hidden while nothing happened elsewhere.
#pragma once

#include "store/StoredRecordWatch.h"
#include "ui/views/FormBanner.h"

#include <functional>

class QPushButton;
class StyledLabel;

class StoredRecordNotice : public FormBanner
{
    Q_OBJECT

public:
    // What the editor does on each of the two ways.
    struct Ways
    {
        // "Als neu speichern": the input goes into a new record, which is saved.
        std::function<void()> saveAsNew;
        // "Ihre Eingaben", for a record changed elsewhere: the editor's save, which
        // replaces the change. Without it the editor's own save button stands for it.
        std::function<void()> keepInput;
        // "Eingaben verwerfen" (for a changed record "Geänderte Fassung"), first: the input
        // counts as loaded, so that no guard asks about it.
        std::function<void()> forgetInput;
        // Then the editor is left.
        std::function<void()> leave;
    };

    // `kind` names the record in the string tables: "invoice", "quote", "client", "supplier",
    // "catalogItem", "recurring", "unit", "expense".
    StoredRecordNotice(StoredRecordWatch& watch, const QString& kind, Ways ways, QWidget* parent = nullptr);

    StyledLabel* messageLabel() const { return m_message; }
    QPushButton* saveAsNewButton() const { return m_saveAsNew; }
    QPushButton* keepInputButton() const { return m_keepInput; }
    QPushButton* discardButton() const { return m_discard; }
    // The text for the state and origin of a watch, for the kind of record.
    static QString message(const QString& kind, StoredRecordWatch::State state, StoredRecordWatch::Origin origin);

private:
    void present();

    StoredRecordWatch& m_watch;
    QString m_kind;
    StyledLabel* m_message;
    QPushButton* m_saveAsNew;
    QPushButton* m_keepInput;
    QPushButton* m_discard;
};
