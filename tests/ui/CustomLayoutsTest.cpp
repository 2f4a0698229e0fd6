// The four custom layouts with subviews of known sizes: sizes asked for and places given.
#include "ui/ChipFlowLayout.h"
#include "ui/ChipsWithFieldLayout.h"
#include "ui/EqualColumnsLayout.h"
#include "ui/HeaderStatsLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A subview with a fixed ideal size; offered a width it takes it (up to maxWidth) and grows in
// height when it must wrap below its ideal width, like a text field or a wrapping label.
class FakeSubview : public LayoutSubview
{
public:
    FakeSubview(double width, double height, bool flexible = false)
        : ideal(width, height)
        , flexible(flexible)
    { }

    // Answers in three ways. A divider shrinks to the width offered, down to 0; a rigid subview
    // keeps its ideal size whatever it is offered; a flexible one takes the width offered and
    // doubles its height below its ideal width. A flexible 120 x 28 offered 100 becomes 100 x 56.
    QSizeF sizeThatFits(const ProposedSize& proposal) const override
    {
        // Must come before the check for rigid subviews: the tests add dividers as not flexible,
        // and they would otherwise keep their width of 1 when a layout offers them 0.
        if (divider && proposal.width)
            return { std::min(*proposal.width, ideal.width()), ideal.height() };
        if (!flexible || !proposal.width)
            return ideal;
        const double width = *proposal.width;
        const double lines = width >= ideal.width() ? 1 : 2;
        return { width, ideal.height() * lines };
    }
    // Only records the call. The frame is worked out later by frame(), from the point, anchor and
    // proposal kept here.
    void place(const QPointF& point, Anchor placedAnchor, const ProposedSize& proposal) override
    {
        placed = true;
        at = point;
        anchor = placedAnchor;
        offered = proposal;
    }
    // The frame the subview ends up with after it chose its size for the proposal.
    QRectF frame() const
    {
        // The size follows from the recorded proposal, and the anchor says which point of the
        // frame the recorded point is. Leading means the middle of the left edge: a height of 30
        // placed at y = 25 gives a top of 10.
        const QSizeF size = sizeThatFits(offered);
        switch (anchor) {
        case Anchor::TopLeading:
            return { at, size };
        case Anchor::Leading:
            return { QPointF(at.x(), at.y() - size.height() / 2), size };
        case Anchor::Trailing:
            return { QPointF(at.x() - size.width(), at.y() - size.height() / 2), size };
        case Anchor::Center:
            return { QPointF(at.x() - size.width() / 2, at.y() - size.height() / 2), size };
        }
        // Reached only with an anchor value that has no case above.
        return {};
    }

    bool isDivider() const override { return divider; }

    QSizeF ideal;
    bool flexible;
    bool divider = false;
    // Stays false when a layout passes over the subview, which the other recorded fields cannot
    // tell: their defaults could also come from a real call.
    bool placed = false;
    QPointF at;
    Anchor anchor = Anchor::TopLeading;
    ProposedSize offered;
};

// Owns the fakes and keeps the list of plain pointers that the layouts take. Each fake has its own
// allocation, so the pointers and the references returned by add stay valid while the vector
// grows. Both end with this object.
class Subviews
{
public:
    FakeSubview& add(double width, double height, bool flexible = false)
    {
        m_owned.push_back(std::make_unique<FakeSubview>(width, height, flexible));
        m_list.append(m_owned.back().get());
        return *m_owned.back();
    }
    const LayoutSubviews& list() const { return m_list; }
    FakeSubview& at(int i) { return *m_owned.at(i); }

private:
    std::vector<std::unique_ptr<FakeSubview>> m_owned;
    LayoutSubviews m_list;
};

} // namespace

TEST(ChipFlowLayoutTest, WrapsWhenARowIsFull)
{
    Subviews chips;
    chips.add(40, 20);
    chips.add(50, 20);
    chips.add(60, 20);
    const ChipFlowLayout layout(6);
    // 40 + 6 + 50 = 96 fits in 100, a further 6 + 60 does not. Two rows of 20 with the gap of 6
    // make 46, and the width reported is the one offered, not the 96 used.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(100), chips.list()), QSizeF(100, 46));
    // Bounds that do not start at zero show that the origin is added: the second chip lands at 10
    // + 46 = 56, the second row at 5 + 26 = 31.
    layout.placeSubviews(QRectF(10, 5, 100, 46), chips.list());
    EXPECT_EQ(chips.at(0).frame(), QRectF(10, 5, 40, 20));
    EXPECT_EQ(chips.at(1).frame(), QRectF(56, 5, 50, 20));
    EXPECT_EQ(chips.at(2).frame(), QRectF(10, 31, 60, 20));
    EXPECT_EQ(chips.at(2).offered, (ProposedSize { 60.0, 20.0 }));
}

