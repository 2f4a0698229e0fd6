// Fonts resolve to the shipped faces; measuring, line breaking and drawing agree.
#include "PDFTestSupport.h"

#include "pdf/design/PDFFonts.h"
#include "pdf/render/PDFTextFrame.h"
#include "pdf/render/PDFTypesetter.h"

#include <gtest/gtest.h>

using D = DesignSettings;

TEST(PDFFontsTest, ShippedFamiliesAreAvailableByRegularAndBoldNames)
{
    ASSERT_TRUE(PDFFonts::registerApplicationFonts());
    for (D::FontFamily family : { D::FontFamily::helveticaNeue, D::FontFamily::lato, D::FontFamily::montserrat,
             D::FontFamily::openSans, D::FontFamily::raleway, D::FontFamily::roboto, D::FontFamily::barlow,
             D::FontFamily::outfit, D::FontFamily::timesNewRoman, D::FontFamily::palatino, D::FontFamily::georgia,
             D::FontFamily::baskerville, D::FontFamily::charter, D::FontFamily::didot })
        EXPECT_TRUE(PDFFonts::isAvailable(family)) << qPrintable(D::rawValue(family));
    for (D::FontFamily family : { D::FontFamily::arial, D::FontFamily::avenirNext, D::FontFamily::futura })
        EXPECT_FALSE(PDFFonts::isAvailable(family)) << qPrintable(D::rawValue(family));
}

TEST(PDFFontsTest, NamesResolveToTheFaceTheTextEngineLoads)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* loaded;
    };
    const Case cases[] = {
        { u"HelveticaNeue", u"LiberationSans" },
        { u"HelveticaNeue-Bold", u"LiberationSans-Bold" },
        { u"Helvetica Neue", u"LiberationSans" },
        { u"Lato-Regular", u"Lato-Regular" },
        { u"Lato-Bold", u"Lato-Bold" },
        { u"Roboto-Bold", u"Roboto-Bold" },
        { u"Montserrat-Bold", u"Montserrat-Bold" },
        { u"OpenSans-Regular", u"OpenSans" },
        { u"OpenSans-Bold", u"OpenSans-Bold" },
        { u"Barlow-Regular", u"Barlow-Regular" },
        { u"Barlow-Bold", u"Barlow-Bold" },
        { u"Outfit-Regular", u"Outfit-Regular" },
        { u"Outfit-Bold", u"Outfit-Bold" },
        // Serif families stay serif: Times and Palatino in their metric-compatible open faces.
        { u"TimesNewRomanPSMT", u"LiberationSerif" },
        { u"TimesNewRomanPS-BoldMT", u"LiberationSerif-Bold" },
        { u"Palatino-Roman", u"P052-Roman" },
        { u"Palatino-Bold", u"P052-Bold" },
        { u"Georgia", u"LiberationSerif" },
        { u"Georgia-Bold", u"LiberationSerif-Bold" },
        // Unknown names draw in Liberation Sans of the weight the name suggests.
        { u"Futura-Medium", u"LiberationSans" },
        { u"Futura-Bold", u"LiberationSans-Bold" },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(PDFFonts::loadedPostScriptName(name), QString::fromUtf16(c.loaded)) << qPrintable(name);
    }
    EXPECT_FALSE(PDFFonts::exactFace(u"Futura-Medium"_qs).has_value());
}

TEST(PDFTypesetterTest, WidthsAreTheFontsOwnAndScaleWithTheSize)
{
    const PDFFont regular { u"HelveticaNeue"_qs, 10 };
    const double width = PDFTypesetter::textWidth(u"Rechnung"_qs, regular);
    // The advance widths of Liberation Sans (2048 units per em): R 1479, c 1024, e h n u g 1139 each.
    EXPECT_NEAR(width, (1479 + 1024 + 6 * 1139) / 2048.0 * 10, 1e-6);
    EXPECT_NEAR(PDFTypesetter::textWidth(u"Rechnung"_qs, { regular.name, 20 }), 2 * width, 0.01);
    EXPECT_GT(PDFTypesetter::textWidth(u"Rechnung"_qs, { u"HelveticaNeue-Bold"_qs, 10 }), width);
    // Trailing blanks count, as in a typeset line.
    EXPECT_GT(PDFTypesetter::textWidth(u"Rechnung "_qs, regular), width);
    EXPECT_EQ(PDFTypesetter::textWidth(QString(), regular), 0);
}

TEST(PDFTypesetterTest, LinesBreakAfterBlanksButNeverAtNoBreakCharacters)
{
    const PDFFont font { u"HelveticaNeue"_qs, 10 };
    const QString text = u"IBAN: DE89 3704 0044 0532 0130 00"_qs;
    const double width = PDFTypesetter::textWidth(u"IBAN: DE89 3704 0044"_qs, font) + 1;
    const QList<int> plain = PDFTypesetter::lineEnds(text, font, width);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(text.left(plain.first()), u"IBAN: DE89 3704 0044 "_qs);

    // With no-break spaces inside the number the only break is after the label.
    const QString layout = u"IBAN: DE89\u00A03704\u00A00044\u00A00532\u00A00130\u00A000"_qs;
    const QList<int> kept = PDFTypesetter::lineEnds(layout, font, PDFTypesetter::textWidth(layout, font) - 1);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.first(), 6);

    // A word wider than the line is broken inside, with at least one character per line.
    const QList<int> narrow = PDFTypesetter::lineEnds(u"Donaudampfschifffahrt"_qs, font, 1);
    EXPECT_GT(narrow.size(), 10);
    for (qsizetype i = 1; i < narrow.size(); ++i)
        EXPECT_GT(narrow.at(i), narrow.at(i - 1));
    EXPECT_EQ(narrow.last(), 21);
}

TEST(PDFTypesetterTest, TruncationKeepsTheLongestBeginningThatFitsWithTheEllipsis)
{
    const PDFFont font { u"HelveticaNeue"_qs, 10 };
    const QString ellipsis = u"…"_qs;
    // Letters and characters outside the basic plane (two code units each) alike.
    for (const QString& text : { u"Annahmestelle Zürich Hauptbahnhof"_qs, u"Café 😀😀😀😀😀😀 Bern"_qs }) {
        const double full = PDFTypesetter::textWidth(text, font);
        EXPECT_EQ(PDFTextFrame::truncated(text, font, full), text);
        for (const double width : { full - 0.5, full / 2, full / 5 }) {
            const QString cut = PDFTextFrame::truncated(text, font, width);
            ASSERT_TRUE(cut.endsWith(ellipsis)) << qPrintable(cut);
            const QString kept = cut.chopped(1);
            EXPECT_TRUE(text.startsWith(kept)) << qPrintable(cut);
            EXPECT_LE(PDFTypesetter::textWidth(cut, font), width) << qPrintable(cut);
            EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate()) << qPrintable(cut);
            // One more whole character would not fit.
            const qsizetype next = kept.size() + (text.at(kept.size()).isHighSurrogate() ? 2 : 1);
            EXPECT_GT(PDFTypesetter::textWidth(text.left(next) + ellipsis, font), width) << qPrintable(cut);
        }
    }
    // Too narrow for any character: the ellipsis alone.
    EXPECT_EQ(PDFTextFrame::truncated(u"Rechnung"_qs, font, 1), ellipsis);
}
