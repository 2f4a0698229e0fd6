// Texts joined for a one-pass search: which texts hold a term, in order, never across two texts.
#include "store/JoinedTexts.h"

#include <gtest/gtest.h>

namespace {

JoinedTexts sample()
{
    JoinedTexts texts;
    texts.append(QStringLiteral("anna berg"));
    texts.append(QStringList { QStringLiteral("zeller gmbh"), QStringLiteral("k-12"), QStringLiteral("berlin") });
    texts.append(QString());
    texts.append(QStringList {});
    texts.append(QStringLiteral("bergmann, bergen"));
    texts.append(QStringLiteral("görlitz, köln, 𝔘nicode"));
    return texts;
}

TEST(JoinedTextsTest, FindsEachTextHoldingTheTermOnceInOrder)
{
    const JoinedTexts texts = sample();
    ASSERT_EQ(texts.count(), 6);
    const struct
    {
        QString term;
        QList<qsizetype> expected;
    } cases[] = {
        { QStringLiteral("berg"), { 0, 4 } },
        { QStringLiteral("ber"), { 0, 1, 4 } },
        { QStringLiteral("k-12"), { 1 } },
        { QStringLiteral("anna"), { 0 } },
        { QStringLiteral("bergen"), { 4 } },
        // Found by characters, whatever their length in bytes.
        { QStringLiteral("ö"), { 5 } },
        { QStringLiteral("görlitz, k"), { 5 } },
        { QStringLiteral("𝔘n"), { 5 } },
        { QStringLiteral("ü"), {} },
        // Neither across two texts nor across two parts of one.
        { QStringLiteral("bergzeller"), {} },
        { QStringLiteral("gmbhk"), {} },
        { QStringLiteral("gmbh k"), {} },
        // Terms that cannot be searched in one pass find nothing here.
        { QString(), {} },
        { QStringLiteral("gmbh\nk-12"), {} },
    };
    for (const auto& [term, expected] : cases)
        EXPECT_EQ(texts.containing(term), expected) << qPrintable(term);
}

TEST(JoinedTextsTest, GivesEachTextBackAndStartsAfreshWhenCleared)
{
    JoinedTexts texts = sample();
    EXPECT_EQ(texts.text(0), QStringLiteral("anna berg"));
    EXPECT_EQ(texts.text(1), QStringLiteral("zeller gmbh\nk-12\nberlin"));
    EXPECT_EQ(texts.text(2), QString());
    EXPECT_EQ(texts.text(3), QString());
    EXPECT_EQ(texts.text(4), QStringLiteral("bergmann, bergen"));
    EXPECT_EQ(texts.text(5), QStringLiteral("görlitz, köln, 𝔘nicode"));
    EXPECT_FALSE(JoinedTexts::canSearch(QString()));
    EXPECT_FALSE(JoinedTexts::canSearch(QStringLiteral("a\nb")));
    EXPECT_TRUE(JoinedTexts::canSearch(QStringLiteral(" ")));

    texts.clear();
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(texts.containing(QStringLiteral("berg")).isEmpty());
    texts.append(QStringLiteral("berg"));
    EXPECT_EQ(texts.containing(QStringLiteral("berg")), QList<qsizetype> { 0 });
}

} // namespace
