// The logo place and the fitting of the sender line.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFHeaderComponent.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/render/PDFTypesetter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Checks where a logo is placed, how the sender line is made to fit, where the content begins and
// how stored logo bytes become an image. Most tests set up a header component by hand or call its
// static helpers with a layout and a style, so no company is needed. The fixture at the end goes
// the whole way instead: it stores a logo on the company and lets the design decide what the
// finished header shows. Coordinates are in points with the origin at the bottom left, so a larger
// y is higher on the page.
constexpr double maxWidth = 85 * 2.83465;

// Sets nothing but the image. A size of 0 × 0 makes a null QImage, so that call gives a header
// whose logo is present but has no pixels.
PDFHeaderComponent withLogo(int width, int height)
{
    PDFHeaderComponent header;
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(Qt::black);
    header.logoImage = logo;
    return header;
}

} // namespace

TEST(PDFHeaderComponentTest, LogoWithoutFrameSitsInTheTopRightCornerNeverEnlarged)
{
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    const std::optional<PDFRect> wide = withLogo(400, 100).logoRect(layout, style);
    ASSERT_TRUE(wide.has_value());
    // 400 × 100 pixels are scaled by 0.375 to 150 × 37.5. The right edge is 395.28 + 150 = 545.28,
    // which is 50 short of the page width of 595.28, and the top edge is 50 below the page top.
    EXPECT_EQ(*wide, (PDFRect { 395.28, 841.89 - 50 - 37.5, 150, 37.5 }));
    const std::optional<PDFRect> small = withLogo(50, 20).logoRect(layout, style);
    // Below the limits one pixel counts as one point: 50 × 20 stays 50 × 20, and x is 595.28 - 50
    // - 50 = 495.28.
    EXPECT_EQ(*small, (PDFRect { 495.28, 841.89 - 70, 50, 20 }));
    EXPECT_FALSE(PDFHeaderComponent {}.logoRect(layout, style).has_value());
    // An image without pixels counts as no logo.
    EXPECT_FALSE(withLogo(0, 0).logoRect(layout, style).has_value());
}

TEST(PDFHeaderComponentTest, LogoInAFrameTouchesItsTopEdge)
{
    DesignSettings design = DesignSettings::standard();
    design.logoPosition = DesignSettings::LogoPosition::center;
    design.logoSize = DesignSettings::LogoSize::l;
    // The logo's position and size reach logoRect() only through the layout, because the base
    // style knows nothing of this design. A changed design therefore needs a new layout, as
    // further down for the left position.
    const PDFPageLayout layout = PDFPageLayout::make(design, false);
    const std::optional<PDFRect> rect = withLogo(100, 30).logoRect(layout, PDFStyleConfiguration::base());
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->midX(), 595.28 / 2, 1e-9);
    EXPECT_NEAR(rect->maxY(), 841.89 - 50, 1e-9);
    // The frame of the large size has room for more, but the logo keeps its 100 points.
    EXPECT_DOUBLE_EQ(rect->width, 100);

    design.logoPosition = DesignSettings::LogoPosition::left;
    const std::optional<PDFRect> tall
        = withLogo(100, 300).logoRect(PDFPageLayout::make(design, false), PDFStyleConfiguration::base());
    EXPECT_DOUBLE_EQ(tall->x, 50);
    // Here the height is the limit: 300 is brought down to the height of the frame, while x stays
    // at the left margin of 50.
    EXPECT_NEAR(tall->height, 69.55925, 1e-9);
}

