// The installation facts a bug report carries and the lines the form shows of them.
#include "Pellaro/FeedbackItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed open ends only this helper, because ASSERT_TRUE returns from the function it stands in;
// the calling test is marked failed but runs on.
void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The tests point FeedbackMetadata::current at three paths inside a temporary folder instead of
// the system's own files. sources() only builds the paths, so a source counts as absent until a
// test writes it, and each test starts with an empty folder.
class FeedbackMetadataTest : public ::testing::Test
{
protected:
    FeedbackMetadata::Sources sources() const
    {
        return { folder.filePath(QStringLiteral("os-release")), folder.filePath(QStringLiteral("dmi")),
            folder.filePath(QStringLiteral("model")) };
    }
    QTemporaryDir folder;
};

TEST_F(FeedbackMetadataTest, ReadsSystemVersionAndModelFromTheFirstSourceThatHasOne)
{
    write(folder.filePath(QStringLiteral("os-release")), "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    // The length 31 covers the 30 visible characters and the closing NUL; the model expected below
    // comes back without that NUL.
    write(folder.filePath(QStringLiteral("model")), QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    qApp->setProperty("applicationBuild", QStringLiteral("77"));

    FeedbackMetadata metadata = FeedbackMetadata::current(sources());
    // NAME and VERSION_ID joined give this value; PRETTY_NAME would have brought "(bookworm)" with
    // it.
    EXPECT_EQ(metadata.osVersion, QStringLiteral("Debian GNU/Linux 12"));
    EXPECT_EQ(metadata.deviceModel, QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"));
    EXPECT_EQ(metadata.locale, QStringLiteral("de-DE"));
    EXPECT_EQ(metadata.summaryLines(), (QStringList { QStringLiteral("App 1.4.0 (77)"), QStringLiteral("Debian GNU/Linux 12"),
                                           QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"), QStringLiteral("de-DE") }));

    // DMI comes before the device tree.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("dmi"))));
    write(folder.filePath(QStringLiteral("dmi/product_name")), "ThinkPad T14 Gen 3\n");
    EXPECT_EQ(FeedbackMetadata::current(sources()).deviceModel, QStringLiteral("ThinkPad T14 Gen 3"));

    // Neither: the machine's architecture name.
    QFile::remove(folder.filePath(QStringLiteral("dmi/product_name")));
    QFile::remove(folder.filePath(QStringLiteral("model")));
    metadata = FeedbackMetadata::current(sources());
    // The name differs between machines, so the test asks only that there is one and that it is
    // not empty.
    ASSERT_TRUE(metadata.deviceModel.has_value());
    EXPECT_FALSE(metadata.deviceModel->isEmpty());
    // An invalid QVariant removes the dynamic property from the application object, which outlives
    // this test.
    qApp->setProperty("applicationBuild", QVariant());
}

TEST_F(FeedbackMetadataTest, SummaryLeavesOutWhatIsAbsent)
{
    // A build number appears only in brackets behind a version, as in "App 1.4.0 (77)", so alone
    // it gives no line.
    FeedbackMetadata onlyBuild;
    onlyBuild.build = QStringLiteral("9");
    EXPECT_TRUE(onlyBuild.summaryLines().isEmpty());
    EXPECT_TRUE(FeedbackMetadata {}.summaryLines().isEmpty());
    FeedbackMetadata version;
    version.appVersion = QStringLiteral("2.0");
    EXPECT_EQ(version.summaryLines(), QStringList { QStringLiteral("App 2.0") });
}

} // namespace
