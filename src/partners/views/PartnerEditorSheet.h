// The window-modal sheet in which a picker shows the editor of a new record. Escape and the close
// button leave it only while nothing has been typed, so that input is never thrown away by a stray
// key; the editor's own Cancel (with the presenter's confirmation) still closes it.
#pragma once

#include <QDialog>

#include <functional>

class PartnerEditorSheet : public QDialog
{
    Q_OBJECT

public:
    // `hasChanges` tells whether the editor holds unsaved input.
    PartnerEditorSheet(QWidget* parent, std::function<bool()> hasChanges);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_hasChanges;
};
