// The letterhead zone rules: limits, rounding, the normalisation of stored zones, the value texts
// and the automatic top of continuation pages.
#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/settings/LetterheadZoneRules.h"

#include <gtest/gtest.h>

using namespace LetterheadZoneRules;

// The cap on a top is the smaller of 200 and 237 minus the bottom zone. A bottom of 33.5 gives
// 203.5, so 200 holds; 40 gives 197 and 105 gives 132. Where the cap drops under the page's
// minimum, the minimum wins: a bottom of 200 leaves 37, yet the first page still gets 93.
TEST(LetterheadZoneRules, TopOfTheFirstAndTheContinuationPage)
{
    struct Case
    {
        const char* name;
        double value;
        double bottom;
        Page page;
        double expected;
    };
    const Case cases[] = {
        { "first page: a stored 80 mm rises to the minimum", 80, 33.5, Page::first, 93 },
        { "first page: minus at 93 stays 93", 92, 33.5, Page::first, 93 },
        { "first page: plus at 200 stays 200", 201, 33.5, Page::first, 200 },
        { "first page: whole millimetres, halves away from zero", 150.5, 33.5, Page::first, 151 },
        { "first page: 150.4 rounds down", 150.4, 33.5, Page::first, 150 },
        { "first page: bottom 40 caps at 197", 199, 40, Page::first, 197 },
        { "first page: bottom 105 caps at 132", 200, 105, Page::first, 132 },
        { "first page: the cap never falls below 93", 150, 200, Page::first, 93 },
        { "continuation: from 15", 10, 33.5, Page::continuation, 15 },
        { "continuation: 25 stays", 25, 33.5, Page::continuation, 25 },
        { "continuation: at most 200", 230, 33.5, Page::continuation, 200 },
        { "continuation: the cap never falls below 15", 40, 230, Page::continuation, 15 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampedTopMM(c.value, c.bottom, c.page), c.expected) << c.name;
}

// Values go to the nearest half millimetre, ties upward: 40.25 is 80.5 halves, which becomes 81
// halves or 40.5. The upper limit is the smaller of 120 and 237 minus the top.
TEST(LetterheadZoneRules, BottomInHalfMillimetresWithItsLimits)
{
    struct Case
    {
        const char* name;
        double value;
        double top;
        bool swiss;
        bool hideFooter;
        bool pageNumbers;
        double expected;
        // The lower limit is returned beside the value and checked on its own, since the two
        // differ as soon as the value lies above it: with the footer hidden 33.5 stays, although
        // 10 would be allowed.
        double lower;
    };
    const Case cases[] = {
        { "default", 33.5, 93, false, false, false, 33.5, 33.5 },
        { "plus from 33.5", 34.5, 93, false, false, false, 34.5, 33.5 },
        { "40.2 becomes 40", 40.2, 93, false, false, false, 40, 33.5 },
        { "40.25 becomes 40.5", 40.25, 93, false, false, false, 40.5, 33.5 },
        { "40.75 becomes 41", 40.75, 93, false, false, false, 41, 33.5 },
        { "footer shown: at least 33.5", 12, 93, false, false, false, 33.5, 33.5 },
        { "footer hidden with page numbers: 15", 10, 93, false, true, true, 15, 15 },
        { "footer hidden without page numbers: 10", 5, 93, false, true, false, 10, 10 },
        { "footer hidden keeps 33.5", 33.5, 93, false, true, false, 33.5, 10 },
        { "at most 120", 130, 93, false, false, false, 120, 33.5 },
        { "a continuation top of 150 caps at 87", 100, 150, false, false, false, 87, 33.5 },
        { "Swiss: at least 105", 33.5, 93, true, false, false, 105, 105 },
        { "Swiss with the footer hidden: still 105", 10, 93, true, true, false, 105, 105 },
        { "Swiss with a top of 200: the lower limit wins over 37", 60, 200, true, false, false, 105, 105 },
    };
    for (const Case& c : cases) {
        const ClampedBottom bottom = clampedBottomMM(c.value, c.top, c.swiss, c.hideFooter, c.pageNumbers);
        EXPECT_EQ(bottom.valueMM, c.expected) << c.name;
        EXPECT_EQ(bottom.lowerLimitMM, c.lower) << c.name;
    }
}

TEST(LetterheadZoneRules, NormalisationOfStoredZones)
{
    DesignSettings::Letterhead stored;
    stored.contentTopMM = 80;
    stored.contentBottomMM = 12;
    stored.continuationTopMM = 150;
    DesignSettings::Letterhead result = normalized(stored, false);
    EXPECT_EQ(result.contentTopMM, 93);
    EXPECT_EQ(result.continuationTopMM, 150);
    // The bottom rises to its lower limit; 237 − 150 = 87 leaves room for it.
    EXPECT_EQ(result.contentBottomMM, 33.5);

    // An automatic continuation top stays automatic.
    stored.continuationTopMM.reset();
    EXPECT_FALSE(normalized(stored, false).continuationTopMM);

    // Swiss with a stored top of 200: the bottom takes 105, the next normalisation lowers the top.
    DesignSettings::Letterhead swiss;
    // The top is limited against the stored bottom, before that bottom rises to 105, so 200
    // survives the first pass. The second pass sees 105 and caps the top at 237 − 105 = 132.
    swiss.contentTopMM = 200;
    result = normalized(swiss, true);
    EXPECT_EQ(result.contentTopMM, 200);
    EXPECT_EQ(result.contentBottomMM, 105);
    result = normalized(result, true);
    EXPECT_EQ(result.contentTopMM, 132);
    EXPECT_EQ(result.contentBottomMM, 105);
    // From here on the zones are stable: 132 leaves exactly 105 for the bottom, so a further pass
    // changes nothing.
    EXPECT_EQ(normalized(result, true), result);

    // Values the rules leave alone, and the other fields, stay as they are.
    DesignSettings::Letterhead flags;
    flags.enabled = true;
    flags.hideLogo = true;
    flags.hideFooter = true;
    flags.contentBottomMM = 12;
    // The 12 survives because a hidden footer without page numbers lowers the limit to 10.
    // Comparing the whole struct also shows that the flags come through unchanged.
    EXPECT_EQ(normalized(flags, false), flags);
    flags.showPageNumbers = true;
    EXPECT_EQ(normalized(flags, false).contentBottomMM, 15);
}

TEST(LetterheadZoneRules, ValueTextsAndTheContinuationTopShown)
{
    // The texts use a decimal comma and drop a fraction of zero.
    EXPECT_EQ(mmText(93), QStringLiteral("93 mm"));
    EXPECT_EQ(mmText(33.5), QStringLiteral("33,5 mm"));
    EXPECT_EQ(mmText(200), QStringLiteral("200 mm"));
    EXPECT_EQ(mmText(40.5), QStringLiteral("40,5 mm"));

    // A stored top wins over the automatic one. The automatic one is rounded to whole millimetres,
    // halves upward, and 25 is the fallback when neither exists.
    EXPECT_EQ(effectiveContinuationTopMM(30.0, 34.2), 30);
    EXPECT_EQ(effectiveContinuationTopMM(std::nullopt, 34.2), 34);
    EXPECT_EQ(effectiveContinuationTopMM(std::nullopt, 34.5), 35);
    EXPECT_EQ(effectiveContinuationTopMM(std::nullopt, std::nullopt), 25);
}

// The automatic top is the head's bottom edge plus 4 mm, given only if it lies further down the
// page than 70 points, about 24.7 mm. So 20.5 + 4 = 24.5 yields nothing, while 30.2 + 4 yields
// 34.2.
TEST(LetterheadZoneRules, AutomaticTopOfContinuationPages)
{
    struct Case
    {
        const char* name;
        bool continuationPage;
        std::optional<double> headBottomMM;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { "head bottom 20.5 mm: 24.5 is not below 70 points", true, 20.5, std::nullopt },
        { "head bottom 30.2 mm", true, 30.2, 34.2 },
        { "just below 70 points", true, 70 / PDFPageLayout::pointsPerMM - 4 + 0.001, 70 / PDFPageLayout::pointsPerMM + 0.001 },
        { "no head found", true, std::nullopt, std::nullopt },
        { "no continuation page", false, 30.2, std::nullopt },
    };
    for (const Case& c : cases) {
        PDFLetterhead letterhead { QImage(4, 4, QImage::Format_RGB32), std::nullopt, c.headBottomMM };
        // The head bottom is set even without a continuation image, so the last case shows that
        // the missing page alone suppresses the top.
        if (c.continuationPage)
            letterhead.continuationPage = QImage(4, 4, QImage::Format_RGB32);
        const std::optional<double> top = PDFPageLayout::automaticContinuationTopMM(letterhead);
        // A failed ASSERT leaves the test at once, which keeps the dereference below away from an
        // empty optional.
        ASSERT_EQ(top.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            // The sums may differ in their last bits, as 4 is subtracted in the table and added
            // again in the calculation.
            EXPECT_NEAR(*top, *c.expected, 1e-9) << c.name;
        }
    }
}
