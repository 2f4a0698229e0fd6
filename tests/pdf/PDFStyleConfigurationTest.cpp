// The style of a document and the colour texts of the accent colour.
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/design/HexColor.h"

#include <gtest/gtest.h>

namespace {

using D = DesignSettings;

} // namespace

// Checks how a document style is made from the accent colour text and the design settings, and how
// colour texts are read. The style starts from a base style; template, text size and font family
// then change their own fields. A colour text is cleaned before it is parsed, and one that gives
// no colour leaves the base accent in place. The tests compare plain values and need no fixture.
TEST(PDFStyleConfigurationTest, TheFallbackDesignKeepsTheBaseStyleWithTheAccent)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::make(u"#FF0000"_qs, D::fallback());
    // Starting from the base style and changing one field lets the comparison catch any other
    // field that was altered.
    PDFStyleConfiguration expected = PDFStyleConfiguration::base();
    expected.primaryColor = PDFColor { 1, 0, 0, 1 };
    EXPECT_EQ(style, expected);
    EXPECT_EQ(style.fontName, u"Helvetica Neue"_qs);
    EXPECT_DOUBLE_EQ(style.footerFontSize, 6.5);
}

TEST(PDFStyleConfigurationTest, TextSizeAndTemplateScaleTheRightFields)
{
    D large = D::fallback();
    large.documentTextSize = D::DocumentTextSize::large;
    const PDFStyleConfiguration big = PDFStyleConfiguration::make(std::nullopt, large);
    // With a changed text size the font is given by its face name without a blank, while the
    // fallback design above keeps the family name "Helvetica Neue".
    EXPECT_EQ(big.fontName, u"HelveticaNeue"_qs);
    EXPECT_EQ(big.boldFontName, u"HelveticaNeue-Bold"_qs);
    EXPECT_DOUBLE_EQ(big.titleFontSize, 24);
    EXPECT_DOUBLE_EQ(big.bodyFontSize, 10.8);
    EXPECT_DOUBLE_EQ(big.tableRowHeight, 24);
    EXPECT_DOUBLE_EQ(big.sectionSpacing, 16);
    // The footer does not grow with the document text; it has a text size setting of its own.
    EXPECT_DOUBLE_EQ(big.footerFontSize, 6.5);
    EXPECT_DOUBLE_EQ(big.tinyFontSize, 6.5);

    D compact = D::fallback();
    // Template and text size act together here: the compact template and the small size both go
    // into the values below.
    compact.templateKind = D::Template::compact;
    compact.documentTextSize = D::DocumentTextSize::small;
    compact.footerTextSize = D::FooterTextSize::large;
    const PDFStyleConfiguration small = PDFStyleConfiguration::make(std::nullopt, compact);
    // Values such as 15.3 have no exact binary form, so the scaled sizes are compared within a
    // small tolerance.
    EXPECT_NEAR(small.titleFontSize, 15.3, 1e-9);
    EXPECT_NEAR(small.headingFontSize, 9, 1e-9);
    EXPECT_NEAR(small.bodyFontSize, 7.2, 1e-9);
    EXPECT_NEAR(small.smallFontSize, 6.3, 1e-9);
    EXPECT_NEAR(small.lineSpacing, 2.7, 1e-9);
    EXPECT_DOUBLE_EQ(small.sectionSpacing, 12);
    EXPECT_NEAR(small.tableRowHeight, 14.4, 1e-9);
    EXPECT_NEAR(small.tableHeaderHeight, 18, 1e-9);
    // The large footer setting holds although the document text is small.
    EXPECT_DOUBLE_EQ(small.footerFontSize, 8.5);
}

TEST(PDFStyleConfigurationTest, TemplatesSetTheLookSwitches)
{
    D serif = D::fallback();
    serif.templateKind = D::Template::serif;
    const PDFStyleConfiguration s = PDFStyleConfiguration::make(std::nullopt, serif);
    EXPECT_EQ(s.titleStyle, PDFStyleConfiguration::TitleStyle::plainBold);
    EXPECT_EQ(s.tableHeaderStyle, PDFStyleConfiguration::TableHeaderStyle::line);
    EXPECT_EQ(s.rowSeparatorStyle, PDFStyleConfiguration::RowSeparatorStyle::line);

    D minimal = D::fallback();
    minimal.templateKind = D::Template::minimal;
    const PDFStyleConfiguration m = PDFStyleConfiguration::make(std::nullopt, minimal);
    EXPECT_EQ(m.titleStyle, PDFStyleConfiguration::TitleStyle::subduedGray);
    EXPECT_EQ(m.rowSeparatorStyle, PDFStyleConfiguration::RowSeparatorStyle::none);
    // The minimal template gives up both the separators and the shaded rows.
    EXPECT_FALSE(m.showAlternatingRows);
}