TEST(ChipFlowLayoutTest, WithoutAWidthAllChipsFormOneRowWithoutTrailingGap)
{
    Subviews chips;
    chips.add(40, 20);
    chips.add(50, 24);
    // 40 + 6 + 50 = 96: the gap counts only between chips. The row is as high as its tallest chip.
    EXPECT_EQ(ChipFlowLayout(6).sizeThatFits({}, chips.list()), QSizeF(96, 24));
    EXPECT_EQ(ChipFlowLayout(6).sizeThatFits({}, {}), QSizeF(0, 0));
}

TEST(ChipFlowLayoutTest, AChipWiderThanTheRowStandsAloneAndOverflows)
{
    Subviews chips;
    chips.add(150, 20);
    chips.add(30, 20);
    const ChipFlowLayout layout(6);
    // Two rows, not three: the chip of 150 does not fit, but as the first of its row it causes no
    // wrap that would leave an empty row above it. The width reported stays at 100 although the
    // chip reaches beyond it.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(100), chips.list()), QSizeF(100, 46));
    layout.placeSubviews(QRectF(0, 0, 100, 46), chips.list());
    EXPECT_EQ(chips.at(0).frame(), QRectF(0, 0, 150, 20));
    EXPECT_EQ(chips.at(1).frame(), QRectF(0, 26, 30, 20));
}

TEST(ChipFlowLayoutTest, RowSpacingSeparatesRowsAndSpacingSeparatesChips)
{
    Subviews chips;
    chips.add(60, 20);
    chips.add(30, 20);
    chips.add(60, 20);
    // 6 lies between chips and 12 between rows: the second chip starts at 60 + 6 = 66, the second
    // row at 20 + 12 = 32. With one argument, as in the tests above, 6 serves for both.
    const ChipFlowLayout layout(6, 12);
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(100), chips.list()), QSizeF(100, 52));
    layout.placeSubviews(QRectF(0, 0, 100, 52), chips.list());
    EXPECT_EQ(chips.at(1).frame().left(), 66);
    EXPECT_EQ(chips.at(2).frame().top(), 32);
}

// Chips of 40 and 30, a divider of 1 and a chip of 50 (the period chip after the status chips).
struct DividerCase
{
    double width;
    // When false, the divider is still placed, but with a width of 0.
    bool dividerShown;
    QRectF lastChip;
    double height;
};

class ChipFlowDividerTest : public testing::TestWithParam<DividerCase>
{ };

TEST_P(ChipFlowDividerTest, ADividerStandsOnlyBetweenTwoChipsOfOneRow)
{
    const DividerCase& c = GetParam();
    Subviews chips;
    chips.add(40, 20);
    chips.add(30, 20);
    chips.add(1, 16).divider = true;
    chips.add(50, 20);
    const ChipFlowLayout layout(6);
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(c.width), chips.list()), QSizeF(c.width, c.height));
    layout.placeSubviews(QRectF(0, 0, c.width, c.height), chips.list());
    EXPECT_EQ(chips.at(2).frame().width(), c.dividerShown ? 1 : 0);
    EXPECT_EQ(chips.at(3).frame(), c.lastChip);
}

INSTANTIATE_TEST_SUITE_P(Widths, ChipFlowDividerTest,
    testing::Values(
        // One row: 40 + 6 + 30 + 6 + 1 + 6 + 50 = 139.
        DividerCase { 139, true, QRectF(89, 0, 50, 20), 20 },
        // The last chip goes to a second row: the divider would end the first, so it takes no room
        // and the chip starts the second row at its left edge.
        DividerCase { 138, false, QRectF(0, 26, 50, 20), 46 },
        // Room for the divider but not for the chip after it.
        DividerCase { 80, false, QRectF(0, 26, 50, 20), 46 }));

TEST(ChipFlowLayoutTest, ADividerThatWouldStartARowOrEndTheChipsTakesNoRoom)
{
    Subviews chips;
    chips.add(95, 20);
    chips.add(1, 16).divider = true;
    chips.add(40, 20);
    chips.add(1, 16).divider = true;
    const ChipFlowLayout layout(6);
    // 95 + 6 + 1 + 6 + 40 = 148: the last divider has no chip after it, so neither its width nor a
    // gap before it is counted.
    EXPECT_EQ(layout.sizeThatFits({}, chips.list()), QSizeF(148, 20));
    // 95 + 6 + 1 = 102 exceeds 100, so the first divider has no room in the first row. The chip
    // after it still starts the second row at x = 0, with no gap left for the divider.
    layout.placeSubviews(QRectF(0, 0, 100, 46), chips.list());
    EXPECT_EQ(chips.at(1).frame().width(), 0);
    EXPECT_EQ(chips.at(2).frame(), QRectF(0, 26, 40, 20));
    EXPECT_EQ(chips.at(3).frame().width(), 0);
}

