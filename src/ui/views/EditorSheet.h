// A dialog that is itself an editor: it answers whether its form holds unsaved input, so that
// "Abbrechen", Escape and its close button ask before that input is lost.
#pragma once

#include "ui/views/GuardedEditor.h"

#include <QDialog>

class EditorSheet : public QDialog, public GuardedEditor
{
    Q_OBJECT

public:
    explicit EditorSheet(QWidget* parent = nullptr);

    // Leaves without saving, as the sheet's own "Abbrechen" always did.
    void cancel() override { reject(); }
    // What the sheet's "Abbrechen" runs: asks first while input is unsaved.
    void requestCancel();

public Q_SLOTS:
    // An accepted sheet has stored its input or handed it on: closing it asks nothing.
    void done(int result) override;
    // Return presses only a button the sheet made its default, never the first one Qt would pick.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    // Run after every edit: reports when the answer of hasChanges() has turned.
    void reportChanges();

private:
    bool m_reportedChanges = false;
};
