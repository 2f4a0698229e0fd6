// Where continuation pages of an invoice begin under a letterhead with a continuation page.
#include "einvoice/archive/InvoicePageLayout.h"

#include <gtest/gtest.h>

TEST(InvoicePageLayoutTest, ContinuationTopFromTheLetterhead)
{
    DesignSettings design = DesignSettings::standard();
    design.letterhead.enabled = true;
    const PDFPageLayout plain = PDFPageLayout::make(design, false);
    // contentBottomMM is already in millimetres; the margin and footer height are divided by
    // 2.83465 so that both branches give the same unit.
    const double reserved = plain.contentBottomMM ? *plain.contentBottomMM : (plain.marginBottom + plain.footerZoneHeight) / 2.83465;
    // With a page height of 297 mm, 30 mm reserved would leave 207 and the cap of 200 applies,
    // while 50 mm reserved gives 187.
    const double limit = std::min(200.0, plain.pageHeight / 2.83465 - 60 - reserved);
    struct Case
    {
        const char* name;
        std::optional<double> designTop;
        bool continuationPage;
        std::optional<double> headBottom;
        std::optional<double> expected;
    };
    // A head bottom of 20 would give 24, yet the layout's own value is expected. In the last row
    // the lower bound of 15 wins should the limit fall below it.
    const QList<Case> cases = {
        { "no continuation page", 40.0, false, 50.0, plain.continuationTopMM },
        { "design decides", 40.0, true, 80.0, 40.0 },
        { "head bottom plus 4", std::nullopt, true, 50.0, 54.0 },
        { "head too high keeps the layout", std::nullopt, true, 20.0, plain.continuationTopMM },
        { "unknown head keeps the layout", std::nullopt, true, std::nullopt, plain.continuationTopMM },
        { "at least 15", 3.0, true, std::nullopt, 15.0 },
        { "at most the limit", 500.0, true, std::nullopt, std::max(limit, 15.0) },
    };
    for (const Case& c : cases) {
        // The design is shared by all rows, so each one overwrites the top left by the row before.
        design.letterhead.continuationTopMM = c.designTop;
        const PDFPageLayout layout = InvoicePageLayout::make(design, QStringLiteral("DE"), c.continuationPage, c.headBottom);
        // The plain layout may have no continuation top, so presence is compared before either
        // optional is dereferenced.
        ASSERT_EQ(layout.continuationTopMM.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            EXPECT_NEAR(*layout.continuationTopMM, *c.expected, 1e-9) << c.name;
        }
    }
    // A Swiss company's pages keep the QR-bill zone free.
    EXPECT_EQ(InvoicePageLayout::make(design, QStringLiteral("ch"), false, std::nullopt), PDFPageLayout::make(design, true));
}