TEST(ChipsWithFieldLayoutTest, EverythingOnOneLineWhenItFits)
{
    Subviews views;
    views.add(50, 24);
    views.add(50, 24);
    views.add(120, 28, true);
    const ChipsWithFieldLayout layout(6, 8, 10);
    // The chips end at 50 + 6 + 50 = 106 and the field of 120 sits at the trailing end, 300 - 120
    // = 180. The line is as high as the field, so chips of 24 are centred at y = (28 - 24) / 2 =
    // 2.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(300), views.list()), QSizeF(300, 28));
    layout.placeSubviews(QRectF(0, 0, 300, 28), views.list());
    EXPECT_EQ(views.at(0).frame(), QRectF(0, 2, 50, 24));
    EXPECT_EQ(views.at(1).frame(), QRectF(56, 2, 50, 24));
    EXPECT_EQ(views.at(2).frame(), QRectF(180, 0, 120, 28));
}

TEST(ChipsWithFieldLayoutTest, TheFieldTakesALineOfItsOwnWhenTheChipsDoNotLeaveRoom)
{
    Subviews views;
    views.add(50, 24);
    views.add(50, 24);
    views.add(120, 28, true);
    const ChipsWithFieldLayout layout(6, 8, 10);
    // 106 for the chips and 120 for the field exceed 200 even before a gap between them. The field
    // moves below the chips, to 24 + 10 = 34, and is stretched to the full 200; the total height
    // is 34 + 28 = 62.
    const auto arranged = layout.arrangement(views.list(), 200);
    EXPECT_EQ(arranged.frames.at(0), QRectF(0, 0, 50, 24));
    EXPECT_EQ(arranged.frames.at(1), QRectF(56, 0, 50, 24));
    EXPECT_EQ(arranged.frames.at(2), QRectF(0, 34, 200, 28));
    EXPECT_EQ(arranged.size, QSizeF(200, 62));
    // The frames of arrangement start at zero and placing adds the origin of the bounds: the
    // field's y becomes 34 + 5 = 39.
    layout.placeSubviews(QRectF(5, 5, 200, 62), views.list());
    EXPECT_EQ(views.at(2).offered, (ProposedSize { 200.0, 28.0 }));
    EXPECT_EQ(views.at(2).frame(), QRectF(5, 39, 200, 28));
}

TEST(ChipsWithFieldLayoutTest, AFieldAloneSitsAtTheTrailingEndOrTakesTheFullWidth)
{
    Subviews views;
    views.add(120, 28, true);
    const ChipsWithFieldLayout layout(6, 8, 10);
    const auto wide = layout.arrangement(views.list(), 200);
    EXPECT_EQ(wide.frames.at(0), QRectF(80, 0, 120, 28));
    // 100 is less than the field's ideal 120, so it gets the whole width and wraps. The
    // arrangement has to ask again for the height at that width: 56 instead of 28.
    const auto narrow = layout.arrangement(views.list(), 100);
    EXPECT_EQ(narrow.frames.at(0), QRectF(0, 0, 100, 56));
    EXPECT_EQ(narrow.size, QSizeF(100, 56));
    EXPECT_EQ(layout.sizeThatFits({}, views.list()), QSizeF(120, 28));
    EXPECT_TRUE(layout.arrangement({}, 100).frames.isEmpty());
}

TEST(EqualColumnsLayoutTest, AsManyEqualColumnsAsTheWidestSubviewAllows)
{
    Subviews views;
    // The last subview is taller, so the two rows differ in height.
    for (int i = 0; i < 5; ++i)
        views.add(100, i == 4 ? 40 : 30);
    const EqualColumnsLayout layout(10);
    // Three columns need 3 * 100 + 2 * 10 = 320 and fit in 330; four would need 430. Each row is
    // as high as its tallest subview: 30 + 10 + 40 = 80.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(330), views.list()), QSizeF(330, 80));
    layout.placeSubviews(QRectF(0, 0, 330, 80), views.list());
    const double column = (330.0 - 20) / 3;
    // Subviews are placed by their centre, so the recorded x is the middle of the column, not its
    // left edge.
    EXPECT_DOUBLE_EQ(views.at(0).at.x(), column / 2);
    EXPECT_DOUBLE_EQ(views.at(2).at.x(), 2 * (column + 10) + column / 2);
    // The second row starts at 30 + 10 and is 40 high because of the fifth subview; the fourth,
    // only 30 high, is centred in it at 60.
    EXPECT_DOUBLE_EQ(views.at(3).at.y(), 30 + 10 + 20);
    EXPECT_EQ(views.at(4).anchor, LayoutSubview::Anchor::Center);
    // A subview never gets more than its ideal width.
    EXPECT_EQ(views.at(0).offered, (ProposedSize { 100.0, 30.0 }));
}

