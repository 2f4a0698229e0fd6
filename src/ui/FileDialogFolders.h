// Where an open or save dialog starts: the folder the user last chose for that kind of file, kept
// in the settings, else the documents folder; never a temporary folder.
#pragma once

#include <QString>

class UserDefaults;

namespace FileDialogFolders {

// The settings key under which the last folder of a kind of file ("export.pdf", "logo", …) is kept.
QString settingsKey(const QString& kind);
// The folder a dialog for that kind of file opens in. A kept folder that is gone or lies in a
// temporary folder is passed over; without one the dialog opens in the fallback folder when it is
// given and usable, else in the documents folder.
QString startFolder(const UserDefaults& defaults, const QString& kind, const QString& fallback = QString());
// Keeps the folder of what the user chose (a file, or a folder itself) for the next dialog of the
// kind; a choice inside a temporary folder is not kept.
void remember(UserDefaults& defaults, const QString& kind, const QString& chosenPath);
// The user's documents folder, or the home folder where there is none.
QString documentsFolder();
// Whether the path lies in the system's temporary folder.
bool isTemporary(const QString& path);

} // namespace FileDialogFolders
