// One small hostile file per reader of outside bytes, each refused with the German text that names
// its real cause (what each costs is the hostile-input benchmark's to measure).
#include "HostileInputs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HostileInputs, EachReaderRefusesItsHostileFileNamingTheCause)
{
    QTemporaryDir folder;
    const QList<HostileInputs::Case> cases = HostileInputs::cases(folder.path());
    QStringList readers;
    for (const HostileInputs::Case& c : cases) {
        c.prepare();
        const QString refusal = c.refuse();
        EXPECT_TRUE(refusal.contains(c.says)) << c.reader.toStdString() << ", " << c.what.toStdString() << ": "
                                              << refusal.toStdString();
        // Short, and never the hostile bytes read back to the user.
        EXPECT_LT(refusal.size(), 300) << c.what.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("xxxx"))) << c.what.toStdString();
        if (!readers.contains(c.reader))
            readers.append(c.reader);
    }
    EXPECT_EQ(readers, QStringList({ QStringLiteral("backup entity file"), QStringLiteral("ZIP"), QStringLiteral("CSV"),
                           QStringLiteral("D-Bus arguments") }));
}