TEST(EqualColumnsLayoutTest, NarrowWidthsGiveOneColumnAndZeroWidthSubviewsOneRow)
{
    Subviews views;
    views.add(100, 20);
    views.add(80, 20);
    const EqualColumnsLayout layout(10);
    // Even one column of 100 does not fit in 50, but the count never falls below one here: two
    // rows give 20 + 10 + 20 = 50.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(50), views.list()), QSizeF(50, 50));
    layout.placeSubviews(QRectF(0, 0, 50, 50), views.list());
    EXPECT_EQ(views.at(0).offered, (ProposedSize { 50.0, 20.0 }));

    Subviews empty;
    empty.add(0, 10);
    empty.add(0, 12);
    empty.add(0, 8);
    // With a widest subview of 0 the width sets no limit, so the count is that of the subviews and
    // one row of height 12 remains.
    EXPECT_EQ(layout.columnCount({ QSizeF(0, 10), QSizeF(0, 12), QSizeF(0, 8) }, 50.0), 3);
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(50), empty.list()), QSizeF(50, 12));
    // Without a width all columns get the widest ideal width, also the subview of 80: 100 + 10 +
    // 100 = 210.
    EXPECT_EQ(layout.sizeThatFits({}, views.list()), QSizeF(210, 20));
    EXPECT_EQ(layout.sizeThatFits({}, {}), QSizeF(0, 0));
}

TEST(HeaderStatsLayoutTest, TwoEndsOfOneLineWhenTheyFitStackedOtherwise)
{
    Subviews views;
    views.add(120, 30, true);
    views.add(90, 20, true);
    const HeaderStatsLayout layout(16, 8);
    // 120 + 16 + 90 = 226 fits in 300. The second subview ends at the trailing edge, 300 - 90 =
    // 210, and is centred in the height of the first, (30 - 20) / 2 = 5.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(300), views.list()), QSizeF(300, 30));
    layout.placeSubviews(QRectF(0, 0, 300, 30), views.list());
    EXPECT_EQ(views.at(0).frame(), QRectF(0, 0, 120, 30));
    EXPECT_EQ(views.at(1).frame(), QRectF(210, 5, 90, 20));

    // In 200 points the two (120 + 16 + 90) no longer fit; each takes the full width.
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(200), views.list()), QSizeF(200, 58));
    // Stacked, the gap is 8 instead of 16: the second starts at 30 + 8 = 38 and the height is 38 +
    // 20 = 58.
    layout.placeSubviews(QRectF(0, 0, 200, 58), views.list());
    EXPECT_EQ(views.at(0).frame(), QRectF(0, 0, 200, 30));
    EXPECT_EQ(views.at(1).frame(), QRectF(0, 38, 200, 20));
    EXPECT_EQ(layout.sizeThatFits({}, views.list()), QSizeF(226, 30));
}

TEST(HeaderStatsLayoutTest, ASingleSubviewSitsAtTheLeadingEdgeOfferedTheFullWidth)
{
    Subviews views;
    views.add(120, 30, true);
    views.add(10, 10);
    views.add(10, 10);
    const HeaderStatsLayout layout(16, 8);
    layout.placeSubviews(QRectF(0, 0, 300, 30), views.list());
    // The layout places only the first two subviews; a third is passed over.
    EXPECT_FALSE(views.at(2).placed);

    Subviews single;
    single.add(120, 30, true);
    EXPECT_EQ(layout.sizeThatFits(ProposedSize::widthOnly(400), single.list()), QSizeF(400, 30));
    // The bounds are higher than the subview, which shows the vertical centring: y is 50 / 2 = 25.
    // The proposal carries no height.
    layout.placeSubviews(QRectF(0, 0, 400, 50), single.list());
    EXPECT_EQ(single.at(0).anchor, LayoutSubview::Anchor::Leading);
    EXPECT_EQ(single.at(0).at, QPointF(0, 25));
    EXPECT_EQ(single.at(0).offered, ProposedSize::widthOnly(400));
}
