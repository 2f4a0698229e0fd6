// The banner an editor shows while the record it edits was deleted or changed in another window or
// process: what happened, that the input is still there, and the two ways on (save it as a new
// record, or discard it). Hidden while nothing happened elsewhere.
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
        // "Eingaben verwerfen", first: the input counts as loaded, so that no guard asks about it.
        std::function<void()> forgetInput;
        // Then the editor is left.
        std::function<void()> leave;
    };

    // `kind` names the record in the string tables: "invoice", "quote", "client", "supplier",
    // "catalogItem", "recurring", "unit".
    StoredRecordNotice(StoredRecordWatch& watch, const QString& kind, Ways ways, QWidget* parent = nullptr);

    StyledLabel* messageLabel() const { return m_message; }
    QPushButton* saveAsNewButton() const { return m_saveAsNew; }
    QPushButton* discardButton() const { return m_discard; }

private:
    void present(StoredRecordWatch::State state);

    QString m_kind;
    StyledLabel* m_message;
    QPushButton* m_saveAsNew;
    QPushButton* m_discard;
};
