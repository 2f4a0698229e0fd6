// Marked areas of a shown PDF: the mapping of displayed unit points into page space for each
// rotation, and when a highlight is redrawn, kept, removed or scrolled to.
#include "settings/PDFHighlightCoordinator.h"

#include <gtest/gtest.h>

namespace {

struct MappingCase
{
    int rotation;
    QPointF unit;
    QPointF expected;
};

class PDFHighlightMapping : public ::testing::TestWithParam<MappingCase>
{ };

// A crop box that does not start at the origin shows offsets that a plain scaling would hide.
const QRectF cropBox(10, 20, 200, 400);

PDFHighlightCoordinator::PageLookup pages(int count)
{
    return [count](int page) -> std::optional<PDFHighlightCoordinator::PageGeometry> {
        if (page < 0 || page >= count)
            return std::nullopt;
        return PDFHighlightCoordinator::PageGeometry { cropBox, 0 };
    };
}

PDFHighlight highlight(QList<PDFHighlight::Area> areas)
{
    PDFHighlight value;
    value.areas = std::move(areas);
    return value;
}

} // namespace

TEST_P(PDFHighlightMapping, MapsUnitPointsToTheCropBox)
{
    const MappingCase& c = GetParam();
    const QPointF point = PDFHighlightCoordinator::pagePoint(c.unit, cropBox, c.rotation);
    EXPECT_NEAR(point.x(), c.expected.x(), 1e-9);
    EXPECT_NEAR(point.y(), c.expected.y(), 1e-9);
    // The view draws marks back through the inverse.
    const QPointF back = PDFHighlightCoordinator::unitPoint(point, cropBox, c.rotation);
    EXPECT_NEAR(back.x(), c.unit.x(), 1e-9);
    EXPECT_NEAR(back.y(), c.unit.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rotations, PDFHighlightMapping,
    ::testing::Values(
        // Upright: the top-left unit point is the top-left corner, y counted from the bottom.
        MappingCase { 0, { 0, 0 }, { 10, 420 } }, MappingCase { 0, { 0.5, 0.25 }, { 110, 320 } },
        // Turned by 90°: (0, 0) is the crop box's bottom-left corner, (1, 0) its top-left.
        MappingCase { 90, { 0, 0 }, { 10, 20 } }, MappingCase { 90, { 1, 0 }, { 10, 420 } },
        MappingCase { 180, { 0, 0 }, { 210, 20 } }, MappingCase { 270, { 0, 0 }, { 210, 420 } },
        // −90° is 270°.
        MappingCase { -90, { 0, 0 }, { 210, 420 } }, MappingCase { 450, { 1, 0 }, { 10, 420 } }));

TEST(PDFHighlightCoordinator, DrawsGrownMarksAndScrollsToTheFirstDrawnArea)
{
    PDFHighlightCoordinator coordinator;
    // The first area lies on a page the document does not have.
    const PDFHighlight marked = highlight({ { 5, QRectF(0, 0, 1, 1) }, { 1, QRectF(0.5, 0.25, 0.25, 0.25) },
        { 0, QRectF(0, 0, 0.5, 0.5) } });
    const auto target = coordinator.apply(marked, pages(2));
    ASSERT_EQ(coordinator.annotations().size(), 2);
    const PDFHighlightCoordinator::Annotation first = coordinator.annotations().at(0);
    EXPECT_EQ(first.page, 1);
    // Unit (0.5, 0.25)-(0.75, 0.5) spans x 110…160 and y 220…320, grown by 4 and 3 points.
    EXPECT_EQ(first.rect, QRectF(106, 217, 58, 106));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->page, 1);
    EXPECT_EQ(target->rect, QRectF(66, 157, 138, 226));
    EXPECT_EQ(coordinator.shownID(), marked.id);
}

TEST(PDFHighlightCoordinator, KeepsTheSameIdReplacesANewOneAndRemovesOnNone)
{
    PDFHighlightCoordinator coordinator;
    PDFHighlight marked = highlight({ { 0, QRectF(0, 0, 0.5, 0.5) } });
    ASSERT_TRUE(coordinator.apply(marked, pages(1)));

    // Same id with other areas: nothing is redrawn and nothing scrolls.
    marked.areas = { { 0, QRectF(0.1, 0.1, 0.1, 0.1) }, { 0, QRectF(0.6, 0.6, 0.1, 0.1) } };
    EXPECT_FALSE(coordinator.apply(marked, pages(1)));
    EXPECT_EQ(coordinator.annotations().size(), 1);

    const PDFHighlight replacement = highlight({ { 0, QRectF(0.6, 0.6, 0.1, 0.1) } });
    EXPECT_TRUE(coordinator.apply(replacement, pages(1)));
    ASSERT_EQ(coordinator.annotations().size(), 1);
    EXPECT_EQ(coordinator.shownID(), replacement.id);

    EXPECT_FALSE(coordinator.apply(std::nullopt, pages(1)));
    EXPECT_TRUE(coordinator.annotations().isEmpty());
    EXPECT_FALSE(coordinator.shownID());
    // None again stays none.
    EXPECT_FALSE(coordinator.apply(std::nullopt, pages(1)));
}

TEST(PDFHighlightCoordinator, AreasOnlyOnMissingPagesDrawNothingAndDoNotScroll)
{
    PDFHighlightCoordinator coordinator;
    EXPECT_FALSE(coordinator.apply(highlight({ { 3, QRectF(0, 0, 1, 1) } }), pages(1)));
    EXPECT_TRUE(coordinator.annotations().isEmpty());
    // Without a document nothing is drawn either, but the highlight counts as shown.
    const PDFHighlight other = highlight({ { 0, QRectF(0, 0, 1, 1) } });
    EXPECT_FALSE(coordinator.apply(other, {}));
    EXPECT_EQ(coordinator.shownID(), other.id);
}
