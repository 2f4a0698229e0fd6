// The settings file: changes reach it on their own, at once on sync() and when the defaults go.
#include "store/UserDefaults.h"

#include "TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What another process reads: a copy of the file, since the QSettings of one process share values
// not yet written.
QVariant onDisk(const QTemporaryDir &dir, const QString &key)
{
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile::remove(copy);
    if (!QFile::copy(dir.filePath(QStringLiteral("d.ini")), copy))
        return {};
    return QSettings(copy, QSettings::IniFormat).value(key);
}

TEST(UserDefaultsTest, ChangesReachTheFileWithoutSyncAndTheLastOneWins)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    for (int n = 1; n <= 50; ++n) {
        defaults.setValue(QStringLiteral("counter"), n);
        if (n % 10 == 0)
            TestSupport::deliverQueued();
    }
    defaults.setValue(QStringLiteral("name"), QStringLiteral("Müller & Söhne"));
    // The last change is the one to wait for: the counter may have reached the file before it.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return onDisk(dir, QStringLiteral("name")).toString() == QStringLiteral("Müller & Söhne"); }));
    EXPECT_EQ(onDisk(dir, QStringLiteral("counter")), QVariant(50));

    defaults.remove(QStringLiteral("name"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !onDisk(dir, QStringLiteral("name")).isValid(); }));
    EXPECT_EQ(defaults.value(QStringLiteral("counter")), QVariant(50));
}

TEST(UserDefaultsTest, SyncWritesAtOnceAndDefaultsThatGoWriteWhatIsLeft)
{
    QTemporaryDir dir;
    {
        UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
        defaults.setValue(QStringLiteral("a"), 1);
        defaults.sync();
        // No turn of the event loop in between.
        EXPECT_EQ(onDisk(dir, QStringLiteral("a")), QVariant(1));
        defaults.setValue(QStringLiteral("b"), 2);
        TestSupport::deliverQueued();
        defaults.setValue(QStringLiteral("c"), 3);
    }
    EXPECT_EQ(onDisk(dir, QStringLiteral("b")), QVariant(2));
    EXPECT_EQ(onDisk(dir, QStringLiteral("c")), QVariant(3));
    EXPECT_EQ(UserDefaults(dir.filePath(QStringLiteral("d.ini"))).value(QStringLiteral("a")), QVariant(1));
}

// Several changes of one key before the file is written: the file ends as the last of them left it,
// and the defaults answer with it at once, before anything was written.
TEST(UserDefaultsTest, TheLastOfSeveralChangesOfAKeyIsTheOneThatStays)
{
    struct Case {
        const char *name;
        QList<std::optional<int>> changes; // none: removed
        std::optional<int> expected;
    };
    const QList<Case> cases = {
        { "set, removed", { 1, std::nullopt }, std::nullopt },
        { "set, removed, set", { 1, std::nullopt, 3 }, 3 },
        { "set twice", { 1, 2 }, 2 },
        { "removed though never set", { std::nullopt }, std::nullopt },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
        defaults.setValue(QStringLiteral("other"), 9);
        for (const std::optional<int> &change : c.changes) {
            if (change)
                defaults.setValue(QStringLiteral("k"), *change);
            else
                defaults.remove(QStringLiteral("k"));
        }
        EXPECT_EQ(defaults.contains(QStringLiteral("k")), c.expected.has_value()) << c.name;
        EXPECT_EQ(defaults.value(QStringLiteral("k")), c.expected ? QVariant(*c.expected) : QVariant()) << c.name;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return onDisk(dir, QStringLiteral("other")) == QVariant(9); })) << c.name;
        EXPECT_EQ(onDisk(dir, QStringLiteral("k")), c.expected ? QVariant(*c.expected) : QVariant()) << c.name;
        // Read back by new defaults, as at the next start.
        defaults.sync();
        EXPECT_EQ(UserDefaults(dir.filePath(QStringLiteral("d.ini"))).value(QStringLiteral("k")).toInt(), c.expected.value_or(0))
            << c.name;
    }
}

} // namespace
