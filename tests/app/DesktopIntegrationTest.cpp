// The desktop entry and the MIME package pass the desktop's own checks as Debian 12 installs them;
// a check whose tool is not installed is skipped.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The macro has to expand to a string literal, as QStringLiteral takes nothing else. The two paths
// below are built from this constant, and initialisation within a file follows the order of
// definition, so it must stay above them.
const QString resources = QStringLiteral(TALLWICK_LINUX_RESOURCES);
const QString desktopFile = resources + QStringLiteral("/com.vorlix.Tallwick.desktop");
const QString mimeFile = resources + QStringLiteral("/com.vorlix.Tallwick.xml");

struct ToolRun
{
    // Stands for every run without a normal exit: not started, timed out or crashed. The tests
    // compare with 0, so all three fail them.
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Standard error is merged into the output, so the checks for empty output also catch warnings
    // that a tool prints there.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    // False both when the program could not be started and when it is still running after 30
    // seconds. The caller then gets -1 and no output, and the QProcess destructor ends a process
    // that is still running.
    if (!process.waitForFinished(30000))
        return result;
    // The exit code means something only after a normal exit, so a crash is turned into -1 here.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

QString tool(const char* name)
{
    // Empty when the program is not on the search path, which the tests take as the reason to
    // skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, so the searches in it find nothing and the
    // test fails there.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(DesktopIntegration, TheDesktopEntryPassesDesktopFileValidate)
{
    const QString validate = tool("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const ToolRun result = run(validate, { desktopFile });
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // Warnings and hints count too: the entry is to be clean.
    EXPECT_TRUE(result.output.trimmed().isEmpty()) << result.output.toStdString();
}

TEST(DesktopIntegration, TheMimePackageIsWellFormedAndDeclaresTheTypeTheEntryOpens)
{
    const QString xmllint = tool("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed (package libxml2-utils)";
    // Without --noout xmllint prints the parsed document, and the check for empty output would
    // fail on a good file.
    const ToolRun lint = run(xmllint, { QStringLiteral("--noout"), mimeFile });
    EXPECT_EQ(lint.exitCode, 0) << lint.output.toStdString();
    EXPECT_TRUE(lint.output.trimmed().isEmpty()) << lint.output.toStdString();

    // The multiline option lets ^ and $ match at each line; without it the key would be found only
    // at the very start of the text. The dot stops at the line end, so the capture holds this one
    // value.
    const QRegularExpression mimeTypeLine(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch declared = mimeTypeLine.match(read(desktopFile));
    ASSERT_TRUE(declared.hasMatch());
    // Lists in desktop entries usually end with a semicolon: "a/b;c/d;" would split into three
    // parts, the last one empty, and that part is dropped.
    const QStringList types = declared.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_FALSE(types.isEmpty());
    for (const QString& type : types)
        EXPECT_TRUE(read(mimeFile).contains(QStringLiteral("<mime-type type=\"%1\">").arg(type))) << type.toStdString();
}

TEST(DesktopIntegration, TheMimeDatabaseTakesThePackageAndMapsBackupArchivesToIt)
{
    const QString update = tool("update-mime-database");
    if (update.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed (package shared-mime-info)";
    // A data folder of its own, as the desktop searches it: <data folder>/mime/packages.
    QTemporaryDir data;
    const QString mime = data.filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(mimeFile, mime + QStringLiteral("/packages/com.vorlix.Tallwick.xml")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool prints a note when the folder it updates is not on the desktop's search path, and
    // that note would fail the check for empty output.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data.path());
    const ToolRun result = run(update, { mime }, environment);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // It reports unknown elements and bad values on its output without failing.
    EXPECT_TRUE(result.output.trimmed().isEmpty()) << result.output.toStdString();
    // Lines in globs2 have the form weight:type:pattern. The searched text starts at the first
    // colon, so it matches whatever weight the package gives.
    const QString globs = read(mime + QStringLiteral("/globs2"));
    EXPECT_TRUE(globs.contains(QStringLiteral(":application/x-tallwick-backup:*.twbackup"))) << globs.toStdString();
}
