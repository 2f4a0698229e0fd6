// Opens every open and save dialog in the folder the user chose last time for that kind of file,
// and keeps the folder the user chooses now.
#pragma once

#include <QString>

class QFileDialog;
class UserDefaults;

namespace FileDialogPlacement {

// Sets the dialog's start folder for the kind ("export.pdf", "logo", …), with the proposed file
// name selected in a save dialog, and keeps the folder of the accepted choice in the settings.
// Without a kept folder the dialog starts in the fallback folder, or in the documents folder.
void place(QFileDialog& dialog, const QString& kind, const QString& proposedName = QString(),
    const QString& fallbackFolder = QString());
void place(QFileDialog& dialog, const QString& kind, const QString& proposedName, const QString& fallbackFolder,
    UserDefaults& defaults);

} // namespace FileDialogPlacement