TEST(PDFHeaderComponentTest, SenderLineShrinksInTenthsThenShortensTheName)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    const QString address = u"Lindenstraße 12 \u00B7 10115 Berlin"_qs;

    // The result is the text together with the font to draw it in. A line that fits keeps the
    // starting size of 6.5 pt.
    const auto [fits, fitsFont] = PDFHeaderComponent::fittedSenderLine(u"Sommer"_qs, address, style, maxWidth);
    EXPECT_EQ(fits, u"Sommer \u00B7 Lindenstraße 12 \u00B7 10115 Berlin"_qs);
    EXPECT_DOUBLE_EQ(fitsFont.size, 6.5);

    // Slightly too long: a smaller size in whole tenths, the text unchanged.
    QString name = u"Sommer"_qs;
    // Lengthens the name word by word until the line is more than 5 % too wide at 6.5 pt.
    // Shrinking to 5 pt can make up for about 30 % (6.5 / 5 = 1.3), so this overhang should be
    // solved by the size alone.
    while (PDFTypesetter::textWidth(name + u" \u00B7 "_qs + address, style.regular(6.5)) <= maxWidth * 1.05)
        name += u" Sommer"_qs;
    const auto [smaller, smallerFont] = PDFHeaderComponent::fittedSenderLine(name, address, style, maxWidth);
    EXPECT_EQ(smaller, name + u" \u00B7 "_qs + address);
    EXPECT_LT(smallerFont.size, 6.5);
    EXPECT_GE(smallerFont.size, 5);
    // Ten times the size has to be a whole number; the tolerance is there because tenths have no
    // exact binary form.
    EXPECT_NEAR(smallerFont.size * 10, std::round(smallerFont.size * 10), 1e-9);
    EXPECT_LE(PDFTypesetter::textWidth(smaller, smallerFont), maxWidth);
    // The next tenth up would not have fitted.
    EXPECT_GT(PDFTypesetter::textWidth(smaller, { smallerFont.name, smallerFont.size + 0.1 }), maxWidth);

    // Far too long: 5 pt and the name shortened before the address, which stays whole, never a
    // blank before the ellipsis.
    const QString longName
        = u"Bäckerei und Konditorei Sonnenschein Inhaberin Anna Sommer Filiale Mitte am Alexanderplatz Eingang B"_qs;
    const auto [shortened, shortFont] = PDFHeaderComponent::fittedSenderLine(longName, address, style, maxWidth);
    EXPECT_DOUBLE_EQ(shortFont.size, 5);
    EXPECT_TRUE(shortened.endsWith(u"\u2026 \u00B7 "_qs + address)) << qPrintable(shortened);
    EXPECT_FALSE(shortened.contains(u" \u2026"_qs)) << qPrintable(shortened);
    EXPECT_LE(PDFTypesetter::textWidth(shortened, shortFont), maxWidth);

    // An address too long on its own: the whole line is cut with an ellipsis.
    const QString hugeAddress = QString(u"Straße "_qs).repeated(40);
    const auto [cut, cutFont] = PDFHeaderComponent::fittedSenderLine(u"A"_qs, hugeAddress, style, maxWidth);
    EXPECT_TRUE(cut.endsWith(u"\u2026"_qs));
    EXPECT_LE(PDFTypesetter::textWidth(cut, cutFont), maxWidth);
}

TEST(PDFHeaderComponentTest, DrawReturnsTheContentTopWhateverTheAddress)
{
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    PDFCanvas canvas = PDFCanvas::measuring();
    PDFHeaderComponent header;
    header.showSenderLine = false;
    EXPECT_DOUBLE_EQ(header.draw(canvas, layout, PDFStyleConfiguration::base()), 841.89 - 93 * 2.83465);
    // Eight lines must not push the content down: the top stays at 841.89 - 263.62 = 578.27, the
    // same as with no address set.
    header.clientAddress = u"A\nB\nC\nD\nE\nF\nG\nH"_qs;
    EXPECT_DOUBLE_EQ(header.draw(canvas, layout, PDFStyleConfiguration::base()), 841.89 - 93 * 2.83465);
}

TEST(PDFHeaderComponentTest, PDFLogosAreRasterisedWithTheirLongerSideAt1024Pixels)
{
    // A landscape PDF page of 200 × 100 pt with a red square in the left half.
    QByteArray pdf;
    {
        PDFPageLayout page;
        page.pageWidth = 200;
        page.pageHeight = 100;
        // No company and no footer, so the square is the only thing drawn on the page.
        PDFTemplateRenderer renderer(page, PDFStyleConfiguration::base(), PDFFooterComponent(nullptr, std::nullopt),
            std::nullopt, PDFTemplateRenderer::FooterMode::none);
        PDFCanvas* canvas = renderer.beginDocument().value();
        renderer.beginPage();
        canvas->fillRect(PDFRect { 0, 0, 100, 100 }, PDFColor { 1, 0, 0, 1 });
        renderer.endPage();
        // The bytes are complete only once the document has ended, and they outlive the renderer,
        // which goes at the end of this block.
        pdf = renderer.endDocument().value();
    }
    const std::optional<QImage> logo = PDFHeaderComponent::logoImageFrom(pdf);
    ASSERT_TRUE(logo.has_value());
    // The longer side of 200 pt becomes 1024 pixels, a factor of 5.12, and the 100 pt of the
    // shorter side become 512.
    EXPECT_EQ(logo->size(), QSize(1024, 512));
    // Pixel 100 is about 19.5 pt from the left and so inside the square, whose edge lies at pixel
    // 512; pixel 900 below is about 176 pt and outside it.
    EXPECT_EQ(logo->pixelColor(100, 256).red(), 255);
    // The rest of the page stays transparent.
    EXPECT_EQ(logo->pixelColor(900, 256).alpha(), 0);
}

