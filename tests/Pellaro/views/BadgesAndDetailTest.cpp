// Status capsules, the unread counter, the vote button and the detail sheet.
#include "LayoutCheck.h"
#include "PellaroViewFixture.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/FeedbackDetailView.h"
#include "Pellaro/views/StatusBadge.h"
#include "Pellaro/views/VoteButton.h"
#include "ui/views/FocusRing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace PellaroTest;

namespace {

// Checks the feedback widgets through their properties, their pixels and pictures saved to disk.
// The status badge picks its text from status and kind, the counter follows the shared tracker by
// itself, the vote button shows an item and reports presses, and the detail sheet builds just the
// parts its item has data for, with null pointers for the rest. Expected texts are German, so the
// tests depend on the German strings being in use.
struct BadgeCase
{
    FeedbackStatus status;
    FeedbackKind kind;
    const char* label; // empty: no badge
};

class StatusBadgeTest : public ::testing::TestWithParam<BadgeCase>
{
};

TEST_P(StatusBadgeTest, ReadsPerKind)
{
    Pellaro::StatusBadge badge(GetParam().status, GetParam().kind);
    // The first character is tested: an empty label starts with the terminating zero and stands
    // for no text.
    const QString expected = *GetParam().label ? PellaroStrings::text(GetParam().label) : QString();
    EXPECT_EQ(badge.text(), expected);
    // A badge without text must also have an empty size, so that it asks for no room in a row.
    EXPECT_EQ(badge.sizeHint().isEmpty(), expected.isEmpty());
}

// Open and pending bugs share one label, while an open wish has none. An unknown status stays
// without a badge for both kinds.
INSTANTIATE_TEST_SUITE_P(Labels, StatusBadgeTest,
    ::testing::Values(BadgeCase { FeedbackStatus::open, FeedbackKind::wish, "" },
        BadgeCase { FeedbackStatus::open, FeedbackKind::bug, "fw.status.bug.open" },
        BadgeCase { FeedbackStatus::pending, FeedbackKind::bug, "fw.status.bug.open" },
        BadgeCase { FeedbackStatus::pending, FeedbackKind::wish, "fw.status.pending" },
        BadgeCase { FeedbackStatus::planned, FeedbackKind::bug, "fw.status.bug.confirmed" },
        BadgeCase { FeedbackStatus::done, FeedbackKind::bug, "fw.status.bug.fixed" },
        BadgeCase { FeedbackStatus::declined, FeedbackKind::wish, "fw.status.declined" },
        BadgeCase { FeedbackStatus::unknown, FeedbackKind::wish, "" }, BadgeCase { FeedbackStatus::unknown, FeedbackKind::bug, "" }));

TEST(StatusBadgeColour, PendingAndOpenBugsDifferOnlyInColour)
{
    Pellaro::StatusBadge pending(FeedbackStatus::pending, FeedbackKind::bug);
    Pellaro::StatusBadge open(FeedbackStatus::open, FeedbackKind::bug);
    EXPECT_EQ(pending.text(), open.text());
    EXPECT_NE(pending.color(), open.color());
}

class BadgeFixture : public PellaroViewFixture
{
};

TEST_F(BadgeFixture, TheCounterHidesAtZeroWidensWithDigitsAndFollowsTheTracker)
{
    // The badge is given no tracker and listens to this shared one, so the test has to change the
    // same object.
    FeedbackResponseTracker& tracker = FeedbackResponseTracker::shared();
    PellaroBadge badge;
    EXPECT_EQ(badge.count(), 0);
    EXPECT_TRUE(badge.isHidden());
    tracker.setItems(FeedbackKind::bug, { answered(item("b", FeedbackKind::bug), 10) });
    EXPECT_EQ(badge.count(), 1);
    EXPECT_FALSE(badge.isHidden());
    EXPECT_GE(badge.sizeHint().width(), 20);
    EXPECT_GE(badge.sizeHint().height(), 20);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("1 neue Antwort"));
    // Kept from the one-digit count to compare with the three digits of 121.
    const int single = badge.sizeHint().width();
    // 120 wishes with ids of their own, plus the bug from before, make 121.
    QList<FeedbackItem> many;
    for (int i = 0; i < 120; ++i)
        many.append(answered(item(QStringLiteral("w%1").arg(i)), 10));
    tracker.setItems(FeedbackKind::wish, many);
    EXPECT_EQ(badge.count(), 121);
    EXPECT_GT(badge.sizeHint().width(), single);
    {
        // Pictured at its own size inside a host, as a sidebar row shows it.
        QWidget host;
        host.resize(160, 48);
        badge.setParent(&host);
        badge.resize(badge.sizeHint());
        badge.move(12, (host.height() - badge.height()) / 2);
        badge.show();
        host.show();
        EXPECT_EQ(badge.size(), badge.sizeHint());
        render(&badge, QStringLiteral("feedback-unread-badge.png"));
        // The badge lives on the stack, but the host deletes its children when the block ends. It
        // must be taken out first or it would be destroyed twice.
        badge.setParent(nullptr);
    }
    // Opening the answers brings the counter down without the host doing anything.
    tracker.markSeen(answered(item("b", FeedbackKind::bug), 10));
    // The item marked was built anew; the same id and answer date were enough to take one off 121.
    EXPECT_EQ(badge.count(), 120);
}

