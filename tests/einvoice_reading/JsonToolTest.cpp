// The comparison tool prints a file's reading as JSON: decimals exactly as written, dates as
// YYYY-MM-DD, and an error object for a file that gives no document.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

namespace {

QJsonObject runTool(const QString& path, int expectedExit)
{
    QProcess tool;
    tool.start(QStringLiteral(EINVOICE_JSON_TOOL), { path });
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), expectedExit);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(tool.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());
    return json.object();
}

TEST(JsonToolTest, PrintsTheBusinessTermsOfAFile)
{
    // Values as CII example 1 writes them.
    const QJsonObject json = runTool(QStringLiteral(EN16931_EXAMPLES_DIR "/cii/CII_example1.xml"), 0);
    EXPECT_EQ(json.value(u"number").toString(), u"12115118");
    EXPECT_EQ(json.value(u"issueDate").toString(), u"2015-01-09");
    EXPECT_EQ(json.value(u"seller").toObject().value(u"name").toString(), u"De Koksmaat");
    const QJsonArray lines = json.value(u"lines").toArray();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.at(0).toObject().value(u"lineTotal").toString(), u"19.9");
    EXPECT_EQ(lines.at(0).toObject().value(u"quantity").toString(), u"2");
    EXPECT_EQ(json.value(u"totals").toObject().value(u"grossTotal").toString(), u"250.33");
}

TEST(JsonToolTest, ReportsFilesWithoutADocument)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("<a>\n<b></a>");
    file.flush();
    const QJsonObject json = runTool(file.fileName(), 1);
    EXPECT_TRUE(json.value(u"error").toString().startsWith(u"XML-Fehler in Zeile 2: "))
        << qPrintable(json.value(u"error").toString());
}

} // namespace