TEST(PDFHeaderComponentTest, StoredLogosAreReadUpright)
{
    QImage wide(40, 10, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wide.save(&buffer, "PNG"));
    const std::optional<QImage> read = PDFHeaderComponent::logoImageFrom(png);
    ASSERT_TRUE(read.has_value());
    // A pixel image keeps its own size; only PDF logos are brought to 1024 pixels.
    EXPECT_EQ(read->size(), QSize(40, 10));
    // Turned by its stored orientation: a JPEG whose EXIF says "rotate 90°" comes out upright.
    QByteArray jpeg;
    QBuffer jpegBuffer(&jpeg);
    jpegBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wide.save(&jpegBuffer, "JPEG"));
    // An APP1 segment with a little-endian TIFF header and one entry: Orientation (0x0112) = 6.
    const QByteArray exif = QByteArray::fromHex("FFE10022457869660000"
                                                "49492A0008000000"
                                                "0100"
                                                "12010300"
                                                "01000000"
                                                "06000000"
                                                "00000000");
    // A JPEG begins with a two-byte start marker. The segment goes directly behind it, ahead of
    // everything the encoder wrote.
    jpeg.insert(2, exif);
    const std::optional<QImage> turned = PDFHeaderComponent::logoImageFrom(jpeg);
    ASSERT_TRUE(turned.has_value());
    // Width and height have changed places, so the rotation was applied to the pixels and not
    // merely noted.
    EXPECT_EQ(turned->size(), QSize(10, 40));

    // Bytes that are no image, bytes that only begin like a PDF and no bytes at all each give an
    // empty result, which the caller can treat like a missing logo.
    EXPECT_FALSE(PDFHeaderComponent::logoImageFrom(QByteArray("kein Bild")).has_value());
    EXPECT_FALSE(PDFHeaderComponent::logoImageFrom(QByteArray("%PDF-1.4 kaputt")).has_value());
    EXPECT_FALSE(PDFHeaderComponent::logoImageFrom(QByteArray()).has_value());
}

// Has its own name because googletest does not let one suite mix TEST and TEST_F, and the tests
// above use plain TEST.
class PDFHeaderForDocumentTest : public PDFCompanyTest
{
};

TEST_F(PDFHeaderForDocumentTest, TheLetterheadDecidesAboutLogoAndSenderLine)
{
    QImage logo(30, 10, QImage::Format_RGB32);
    logo.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    company->setLogoData(png);

    DesignSettings design = DesignSettings::standard();
    design.letterhead.hideLogo = true;
    design.letterhead.hideSenderLine = true;
    // The switches count only while the letterhead is enabled.
    PDFHeaderComponent header = PDFHeaderComponent::forDocument(*company, design, u"Kunde"_qs, u"Kunde\nWeg 1"_qs);
    ASSERT_TRUE(header.logoImage.has_value());
    EXPECT_EQ(header.logoImage->size(), QSize(30, 10));
    EXPECT_TRUE(header.showSenderLine);
    EXPECT_EQ(header.company, company);
    EXPECT_EQ(header.clientAddress, u"Kunde\nWeg 1"_qs);

    design.letterhead.enabled = true;
    // The component takes over the decision when it is made, so the changed design needs a new
    // one.
    header = PDFHeaderComponent::forDocument(*company, design, u"Kunde"_qs, u"Kunde\nWeg 1"_qs);
    EXPECT_FALSE(header.logoImage.has_value());
    EXPECT_FALSE(header.showSenderLine);

    company->setLogoData(QByteArray("kaputt"));
    // Unreadable logo data leaves the header without a logo instead of failing. The standard
    // design hides nothing, so the data alone is the reason.
    EXPECT_FALSE(PDFHeaderComponent::forDocument(*company, DesignSettings::standard(), {}, {}).logoImage.has_value());
}