TEST(VoteButtonLook, UsesTheAccentOnlyWhileVotedAndRunsEveryPress)
{
    FeedbackItem wish = item("w");
    wish.votedByMe = true;
    VoteButton withoutAccent(wish, std::nullopt);
    // Without an accent colour a voted button falls back to the palette's highlight.
    EXPECT_EQ(withoutAccent.foreground(), withoutAccent.palette().color(QPalette::Highlight));
    VoteButton accented(wish, QColor(Qt::red));
    EXPECT_EQ(accented.foreground(), QColor(Qt::red));
    wish.votedByMe = false;
    accented.setItem(wish);
    // An accent is set, but without a vote the text keeps the ordinary window colour.
    EXPECT_EQ(accented.foreground(), accented.palette().color(QPalette::WindowText));
    EXPECT_EQ(accented.accessibleName(), QStringLiteral("5 Stimmen"));
    int presses = 0;
    QObject::connect(&accented, &VoteButton::clicked, [&presses] { ++presses; });
    accented.resize(accented.sizeHint());
    accented.show();
    QTest::mouseClick(&accented, Qt::LeftButton);
    // Follows at once, with no answer in between, so the button may not swallow presses while a
    // vote is under way.
    QTest::mouseClick(&accented, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(accented.item().voteCount, 5) << "the button never changes its item";
}

TEST(VoteButtonLook, TheKeyboardFocusShowsAsTheRingRoundItsShapeAndNoOutlineOfItsOwn)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    for (const bool voted : { false, true }) {
        FeedbackItem wish = item(voted ? "voted" : "open");
        wish.votedByMe = voted;
        // The layout hands the button to the window, which then owns it and finds it among its
        // children below.
        layout->addWidget(new VoteButton(wish, QColor(0x0A, 0x84, 0xFF)));
    }
    window.resize(window.sizeHint());
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window; without this wait the focus checks could fail by
    // chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts in the field, so the first Tab leads to the first button and the next Tab to
    // the second.
    field->setFocus(Qt::TabFocusReason);
    // Relies on the children being listed in the order Tab visits them, which is the order they
    // were added in.
    for (VoteButton* vote : window.findChildren<VoteButton*>()) {
        SCOPED_TRACE(vote->item().votedByMe ? "voted" : "not voted");
        // The shape's own edge, midway down its leading side.
        const QPoint edge(0, vote->height() / 2);
        // Has to be taken before Tab is pressed, as the comparison picture without focus.
        const QColor unfocused = vote->grab().toImage().pixelColor(edge);
        // Goes to whichever widget has the focus: the field in the first round, the first button
        // in the second.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(vote->hasFocus());
        const FocusRing* ring = FocusRing::current();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->widget(), vote);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(FocusRing::cornerRadius(vote), VoteButton::cornerRadius) << "the ring follows the rounded shape";
        EXPECT_EQ(vote->grab().toImage().pixelColor(edge), unfocused) << "one ring: the shape keeps its own edge";
    }
}

TEST(FeedbackDetail, ShowsVotesForWishesOnlyAndTheAnswerWhenItHasText)
{
    FeedbackItem wish = answered(item("w", FeedbackKind::wish, FeedbackStatus::planned), 1741000000);
    // Zero votes still show a label for a wish; whether it appears depends on the kind and not on
    // the number.
    wish.voteCount = 0;
    wish.description = QStringLiteral("Beim Export nach DATEV sollen die Kostenstellen mitgehen.");
    FeedbackDetailView wishView(wish, QColor(0x0A, 0x84, 0xFF));
    ASSERT_NE(wishView.votesLabel(), nullptr);
    EXPECT_EQ(wishView.votesLabel()->text(), QStringLiteral("0 Stimmen"));
    ASSERT_NE(wishView.answerBlock(), nullptr);
    ASSERT_NE(wishView.answerDateLabel(), nullptr);
    // Compared with the function's own result, since the format has a test of its own below.
    EXPECT_EQ(wishView.answerDateLabel()->text(), FeedbackDetailView::shortDate(1741000000));
    auto* description = wishView.findChild<QLabel*>(QStringLiteral("feedbackDetailDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(wishView.findChild<QLabel*>(QStringLiteral("feedbackDetailTitle"))->textInteractionFlags() & Qt::TextSelectableByMouse);
    wishView.resize(520, 460);
    wishView.show();
    LayoutCheck::settle(&wishView);
    wishView.grab().save(QStringLiteral(RENDER_DIR "/feedback-detail-wish.png"));
    EXPECT_THAT(LayoutCheck::problems(&wishView), testing::IsEmpty());

    FeedbackItem bug = answered(item("b", FeedbackKind::bug, FeedbackStatus::open), 1);
    // Text without a date: the answer block stays and just its date label is left out.
    bug.adminResponseAt.reset();
    FeedbackDetailView bugView(bug, std::nullopt);
    EXPECT_EQ(bugView.votesLabel(), nullptr);
    ASSERT_NE(bugView.answerBlock(), nullptr);
    EXPECT_EQ(bugView.answerDateLabel(), nullptr);

    bug.adminResponse = QString();
    // The reverse case, a date without text, gives no answer block at all.
    bug.adminResponseAt = 5;
    FeedbackDetailView emptyAnswer(bug, std::nullopt);
    EXPECT_EQ(emptyAnswer.answerBlock(), nullptr);
}

TEST(FeedbackDetail, DatesAreGermanWithAbbreviatedMonth)
{
    // This is 09:30 UTC, far enough from midnight that the day is the same in German time. März is
    // not shortened in German.
    EXPECT_EQ(FeedbackDetailView::shortDate(1740821400), QStringLiteral("1. März 2025"));
}

} // namespace
