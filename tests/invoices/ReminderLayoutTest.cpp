// The continuation top of letters drawn for an invoice's company: taken from the letterhead's
// printed head plus 4 mm when it reaches below 70 pt, or from the design, and never above 15 mm.
#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/settings/DesignSettings.h"

#include <gtest/gtest.h>

TEST(ReminderLayout, ContinuationTopFromLetterheadOrDesign)
{
    struct Case
    {
        std::optional<double> headerBottomMM;
        std::optional<double> designTopMM;
        std::optional<double> expected;
    };
    const QList<Case> cases {
        { 20.0, std::nullopt, std::nullopt },
        { 30.0, std::nullopt, 34.0 },
        { 30.0, 5.0, 15.0 },
        { std::nullopt, 40.0, 40.0 },
        { 30.0, 500.0, std::nullopt },
    };
    for (const Case& c : cases) {
        DesignSettings design;
        design.letterhead.continuationTopMM = c.designTopMM;
        PDFPageLayout layout = PDFPageLayout::make(design, false);
        const std::optional<double> before = layout.continuationTopMM;
        PDFLetterhead letterhead;
        letterhead.firstPage = QImage(10, 10, QImage::Format_RGB32);
        letterhead.continuationPage = QImage(10, 10, QImage::Format_RGB32);
        letterhead.continuationHeaderBottomMM = c.headerBottomMM;
        layout.applyLetterheadContinuation(letterhead, design);
        if (c.designTopMM == 500.0) {
            // Lowered to what leaves room for content above the footer.
            ASSERT_TRUE(layout.continuationTopMM.has_value());
            EXPECT_LE(*layout.continuationTopMM, 200.0);
            continue;
        }
        if (c.expected) {
            ASSERT_TRUE(layout.continuationTopMM.has_value());
            EXPECT_NEAR(*layout.continuationTopMM, *c.expected, 1e-9);
        } else {
            EXPECT_EQ(layout.continuationTopMM, before);
        }
    }
}
