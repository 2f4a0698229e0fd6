// The status sections of wishes and bug reports, and the package's labels.
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackSection.h"
#include "Pellaro/PellaroStrings.h"

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

using S = FeedbackStatus;

// One row of the table test: statuses go in and sections come out as short strings, so a single
// comparison covers the order of the sections, their collapsed state and the items in each.
struct SectionCase
{
    const char* name;
    FeedbackKind kind;
    QList<S> statuses; // item ids are their positions
    QStringList expected; // "id:collapsed?:ids"
};

class FeedbackSectionTest : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(FeedbackSectionTest, GroupsInTableOrder)
{
    QList<FeedbackItem> items;
    // Each item is built as a wish, even in the bug cases, so the order tested there comes from
    // the kind handed to sections().
    for (qsizetype i = 0; i < GetParam().statuses.size(); ++i)
        items.append(item(QString::number(i), FeedbackKind::wish, GetParam().statuses[i]));
    QStringList actual;
    for (const FeedbackSection& section : FeedbackSection::sections(items, GetParam().kind)) {
        QStringList ids;
        for (const FeedbackItem& value : section.items)
            ids.append(value.id);
        // Two done items at positions 0 and 1 give "done:c:0,1": section id, c for collapsed or o
        // for open, then the item ids.
        actual.append(section.id + (section.startsCollapsed ? QStringLiteral(":c:") : QStringLiteral(":o:")) + ids.join(QLatin1Char(',')));
    }
    EXPECT_EQ(actual, GetParam().expected) << GetParam().name;
}

// Statuses without items give no section, and only done and declined start collapsed. An unknown
// status is filed under open: in "wish order" positions 1 (unknown) and 2 (open) become
// "open:o:1,2". For bugs pending joins open too, so in "bug order" positions 1 (open) and 3
// (pending) become "open:o:1,3", and open comes before planned.
INSTANTIATE_TEST_SUITE_P(Tables, FeedbackSectionTest,
    ::testing::Values(SectionCase { "empty", FeedbackKind::wish, {}, {} },
        SectionCase { "all done", FeedbackKind::wish, { S::done, S::done }, { "done:c:0,1" } },
        SectionCase { "wish order", FeedbackKind::wish,
            { S::declined, S::unknown, S::open, S::planned, S::inProgress, S::pending, S::done },
            { "pending:o:5", "in_progress:o:4", "planned:o:3", "open:o:1,2", "done:c:6", "declined:c:0" } },
        SectionCase { "bug order", FeedbackKind::bug, { S::planned, S::open, S::done, S::pending },
            { "open:o:1,3", "planned:o:0", "done:c:2" } },
        SectionCase { "bug table", FeedbackKind::bug, { S::declined, S::inProgress, S::unknown },
            { "open:o:2", "in_progress:o:1", "declined:c:0" } }));

TEST(FeedbackSectionTitles, FollowTheKind)
{
    const QList<FeedbackItem> items { item("a", FeedbackKind::wish, S::done) };
    EXPECT_EQ(FeedbackSection::sections(items, FeedbackKind::wish).front().title, PellaroStrings::text("fw.status.done"));
    EXPECT_EQ(FeedbackSection::sections(items, FeedbackKind::bug).front().title, PellaroStrings::text("fw.status.bug.fixed"));
    // If both texts were equal, the two checks above could not tell the kinds apart.
    EXPECT_NE(PellaroStrings::text("fw.status.done"), PellaroStrings::text("fw.status.bug.fixed"));
}

TEST(PellaroLabels, CountsAndMissingKeys)
{
    EXPECT_EQ(PellaroStrings::votesCountLabel(1), QStringLiteral("1 Stimme"));
    EXPECT_EQ(PellaroStrings::votesCountLabel(1234), QStringLiteral("1.234 Stimmen"));
    EXPECT_EQ(PellaroStrings::unreadResponsesLabel(0), QStringLiteral("0 neue Antworten"));
    // Remaining characters are written plainly, negative ones included.
    EXPECT_EQ(PellaroStrings::charactersRemainingLabel(120, 100), QStringLiteral("Noch -20 Zeichen"));
    EXPECT_EQ(PellaroStrings::charactersRemainingLabel(0, 2000), QStringLiteral("Noch 2.000 Zeichen"));
    // A missing key comes back as its own text, not as an empty label.
    EXPECT_EQ(PellaroStrings::text("fw.does.not.exist"), QStringLiteral("fw.does.not.exist"));
}

} // namespace
