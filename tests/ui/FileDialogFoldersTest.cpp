// The start folders of the file dialogs: the kept folder per kind of file, the documents folder
// otherwise, and never a temporary folder.
#include "ui/FileDialogFolders.h"

#include "store/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A home with a documents folder and a temporary folder of its own, so that the test's folders
// do not count as temporary themselves.
class FileDialogFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        savedHome = qgetenv("HOME");
        savedTemp = qgetenv("TMPDIR");
        for (const char* folder : { "home/Documents", "home/Rechnungen/2026", "tmp/export" })
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        qputenv("HOME", path("home").toUtf8());
        qputenv("TMPDIR", path("tmp").toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        qputenv("TMPDIR", savedTemp);
    }

    QString path(const char* relative) const { return QDir(root.path()).filePath(QString::fromLatin1(relative)); }

    QTemporaryDir root;
    QByteArray savedHome;
    QByteArray savedTemp;
    UserDefaults defaults { root.filePath(QStringLiteral("settings.ini")) };
};

TEST_F(FileDialogFoldersTest, StartsInTheKeptFolderElseInTheDocumentsFolder)
{
    struct Case
    {
        const char* name;
        std::optional<const char*> kept; // relative to the test root
        const char* fallback;
        const char* expected;
    };
    const Case cases[] = {
        { "nothing kept", std::nullopt, "", "home/Documents" },
        { "kept folder", "home/Rechnungen/2026", "", "home/Rechnungen/2026" },
        { "kept folder gone", "home/Alt", "", "home/Documents" },
        { "kept temporary folder", "tmp/export", "", "home/Documents" },
        { "temporary root itself", "tmp", "", "home/Documents" },
        { "fallback without a kept folder", std::nullopt, "home/Rechnungen", "home/Rechnungen" },
        { "kept folder wins over the fallback", "home/Rechnungen/2026", "home/Documents", "home/Rechnungen/2026" },
        { "temporary fallback", std::nullopt, "tmp/export", "home/Documents" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.remove(FileDialogFolders::settingsKey(QStringLiteral("export.pdf")));
        if (c.kept)
            defaults.setValue(FileDialogFolders::settingsKey(QStringLiteral("export.pdf")), path(*c.kept));
        const QString fallback = *c.fallback ? path(c.fallback) : QString();
        EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf"), fallback), path(c.expected));
    }
}

TEST_F(FileDialogFoldersTest, WithoutADocumentsFolderStartsInTheHomeFolder)
{
    ASSERT_TRUE(QDir(path("home/Documents")).removeRecursively());
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("logo")), path("home"));
}

TEST_F(FileDialogFoldersTest, KeepsTheFolderOfTheChoicePerKind)
{
    const QString invoice = path("home/Rechnungen/2026/RE-2026-001.pdf");
    FileDialogFolders::remember(defaults, QStringLiteral("export.pdf"), invoice);
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf")), path("home/Rechnungen/2026"));
    // Another kind of file keeps its own folder.
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.csv")), path("home/Documents"));

    // A chosen folder is kept as it is; a choice in a temporary folder leaves the kept one.
    FileDialogFolders::remember(defaults, QStringLiteral("backup"), path("home/Rechnungen"));
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("backup")), path("home/Rechnungen"));
    FileDialogFolders::remember(defaults, QStringLiteral("export.pdf"), path("tmp/export/RE-2026-002.pdf"));
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf")), path("home/Rechnungen/2026"));
    FileDialogFolders::remember(defaults, QStringLiteral("export.pdf"), QString());
    EXPECT_EQ(FileDialogFolders::startFolder(defaults, QStringLiteral("export.pdf")), path("home/Rechnungen/2026"));
}

} // namespace
