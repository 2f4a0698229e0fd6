// Where a wrapped text keeps its words together.
#include "ui/TextJoins.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase
{
    const char* text;
    const char* expected;
};

class TextJoinsTest : public testing::TestWithParam<JoinCase>
{
};

} // namespace

TEST_P(TextJoinsTest, JoinsAbbreviationsAndSignsOnly)
{
    EXPECT_EQ(TextJoins::keepingTogether(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextJoinsTest,
    testing::Values(JoinCase { "Frist, z. B. 1 % nach 2 %.", "Frist, z.\u00A0B. 1\u00A0% nach 2\u00A0%." },
        JoinCase { "i. d. R. sofort", "i.\u00A0d.\u00A0R. sofort" }, JoinCase { "ab 5 € netto", "ab 5\u00A0€ netto" },
        // A word ending in a full stop before an abbreviation, and a number before a word, stay free.
        JoinCase { "Gmbh. B. Meier", "Gmbh. B. Meier" }, JoinCase { "Nr. 5 Stück", "Nr. 5 Stück" },
        JoinCase { "Ende. A neuer Satz", "Ende. A neuer Satz" }));
