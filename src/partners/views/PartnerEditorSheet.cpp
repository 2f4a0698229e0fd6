// The editor sheet of the pickers.
#include "partners/views/PartnerEditorSheet.h"

#include <QCloseEvent>

// Holds a dialog open while its callback reports unsaved input, in reject as well as in
// closeEvent; an empty callback holds nothing back.
PartnerEditorSheet::PartnerEditorSheet(QWidget* parent, std::function<bool()> hasChanges)
    : QDialog(parent)
    , m_hasChanges(std::move(hasChanges))
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

void PartnerEditorSheet::reject()
{
    if (m_hasChanges && m_hasChanges())
        return;
    QDialog::reject();
}

void PartnerEditorSheet::closeEvent(QCloseEvent* event)
{
    // An accepted result passes even with unsaved input, so accept can close the sheet.
    if (m_hasChanges && m_hasChanges() && result() != QDialog::Accepted) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
