// Shows a dialog without letting Qt make its first push button the Return button: only a button
// the code itself made the default stays one, so Return in a field never presses "Abbrechen".
#pragma once

#include <QDialog>
#include <QList>
#include <QPushButton>

namespace DialogDefaultButton {

// Runs show (the dialog's own QDialog::setVisible(true)) and takes back the default Qt chose.
template <typename Show>
void showKeepingOnlyChosen(QDialog& dialog, Show&& show)
{
    QList<QPushButton*> chosen;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault())
            chosen.append(button);
    }
    show();
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault() && !chosen.contains(button))
            button->setDefault(false);
    }
}

} // namespace DialogDefaultButton
