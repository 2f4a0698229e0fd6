// The start folders of the application's file dialogs.
#include "ui/views/FileDialogPlacement.h"

#include "store/UserDefaults.h"
#include "ui/FileDialogFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

// Prepares a file dialog's start folder and proposed name, and remembers the folder once a choice
// is made. This overload supplies the standard settings to the other one; either must run before
// the user chooses.
void FileDialogPlacement::place(
    QFileDialog& dialog, const QString& kind, const QString& proposedName, const QString& fallbackFolder)
{
    place(dialog, kind, proposedName, fallbackFolder, UserDefaults::standard());
}

void FileDialogPlacement::place(QFileDialog& dialog, const QString& kind, const QString& proposedName,
    const QString& fallbackFolder, UserDefaults& defaults)
{
    const QString folder = FileDialogFolders::startFolder(defaults, kind, fallbackFolder);
    dialog.setDirectory(folder);
    if (!proposedName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposedName));
    // The settings may be destroyed before the dialog, in which case the choice is not kept.
    QPointer<UserDefaults> kept(&defaults);
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [kept, kind](const QStringList& files) {
        // With several files chosen, the first stands for all.
        if (kept && !files.isEmpty())
            FileDialogFolders::remember(*kept, kind, files.first());
    });
}
