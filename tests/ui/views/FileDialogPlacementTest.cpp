// A file dialog opens in the folder kept for its kind of file, proposes the file name there, and
// keeps the folder the user accepts in.
#include "ui/views/FileDialogPlacement.h"
#include "store/UserDefaults.h"
#include "ui/FileDialogFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileDialogPlacementTest, SaveDialogStartsInTheKeptFolderAndKeepsTheAcceptedOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // The test's folders must not lie in the temporary folder the rule passes over.
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toUtf8());
    for (const char* folder : { "tmp", "Rechnungen", "Ablage" })
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    UserDefaults defaults(root.filePath(QStringLiteral("settings.ini")));
    const QString kept = root.filePath(QStringLiteral("Rechnungen"));
    defaults.setValue(FileDialogFolders::settingsKey(QStringLiteral("export.pdf")), kept);

    QFileDialog dialog(nullptr, QStringLiteral("Exportieren"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    FileDialogPlacement::place(
        dialog, QStringLiteral("export.pdf"), QStringLiteral("RE-2026-001.pdf"), QString(), defaults);
    EXPECT_EQ(dialog.directory().absolutePath(), kept);
    ASSERT_FALSE(dialog.selectedFiles().isEmpty());
    EXPECT_EQ(dialog.selectedFiles().first(), QDir(kept).filePath(QStringLiteral("RE-2026-001.pdf")));

    const QString elsewhere = root.filePath(QStringLiteral("Ablage"));
    dialog.setDirectory(elsewhere);
    dialog.selectFile(QDir(elsewhere).filePath(QStringLiteral("RE-2026-001.pdf")));
    // As the dialog's own button does.
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf")), elsewhere);

    // A dialog that is cancelled keeps nothing.
    QFileDialog cancelled(nullptr, QStringLiteral("Exportieren"));
    cancelled.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogPlacement::place(cancelled, QStringLiteral("export.pdf"), QString(), QString(), defaults);
    EXPECT_EQ(cancelled.directory().absolutePath(), elsewhere);
    cancelled.setDirectory(kept);
    cancelled.reject();
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf")), elsewhere);
    qputenv("TMPDIR", savedTemp);
}
