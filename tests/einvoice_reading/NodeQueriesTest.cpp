// The path queries on the tree and the UBL date reader.
#include "ReadingTestSupport.h"

namespace {

// Feeds small XML texts to the tree's path queries and a table of date texts to the UBL date
// reader. The query tests parse a literal through parsedTree and ask the root for elements, texts
// and attributes, where a missing result is an empty optional or a null node. The date table goes
// through one parameterized test, which turns an absent date into a marker text so that both
// outcomes compare as strings.
TEST(NodeQueriesTest, PathsFollowOnlyTheFirstMatch)
{
    const auto root = parsedTree(QStringLiteral("<r><a><x>1</x></a><a><b>deep</b></a><c>1</c><c>2</c><c> </c></r>"));
    EXPECT_EQ(root->first({}), root.get());
    // The first a has no b, and the search does not go back to the second a, which has one.
    EXPECT_FALSE(root->first({ u"a", u"b" }));
    EXPECT_EQ(root->text({ u"a", u"x" }), u"1");
    // The blank third c counts too, since all collects elements and not texts.
    EXPECT_EQ(root->all({ u"c" }).size(), 3u);
    EXPECT_TRUE(root->all({}).empty());
    EXPECT_TRUE(root->all({ u"missing", u"c" }).empty());
    EXPECT_EQ(root->all({ u"a", u"x" }).size(), 1u);
    // Names are compared exactly.
    EXPECT_FALSE(root->first({ u"A" }));
}

TEST(NodeQueriesTest, TextsAreTrimmedOrNormalized)
{
    const auto root = parsedTree(QStringLiteral(
        "<r><blank> \n\t </blank><two>  two  words </two><street>Haupt-\n      straße\n   12</street><empty/></r>"));
    EXPECT_FALSE(root->text({ u"blank" }));
    EXPECT_FALSE(root->normalizedText({ u"blank" }));
    EXPECT_FALSE(root->text({ u"empty" }));
    EXPECT_EQ(root->text({ u"two" }), u"two  words");
    // The line break after the hyphen becomes one blank; the word is not joined again.
    EXPECT_EQ(root->normalizedText({ u"street" }), u"Haupt- straße 12");
    EXPECT_FALSE(root->text({ u"missing" }));
}

TEST(NodeQueriesTest, AttributesAreTakenAsWritten)
{
    const auto root = parsedTree(QStringLiteral("<r a=\" x \" e=\"\"/>"));
    EXPECT_EQ(root->attribute(u"a"), u" x ");
    EXPECT_EQ(root->attribute(u"e"), u"");
    EXPECT_FALSE(root->attribute(u"b"));
}

struct DateCase
{
    const char* text;
    // Null stands for a text that must give no date.
    const char* expected;
};

class UBLDates : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(UBLDates, CutToTenCharactersAndReadAsYearMonthDay)
{
    const auto date = UBLMapper::parseDate(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(text(date), QString::fromLatin1(GetParam().expected ? GetParam().expected : "<absent>"))
        << GetParam().text;
}

// Shape alone is not enough: 2024-02-30 has the right form but names no real day, so it is absent.
INSTANTIATE_TEST_SUITE_P(Table, UBLDates,
    ::testing::Values(DateCase { "2024-03-15", "2024-03-15" }, DateCase { " 2024-03-15T23:30:00-05:00 ", "2024-03-15" },
        DateCase { "2024-3-5", "2024-03-05" }, DateCase { "2024-02-30", nullptr }, DateCase { "2024-13-01", nullptr },
        DateCase { "15.03.2024", nullptr }, DateCase { "20240315", nullptr }, DateCase { "2024-+3-05", "2024-03-05" },
        DateCase { "2024-03", nullptr }, DateCase { "2024-03-1a", nullptr }, DateCase { "", nullptr }));

TEST(NodeQueriesTest, AbsentUBLDateTextIsAbsent)
{
    EXPECT_FALSE(UBLMapper::parseDate(std::nullopt));
}

} // namespace
