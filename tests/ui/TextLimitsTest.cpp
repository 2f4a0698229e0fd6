// Cutting descriptions to whole characters and removing line breaks.
#include "ui/TextLimits.h"

#include <gtest/gtest.h>

TEST(TextLimitsTest, CutsAtWholeCharacters)
{
    EXPECT_EQ(TextLimits::firstCharacters(QStringLiteral("Rabatt"), 3), QStringLiteral("Rab"));
    EXPECT_EQ(TextLimits::firstCharacters(QStringLiteral("Rabatt"), 30), QStringLiteral("Rabatt"));
    // A letter with a combining accent and an emoji count as one character each.
    EXPECT_EQ(
        TextLimits::firstCharacters(QStringLiteral("e\u0301\U0001F600xy"), 2), QStringLiteral("e\u0301\U0001F600"));
    EXPECT_EQ(TextLimits::firstCharacters(QStringLiteral("abc"), 0), QString());
}

TEST(TextLimitsTest, RemovesEveryKindOfLineBreak)
{
    bool found = false;
    EXPECT_EQ(TextLimits::removingLineBreaks(QStringLiteral("a\r\nb\u0085c\u2028d\u2029e\x0b"
                                                            "f"),
                  &found),
        QStringLiteral("abcdef"));
    EXPECT_TRUE(found);
    EXPECT_EQ(TextLimits::removingLineBreaks(QStringLiteral("ab c"), &found), QStringLiteral("ab c"));
    EXPECT_FALSE(found);
}
