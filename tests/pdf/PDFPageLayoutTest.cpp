// The page layout a design gives: the legacy form, zones, letterhead limits and logo frames.
#include "pdf/design/PDFPageLayout.h"

#include <gtest/gtest.h>

namespace {

using D = DesignSettings;

} // namespace

// The footer zone of 65 plus 30 gives the content bottom of 95. Continuation pages start 70 points
// below the top edge, at 771.89.
TEST(PDFPageLayoutTest, PresetsKeepTheFixedZones)
{
    const PDFPageLayout fallback = PDFPageLayout::make(D::fallback(), false);
    const PDFPageLayout standard = PDFPageLayout::make(D::standard(), false);
    for (const PDFPageLayout& layout : { fallback, standard }) {
        EXPECT_DOUBLE_EQ(layout.pageWidth, 595.28);
        EXPECT_DOUBLE_EQ(layout.pageHeight, 841.89);
        EXPECT_DOUBLE_EQ(layout.footerZoneHeight, 65);
        EXPECT_DOUBLE_EQ(layout.contentTopMM, 93);
        EXPECT_DOUBLE_EQ(layout.infoBlockTopMM, 45);
        EXPECT_FALSE(layout.logoFrame.has_value());
        EXPECT_FALSE(layout.contentBottomMM.has_value());
        EXPECT_DOUBLE_EQ(layout.contentBottomY(), 95);
        EXPECT_DOUBLE_EQ(layout.continuationContentTop(), 841.89 - 70);
    }
    // The two presets share their zones and differ in these two flags.
    EXPECT_FALSE(fallback.accuratePageBreaks);
    EXPECT_FALSE(fallback.infoBlockRightAligned);
    EXPECT_TRUE(standard.accuratePageBreaks);
    EXPECT_TRUE(standard.infoBlockRightAligned);
}

// Changing these switches leaves the design in the legacy form, recognised here by
// accuratePageBreaks staying false.
TEST(PDFPageLayoutTest, TheLegacyTestIgnoresTheSwitchesItDoesNotName)
{
    D withoutTerms = D::fallback();
    withoutTerms.showPaymentTerms = false;
    withoutTerms.receiptSignature = true;
    // The letterhead itself is not enabled, so this value must have no effect.
    withoutTerms.letterhead.contentTopMM = 150;
    EXPECT_FALSE(PDFPageLayout::make(withoutTerms, false).accuratePageBreaks);
    // Not even a Swiss company's reserve changes the legacy layout.
    EXPECT_FALSE(PDFPageLayout::make(withoutTerms, true).contentBottomMM.has_value());

    // The font does belong to the legacy test: changing it alone leaves the legacy form.
    D georgia = D::fallback();
    georgia.fontFamily = D::FontFamily::georgia;
    EXPECT_TRUE(PDFPageLayout::make(georgia, false).accuratePageBreaks);

    // Each footer text size adds six points to the zone, 65, 71 and 77, and the content bottom
    // moves along: 77 + 30 = 107.
    D large = D::fallback();
    large.footerTextSize = D::FooterTextSize::large;
    const PDFPageLayout largeLayout = PDFPageLayout::make(large, false);
    EXPECT_DOUBLE_EQ(largeLayout.footerZoneHeight, 77);
    EXPECT_DOUBLE_EQ(largeLayout.contentBottomY(), 107);
    large.footerTextSize = D::FooterTextSize::medium;
    EXPECT_DOUBLE_EQ(PDFPageLayout::make(large, false).footerZoneHeight, 71);
}