TEST(PDFStyleConfigurationTest, ShippedFamiliesAreUsedAndOthersFallBackToHelveticaNeue)
{
    // The names are zero-terminated UTF-16 literals, so they can be turned into a QString without
    // a length.
    struct Case
    {
        D::FontFamily family;
        const char16_t* regular;
        const char16_t* bold;
    };
    const Case cases[] = {
        { D::FontFamily::lato, u"Lato-Regular", u"Lato-Bold" },
        { D::FontFamily::roboto, u"Roboto-Regular", u"Roboto-Bold" },
        { D::FontFamily::openSans, u"OpenSans-Regular", u"OpenSans-Bold" },
        { D::FontFamily::montserrat, u"Montserrat-Regular", u"Montserrat-Bold" },
        { D::FontFamily::raleway, u"Raleway-Regular", u"Raleway-Bold" },
        { D::FontFamily::barlow, u"Barlow-Regular", u"Barlow-Bold" },
        { D::FontFamily::outfit, u"Outfit-Regular", u"Outfit-Bold" },
        // Drawn in a shipped open serif face under the family's own names.
        { D::FontFamily::timesNewRoman, u"TimesNewRomanPSMT", u"TimesNewRomanPS-BoldMT" },
        { D::FontFamily::palatino, u"Palatino-Roman", u"Palatino-Bold" },
        { D::FontFamily::georgia, u"Georgia", u"Georgia-Bold" },
        // Not shipped and no open face of its kind: Helvetica Neue's names.
        { D::FontFamily::futura, u"HelveticaNeue", u"HelveticaNeue-Bold" },
        { D::FontFamily::avenirNext, u"HelveticaNeue", u"HelveticaNeue-Bold" },
    };
    for (const Case& c : cases) {
        D design = D::standard();
        design.fontFamily = c.family;
        const PDFStyleConfiguration style = PDFStyleConfiguration::make(std::nullopt, design);
        // The family is added to the message because a failure inside the loop would not say which
        // case it was.
        EXPECT_EQ(style.fontName, QString::fromUtf16(c.regular)) << qPrintable(D::rawValue(c.family));
        EXPECT_EQ(style.boldFontName, QString::fromUtf16(c.bold)) << qPrintable(D::rawValue(c.family));
    }
}

TEST(HexColorTest, SpellingsOfOneColourGiveTheCanonicalText)
{
    // Covers a missing or doubled hash, small letters, blanks around and between the digits, and
    // the invisible zero-width space U+200B.
    const QString spellings[] = {
        u"#007AFF"_qs,
        u"007aff"_qs,
        u"  #007AFF  "_qs,
        u"00 7A FF"_qs,
        u"##007AFF"_qs,
        u"#00\u200B7A\u200BFF"_qs,
        u"\n#007aFf\t"_qs,
    };
    for (const QString& text : spellings) {
        EXPECT_EQ(HexColor::parse(text), u"#007AFF"_qs) << qPrintable(text);
        const std::optional<PDFColor> color = HexColor::makeColor(text);
        ASSERT_TRUE(color.has_value());
        EXPECT_DOUBLE_EQ(color->red, 0);
        // 7A is 7 * 16 + 10 = 122, and the channels run from 0 to 1.
        EXPECT_DOUBLE_EQ(color->green, 122 / 255.0);
        EXPECT_DOUBLE_EQ(color->blue, 1);
        EXPECT_DOUBLE_EQ(color->alpha, 1);
    }
}

TEST(HexColorTest, TextsThatAreNoColourKeepTheBaseAccent)
{
    // Three digits are not widened and seven are not cut. The last text begins with two full-width
    // zeros, which Unicode counts as digits but which are no hex digits here.
    for (const QString& text : { u"#0AF"_qs, u"#007AFF0"_qs, u"#007AFG"_qs, QString(), u"#"_qs, u"００7AFF"_qs }) {
        EXPECT_FALSE(HexColor::parse(text).has_value()) << qPrintable(text);
        EXPECT_EQ(PDFStyleConfiguration::make(text).primaryColor, PDFStyleConfiguration::base().primaryColor);
    }
    // Cleaning also removes the soft hyphen U+00AD and the line ending. The hash is gone from this
    // text, whereas parse returns it with one.
    EXPECT_EQ(HexColor::cleanedText(u"# 12\u00AD34 56\r\n"_qs), u"123456"_qs);
}
