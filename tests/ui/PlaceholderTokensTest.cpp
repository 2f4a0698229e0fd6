// The placeholder token list: e-mail tokens first, blanks never make empty chips.
#include "store/LocalizedStrings.h"
#include "ui/PlaceholderTokens.h"

#include <gtest/gtest.h>

// Checks how two blank-separated strings become one token list, then the list offered for German.
// The first test brings its own strings; the second depends on the interface language it sets.
TEST(PlaceholderTokensTest, SplitsAtBlanksAndDropsEmptyPieces)
{
    EXPECT_EQ(PlaceholderTokens::split(QStringLiteral(" {A}  {B}"), QStringLiteral("{C} ")),
        (QStringList { QStringLiteral("{A}"), QStringLiteral("{B}"), QStringLiteral("{C}") }));
    EXPECT_TRUE(PlaceholderTokens::split(QString(), QString()).isEmpty());
}

TEST(PlaceholderTokensTest, TheGermanListOffersTheEmailTokensFirstAndOnlyBracedTokens)
{
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    const QStringList tokens = PlaceholderTokens::list();
    // Stops the test on a short list, because calling first() on an empty QStringList is not
    // allowed.
    ASSERT_GE(tokens.size(), 2);
    EXPECT_EQ(tokens.first(), QStringLiteral("{Belegart}"));
    EXPECT_TRUE(tokens.contains(QStringLiteral("{Briefanrede}")));
    for (const QString& token : tokens)
        EXPECT_TRUE(token.startsWith(QLatin1Char('{')) && token.endsWith(QLatin1Char('}'))) << token.toStdString();
    // The language is set by a static call, so German must not stay in force for later tests.
    LocalizedStrings::setInterfaceLanguage(QString());
}