TEST(PDFPageLayoutTest, LogoFrames)
{
    struct Case
    {
        D::LogoPosition position;
        D::LogoSize size;
        PDFRect frame;
        PDFPageLayout::LogoAlignment alignment;
    };
    // The large frame's odd height keeps it 8 points above the info block at 45 mm: 45 * 2.83465 -
    // 50 - 8 = 69.55925.
    const Case cases[] = {
        { D::LogoPosition::left, D::LogoSize::l, { 50, 722.33075, 200, 69.55925 },
            PDFPageLayout::LogoAlignment::leading },
        { D::LogoPosition::center, D::LogoSize::s, { 247.64, 751.89, 100, 40 }, PDFPageLayout::LogoAlignment::center },
        { D::LogoPosition::right, D::LogoSize::s, { 445.28, 751.89, 100, 40 }, PDFPageLayout::LogoAlignment::trailing },
        { D::LogoPosition::center, D::LogoSize::m, { 222.64, 731.89, 150, 60 }, PDFPageLayout::LogoAlignment::center },
    };
    for (const Case& c : cases) {
        D design = D::fallback();
        design.logoPosition = c.position;
        design.logoSize = c.size;
        const PDFPageLayout layout = PDFPageLayout::make(design, false);
        ASSERT_TRUE(layout.logoFrame.has_value());
        // x and y result from subtractions and may be off in the last digits; the sizes are
        // compared more strictly.
        EXPECT_NEAR(layout.logoFrame->x, c.frame.x, 1e-9);
        EXPECT_NEAR(layout.logoFrame->y, c.frame.y, 1e-9);
        EXPECT_DOUBLE_EQ(layout.logoFrame->width, c.frame.width);
        EXPECT_DOUBLE_EQ(layout.logoFrame->height, c.frame.height);
        EXPECT_EQ(layout.logoAlignment, c.alignment);
    }
    // Right and medium: the header's own top-right placement, no frame.
    D rightMedium = D::standard();
    EXPECT_FALSE(PDFPageLayout::make(rightMedium, false).logoFrame.has_value());
}

// The top is held between 93 and 200 mm and the bottom between a lower limit and 120 mm. That
// limit is 10, or 15 when page numbers stand without a footer, or 105 with the QR zone.
TEST(PDFPageLayoutTest, LetterheadZonesAreClamped)
{
    struct Case
    {
        double top;
        double bottom;
        bool qrZone;
        bool hideFooter;
        bool pageNumbers;
        double expectedTop;
        double expectedBottom;
    };
    // Values inside the limits pass unchanged, such as 33.5. In the last row two lower limits
    // apply and the larger one wins: 105, not 105 + 15.
    const Case cases[] = {
        { 50, 5, false, false, false, 93, 10 },
        { 50, 5, true, false, false, 93, 105 },
        { 120, 150, false, false, false, 120, 120 },
        { 250, 33.5, false, false, false, 200, 33.5 },
        { 93, 5, false, true, false, 93, 10 },
        { 93, 5, false, true, true, 93, 15 },
        { 93, 5, true, true, true, 93, 105 },
    };
    for (const Case& c : cases) {
        D design = D::fallback();
        design.letterhead.enabled = true;
        design.letterhead.contentTopMM = c.top;
        design.letterhead.contentBottomMM = c.bottom;
        design.letterhead.hideFooter = c.hideFooter;
        design.letterhead.showPageNumbers = c.pageNumbers;
        const PDFPageLayout layout = PDFPageLayout::make(design, c.qrZone);
        EXPECT_DOUBLE_EQ(layout.contentTopMM, c.expectedTop) << c.top;
        // With a letterhead the info block starts at the content top instead of at 45 mm, so it
        // moves down with the clamped value.
        EXPECT_DOUBLE_EQ(layout.infoBlockTopMM, c.expectedTop) << c.top;
        ASSERT_TRUE(layout.contentBottomMM.has_value());
        EXPECT_DOUBLE_EQ(*layout.contentBottomMM, c.expectedBottom) << c.bottom << " " << c.qrZone;
        // Millimetres become points by the factor 2.83465; 10 mm gives 28.3465, measured up from
        // the page bottom.
        EXPECT_NEAR(layout.contentBottomY(), c.expectedBottom * 2.83465, 1e-9);
    }
    // Without an enabled letterhead the QR reserve changes nothing here.
    EXPECT_FALSE(PDFPageLayout::make(D::standard(), true).contentBottomMM.has_value());
}

// The top is worked out at each call from the fields as they stand, so values set after make()
// still count.
TEST(PDFPageLayoutTest, ContinuationTopFollowsTheRepeatedHeadThenTheLetterhead)
{
    PDFPageLayout layout = PDFPageLayout::make(D::standard(), false);
    // A distance from the top edge: 841.89 - 40 * 2.83465 = 728.504.
    layout.continuationTopMM = 40;
    EXPECT_NEAR(layout.continuationContentTop(), 841.89 - 40 * 2.83465, 1e-9);
    // Already a y position in points, so it is taken as it is, and it outranks the 40 mm still set
    // above.
    layout.repeatedHeadBottomY = 600;
    EXPECT_DOUBLE_EQ(layout.continuationContentTop(), 600);
}
