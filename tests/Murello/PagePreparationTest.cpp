// Paper found on a scanner's background, skew levelled, light evened out, and recognised words placed back
// where they stand in the source image.
#include "Murello/PagePreparation.h"
#include "Murello/TextRecognizer.h"
#include "MadePhotos.h"
#include "ScannerLid.h"
#include "TestDocumentsSupport.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cairo.h>
#include <tesseract/baseapi.h>

#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Murello;
using TestDocuments::finishedImage;

namespace {

const QStringList receiptLines { u"Getränkemarkt Sonnenschein"_qs, u"Bahnhofstraße 17"_qs, u"33102 Paderborn"_qs,
    u"Mineralwasser 6x1,5 l 3,49"_qs, u"Apfelschorle 1,0 l 1,19"_qs, u"SUMME EUR 4,68"_qs, u"Bar 5,00"_qs,
    u"Rückgeld 0,32"_qs, u"Datum 04.05.2020 09:52"_qs };

struct Drawn
{
    QImage image;
    // Where each line's text was drawn, in source pixels (before turning).
    QList<QPointF> lineStarts;
};

// The receipt's lines drawn in the context's frame from (x, y) on, one every spacing pixels, and the image.
Drawn drawnLines(cairo_t *cr, cairo_surface_t *surface, double x, double y, double spacing)
{
    Drawn drawn;
    for (qsizetype i = 0; i < receiptLines.size(); ++i) {
        double startX = x;
        double startY = y + double(i) * spacing;
        cairo_move_to(cr, startX, startY);
        cairo_show_text(cr, receiptLines[i].toUtf8().constData());
        cairo_user_to_device(cr, &startX, &startY);
        drawn.lineStarts.append(QPointF(startX, startY));
    }
    drawn.image = finishedImage(cr, surface);
    return drawn;
}

// A narrow receipt of dark print on pale paper, turned by the angle, lying on a grey and black scanner lid;
// its lines begin margin pixels from the paper's left edge, one every spacing pixels.
Drawn scannedReceipt(double degrees, double margin = 30, double spacing = 60, double paperWidth = 620,
    double fontSize = 30, double paperHeight = 1500)
{
    const int width = 1800;
    const int height = 2400;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 30 / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 165 / 255.0, 160 / 255.0, 150 / 255.0);
    cairo_rectangle(cr, 600, 0, 1200, 2400);
    cairo_fill(cr);
    cairo_translate(cr, 1150, 150);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_set_source_rgb(cr, 222 / 255.0, 222 / 255.0, 218 / 255.0);
    cairo_rectangle(cr, 0, 0, paperWidth, paperHeight);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize);
    cairo_set_source_rgb(cr, 55 / 255.0, 55 / 255.0, 55 / 255.0);
    return drawnLines(cr, surface, margin, 90, spacing);
}

// The receipt's lines turned by the angle about (600, 500) on a page of white, as a receipt scanned on a white
// lid shows: the paper does not stand out from the lid.
Drawn printedAskewOnWhite(double degrees)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1800, 2400);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 600, 500);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 30);
    cairo_set_source_rgb(cr, 50 / 255.0, 50 / 255.0, 50 / 255.0);
    return drawnLines(cr, surface, 0, 0, 70);
}

// The receipt's lines in dark print at the font size on white paper, and where each line's text was drawn.
Drawn printedPage(double fontSize)
{
    const int width = int(std::ceil(fontSize * 18));
    const int height = int(std::ceil(fontSize * 2 * double(receiptLines.size() + 2)));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize);
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 40 / 255.0);
    Drawn drawn;
    for (qsizetype i = 0; i < receiptLines.size(); ++i) {
        const QPointF start(fontSize, fontSize * 2 * double(i + 2));
        cairo_move_to(cr, start.x(), start.y());
        cairo_show_text(cr, receiptLines[i].toUtf8().constData());
        drawn.lineStarts.append(start);
    }
    drawn.image = finishedImage(cr, surface);
    return drawn;
}

// Words the recognition tests look for, one from each part of the receipt.
const QStringList checkedWords { u"Paderborn"_qs, u"Mineralwasser"_qs, u"SUMME"_qs, u"04.05.2020"_qs };

// The index of the receipt line that holds the text.
qsizetype lineOf(const QString &text)
{
    return std::find_if(receiptLines.cbegin(), receiptLines.cend(), [&text](const QString &l) { return l.contains(text); })
        - receiptLines.cbegin();
}

// The recognised word that reads the text, null when none does.
const TextWord *wordRead(const Recognition &recognition, const QString &text)
{
    const auto word = std::find_if(
        recognition.words.cbegin(), recognition.words.cend(), [&text](const TextWord &w) { return w.text == text; });
    return word == recognition.words.cend() ? nullptr : &*word;
}


// A receipt of the size drawn flat: lines of print, a dashed rule across the paper and a solid square mark
// in the right margin, dark on pale paper.
struct FlatReceipt
{
    QImage image;
    QRectF rule;
    QRectF mark;
};

// With print touching the edge, a bar from the paper's left edge inwards on every other line and a dashed
// line along its bottom edge, as on a receipt cut close to its print.
FlatReceipt flatReceipt(bool printAtTheEdges = false)
{
    const int width = 700;
    const int height = 1500;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 236 / 255.0, 236 / 255.0, 232 / 255.0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 28);
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 40 / 255.0);
    for (qsizetype i = 0; i < receiptLines.size(); ++i) {
        cairo_move_to(cr, 40, 120 + double(i) * 80);
        cairo_show_text(cr, receiptLines[i].toUtf8().constData());
    }
    FlatReceipt flat;
    flat.rule = QRectF(40, 1000, 620, 6);
    for (double x = flat.rule.left(); x < flat.rule.right(); x += 20)
        cairo_rectangle(cr, x, flat.rule.top(), 14, flat.rule.height());
    if (printAtTheEdges) {
        for (double y = 30; y < height - 30; y += 60)
            cairo_rectangle(cr, 0, y, 35, 30);
        for (double x = 0; x < width; x += 40)
            cairo_rectangle(cr, x, height - 12, 20, 12);
    }
    flat.mark = QRectF(590, 300, 50, 50);
    cairo_rectangle(cr, flat.mark.x(), flat.mark.y(), flat.mark.width(), flat.mark.height());
    cairo_fill(cr);
    flat.image = finishedImage(cr, surface);
    return flat;
}

// The flat receipt photographed at a slant: its corners (clockwise from the top left) lie at the points of
// a darker table of 1400 by 2000 pixels. The transform takes the flat receipt's pixels to the photo's.
struct SlantedPhoto
{
    QImage gray;
    QTransform flatToPhoto;
};

SlantedPhoto slantedPhoto(const FlatReceipt &flat, const std::array<QPointF, 4> &corners)
{
    QImage photo(1400, 2000, QImage::Format_RGB32);
    photo.fill(QColor(107, 74, 46));
    const QRectF page(QPointF(0, 0), QSizeF(flat.image.size()));
    SlantedPhoto slanted;
    const QPolygonF flatCorners { page.topLeft(), page.topRight(), page.bottomRight(), page.bottomLeft() };
    const QPolygonF photoCorners { corners[0], corners[1], corners[2], corners[3] };
    EXPECT_TRUE(QTransform::quadToQuad(flatCorners, photoCorners, slanted.flatToPhoto));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(slanted.flatToPhoto);
    painter.drawImage(QPointF(0, 0), flat.image);
    painter.end();
    slanted.gray = photo.convertToFormat(QImage::Format_Grayscale8);
    return slanted;
}

// The rectangle of the flat receipt where the transform takes it in the photo, as a box upright there.
QRectF boxInPhoto(const QTransform &flatToPhoto, const QRectF &flat)
{
    return flatToPhoto.map(QPolygonF { flat.topLeft(), flat.topRight(), flat.bottomRight(), flat.bottomLeft() })
        .boundingRect();
}

// The bounding box of the pixels darker than mid grey inside the window, null when there are none.
QRect darkBox(const QImage &gray, const QRect &window)
{
    QRect box;
    const QRect inside = window.intersected(gray.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (line[x] < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The middle row of the dark pixels of a column inside the rows from top to bottom.
double darkMiddle(const QImage &gray, int column, int top, int bottom)
{
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, top); y <= std::min(bottom, gray.height() - 1); ++y) {
        if (gray.constScanLine(y)[column] < 128) {
            sum += y;
            ++count;
        }
    }
    return count ? sum / count : -1;
}

} // namespace

TEST(PagePreparationTest, FindsThePaperOnTheScannerBackground)
{
    // Evenly lit, and as a photo lit from above: the light falls off to 55 % towards the image's foot, on
    // paper and background alike. There the paper's lower half was darker than its white less the
    // background's contrast, and the paper found ended halfway down the receipt, with all its print below.
    for (const double falloff : { 0.0, 0.45 }) {
        const QImage gray = litFromAbove(scannedReceipt(0).image, falloff);
        const QRect paper = findPaper(gray);
        // The paper spans 1150..1770 and 150..1650; the crop keeps inside it, off the background's border, and
        // loses no more than the paper's blank margin.
        EXPECT_GE(paper.left(), 1150) << falloff;
        EXPECT_LE(paper.left(), 1175) << falloff;
        EXPECT_LE(paper.right(), 1769) << falloff;
        EXPECT_GE(paper.right(), 1745) << falloff;
        EXPECT_GE(paper.top(), 150) << falloff;
        EXPECT_LE(paper.top(), 175) << falloff;
        EXPECT_LE(paper.bottom(), 1649) << falloff;
        EXPECT_GE(paper.bottom(), 1625) << falloff;
        // The background beside it holds no print: the paper's frame stands.
        EXPECT_FALSE(preparePage(gray).printElsewhere) << falloff;
    }
}

TEST(PagePreparationTest, PrintRunningCloseToThePapersEdgesStaysInTheCrop)
{
    // Till print runs to within a millimetre of the paper's edge; a crop that keeps a safe distance from the edge
    // as the reduced search found it cut the first letter off every line.
    QImage gray(1800, 2400, QImage::Format_Grayscale8);
    gray.fill(30);
    for (int y = 150; y < 1650; ++y) {
        uchar *line = gray.scanLine(y);
        std::fill(line + 1150, line + 1770, uchar(222));
        if (y >= 300 && y < 1500 && y % 40 < 25) {
            std::fill(line + 1156, line + 1161, uchar(50));
            std::fill(line + 1760, line + 1765, uchar(50));
        }
    }
    for (int x = 1300; x < 1600; ++x) {
        gray.scanLine(156)[x] = 50;
        gray.scanLine(1644)[x] = 50;
    }
    const QRect paper = findPaper(gray);
    EXPECT_GE(paper.left(), 1150);
    EXPECT_LE(paper.left(), 1156);
    EXPECT_GE(paper.right(), 1764);
    EXPECT_LE(paper.right(), 1769);
    EXPECT_GE(paper.top(), 150);
    EXPECT_LE(paper.top(), 156);
    EXPECT_GE(paper.bottom(), 1644);
    EXPECT_LE(paper.bottom(), 1649);
}

TEST(PagePreparationTest, AnImageThatIsAllPaperStaysWhole)
{
    QImage page(800, 1000, QImage::Format_Grayscale8);
    page.fill(235);
    for (int y = 100; y < 130; ++y)
        std::fill_n(page.scanLine(y) + 100, 400, uchar(40));
    EXPECT_EQ(findPaper(page), QRect(0, 0, 800, 1000));
    const PreparedPage prepared = preparePage(page);
    EXPECT_EQ(prepared.paper, QRect(0, 0, 800, 1000));
    EXPECT_EQ(prepared.skewDegrees, 0);
    // The pale paper becomes white and the print stays dark.
    EXPECT_GE(prepared.image.pixelColor(50, 50).red(), 250);
    EXPECT_LT(prepared.image.pixelColor(300, 115).red(), 60);
}

TEST(PagePreparationTest, PixelsKeepTheirColumnsThroughThePreparation)
{
    // Pixels move to and from the image library four at a time and the rest of a line one by one: a stroke
    // two pixels wide at the start of a group of four, and one in the last pixels of a line 803 wide, must
    // come back in their own columns.
    QImage page(803, 400, QImage::Format_Grayscale8);
    page.fill(235);
    for (int y = 100; y < 300; ++y) {
        uchar *line = page.scanLine(y);
        line[100] = line[101] = 40;
        line[801] = line[802] = 40;
    }
    const PreparedPage prepared = preparePage(page);
    ASSERT_EQ(prepared.image.size(), page.size());
    ASSERT_EQ(prepared.skewDegrees, 0);
    const uchar *line = prepared.image.constScanLine(200);
    for (const int dark : { 100, 101, 801, 802 })
        EXPECT_LT(line[dark], 100) << dark;
    for (const int light : { 99, 102, 103, 800 })
        EXPECT_GT(line[light], 150) << light;
}

TEST(PagePreparationTest, LevelsASkewedReceiptAndMapsBoxesBack)
{
    // The receipt is drawn turned clockwise about its corner at (1150, 150).
    for (const double degrees : { 2.5, -1.2 }) {
        const Drawn drawn = scannedReceipt(degrees);
        const PreparedPage prepared = preparePage(drawn.image.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_NEAR(prepared.paperTurnDegrees + prepared.skewDegrees, -degrees, 0.3) << degrees;
        EXPECT_LT(prepared.image.width(), 640) << degrees;
        // The prepared image, turned back, covers the paper where it was drawn: its centre on the paper's, its
        // frame as wide as the turned paper's less the crop's few pixels inside the edges.
        const double angle = degrees * M_PI / 180;
        const QPointF centre(1150 + 310 * std::cos(angle) - 750 * std::sin(angle), 150 + 310 * std::sin(angle) + 750 * std::cos(angle));
        const Rect whole = prepared.sourceBox(0, 0, prepared.image.width(), prepared.image.height());
        EXPECT_NEAR(whole.midX() * 1800, centre.x(), 6) << degrees;
        EXPECT_NEAR(whole.midY() * 2400, centre.y(), 6) << degrees;
        const double turnedWidth = std::abs(std::cos(angle)) * 620 + std::abs(std::sin(angle)) * 1500;
        EXPECT_NEAR(whole.width * 1800, turnedWidth, 30) << degrees;
    }
}

TEST(PagePreparationTest, StandsAReceiptLyingWellAskewUpright)
{
    struct Case
    {
        double degrees;
        QSize paper;
    };
    // A till roll laid on the scanner at 20° fills less than half of its bounding box and is narrower than
    // half of it: its turn was refused, and its lines were read aslant. A short receipt so turned shows a
    // long stretch of its top and bottom edges among the rows its sides are measured in, and its sides were
    // not found.
    const Case cases[] { { 12, QSize(330, 1500) }, { 20, QSize(330, 1500) }, { 20, QSize(500, 650) },
        { 30, QSize(330, 1500) } };
    for (const auto &[degrees, paper] : cases) {
        const Drawn drawn = scannedReceipt(degrees, 20, 40, paper.width(), 14, paper.height());
        const PreparedPage prepared = preparePage(drawn.image.convertToFormat(QImage::Format_Grayscale8));
        const std::string name = std::to_string(degrees) + "° " + std::to_string(paper.height());
        EXPECT_NEAR(prepared.paperTurnDegrees + prepared.skewDegrees, -degrees, 0.5) << name;
        EXPECT_NEAR(prepared.image.width(), paper.width(), 20) << name;
        EXPECT_NEAR(prepared.image.height(), paper.height(), 50) << name;
    }
}

TEST(PagePreparationTest, PrintOnAWhiteLidLyingWellAskewIsLevelledAndMapsBack)
{
    // Without paper standing out to stand upright, print turned further than the skew search's seven degrees
    // was read aslant, and next to nothing came of it.
    for (const double degrees : { 12.0, -20.0 }) {
        const Drawn drawn = printedAskewOnWhite(degrees);
        const PreparedPage prepared = preparePage(drawn.image.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_NEAR(prepared.skewDegrees, -degrees, 0.5) << degrees;
        const Recognition recognition = recognize(drawn.image, { u"de-DE"_qs }, true, false);
        for (const QString &text : checkedWords) {
            const TextWord *word = wordRead(recognition, text);
            ASSERT_NE(word, nullptr) << qPrintable(text) << " " << degrees;
            // The line's start, where the drawing began its baseline, lies at the box of its first word.
            const QPointF start = drawn.lineStarts[lineOf(text)];
            const QRectF box(
                word->box.minX() * 1800, word->box.minY() * 2400, word->box.width * 1800, word->box.height * 2400);
            if (receiptLines[lineOf(text)].startsWith(text)) {
                EXPECT_LT(std::hypot(std::clamp(start.x(), box.left(), box.right()) - start.x(),
                              std::clamp(start.y(), box.top(), box.bottom()) - start.y()),
                    15)
                    << qPrintable(text) << " " << degrees;
            }
            EXPECT_TRUE(QRectF(0, 0, 1800, 2400).contains(box)) << qPrintable(text) << " " << degrees;
        }
    }
}

TEST(PagePreparationTest, WarpsPaperPhotographedAtASlantUprightAndMapsBoxesBack)
{
    struct Case
    {
        const char *name;
        std::array<QPointF, 4> corners;
    };
    const Case cases[] {
        // The top 6 % narrower, as a phone held a little back.
        { "mild keystone", { QPointF(371, 250), QPointF(1029, 250), QPointF(1050, 1750), QPointF(350, 1750) } },
        // The top 15 % narrower and pushed sideways.
        { "strong and sheared", { QPointF(460, 240), QPointF(1055, 260), QPointF(1070, 1760), QPointF(360, 1740) } },
        // The bottom narrower, the whole turned a little.
        { "bottom narrower and turned",
            { QPointF(330, 300), QPointF(1060, 270), QPointF(1040, 1780), QPointF(400, 1800) } },
    };
    const FlatReceipt flat = flatReceipt();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SlantedPhoto photo = slantedPhoto(flat, c.corners);
        const PreparedPage prepared = preparePage(photo.gray);
        ASSERT_TRUE(prepared.perspectiveCorrected);
        const QImage &image = prepared.image;
        // As wide and tall as the longer sides of the slanted paper, less the crop inside its edges.
        const auto longer = [&c](int a, int b, int d, int e) {
            return std::max(QLineF(c.corners[a], c.corners[b]).length(), QLineF(c.corners[d], c.corners[e]).length());
        };
        EXPECT_NEAR(image.width(), longer(0, 1, 3, 2), 20);
        EXPECT_NEAR(image.height(), longer(0, 3, 1, 2), 20);
        // Straight edges: no wedge of the table is left along any side of the prepared page.
        EXPECT_TRUE(darkBox(image, QRect(0, 0, image.width(), 2)).isNull());
        EXPECT_TRUE(darkBox(image, QRect(0, image.height() - 2, image.width(), 2)).isNull());
        EXPECT_TRUE(darkBox(image, QRect(0, 0, 2, image.height())).isNull());
        EXPECT_TRUE(darkBox(image, QRect(image.width() - 2, 0, 2, image.height())).isNull());
        // The rule across the paper runs level from one end to the other.
        const int ruleRow = int(flat.rule.center().y() * image.height() / flat.image.height());
        const double leftEnd = darkMiddle(image, int(image.width() * 0.1), ruleRow - 60, ruleRow + 60);
        const double rightEnd = darkMiddle(image, int(image.width() * 0.87), ruleRow - 60, ruleRow + 60);
        ASSERT_GT(leftEnd, 0);
        ASSERT_GT(rightEnd, 0);
        EXPECT_NEAR(leftEnd, rightEnd, 2);
        // The square mark comes out square and where it is on the paper.
        const QPointF markCentre(flat.mark.center().x() * image.width() / flat.image.width(),
            flat.mark.center().y() * image.height() / flat.image.height());
        const QRect mark = darkBox(image, QRect(markCentre.toPoint() - QPoint(60, 60), QSize(120, 120)));
        ASSERT_FALSE(mark.isNull());
        EXPECT_NEAR(mark.width(), mark.height(), 4);
        EXPECT_NEAR(mark.center().x(), markCentre.x(), 12);
        EXPECT_NEAR(mark.center().y(), markCentre.y(), 12);
        // The mark's box on the prepared page leads back to where the mark lies in the photo.
        const QRectF inPhoto = boxInPhoto(photo.flatToPhoto, flat.mark);
        const Rect back = prepared.sourceBox(mark.left(), mark.top(), mark.right() + 1, mark.bottom() + 1);
        EXPECT_NEAR(back.minX() * photo.gray.width(), inPhoto.left(), 4);
        EXPECT_NEAR(back.maxX() * photo.gray.width(), inPhoto.right(), 4);
        EXPECT_NEAR(back.minY() * photo.gray.height(), inPhoto.top(), 4);
        EXPECT_NEAR(back.maxY() * photo.gray.height(), inPhoto.bottom(), 4);
    }
}

TEST(PagePreparationTest, PrintTouchingThePapersEdgesDoesNotHideThem)
{
    // Where print runs up to the edge, the step from the table is to ink, not to paper: half of the left and the
    // bottom side show no edge of their own, and the line through the rest must still be the edge.
    const FlatReceipt flat = flatReceipt(true);
    const SlantedPhoto photo
        = slantedPhoto(flat, { QPointF(460, 240), QPointF(1055, 260), QPointF(1070, 1760), QPointF(360, 1740) });
    const PreparedPage prepared = preparePage(photo.gray);
    ASSERT_TRUE(prepared.perspectiveCorrected);
    const QImage &image = prepared.image;
    EXPECT_TRUE(darkBox(image, QRect(image.width() - 2, 0, 2, image.height())).isNull());
    EXPECT_TRUE(darkBox(image, QRect(0, 0, image.width(), 2)).isNull());
    // The bars at the left edge begin at the prepared page's left edge, less the crop inside it.
    const QRect bar = darkBox(image, QRect(0, image.height() * 4 / 5 - 40, 80, 80));
    ASSERT_FALSE(bar.isNull());
    EXPECT_LE(bar.left(), 1);
    EXPECT_NEAR(bar.right(), 35 * image.width() / flat.image.width() - prepared.uprightOffset.x(), 4);
    const QRectF inPhoto = boxInPhoto(photo.flatToPhoto, flat.mark);
    const QRect mark = darkBox(image, QRect(520, 220, 160, 160));
    const Rect back = prepared.sourceBox(mark.left(), mark.top(), mark.right() + 1, mark.bottom() + 1);
    EXPECT_NEAR(back.minX() * photo.gray.width(), inPhoto.left(), 4);
    EXPECT_NEAR(back.maxY() * photo.gray.height(), inPhoto.bottom(), 4);
}

TEST(PagePreparationTest, WordsReadFromASlantedPhotoStandWhereTheyLieInIt)
{
    const FlatReceipt flat = flatReceipt();
    const SlantedPhoto photo
        = slantedPhoto(flat, { QPointF(460, 240), QPointF(1055, 260), QPointF(1070, 1760), QPointF(360, 1740) });
    const Recognition recognition
        = recognize(photo.gray.convertToFormat(QImage::Format_RGB32), { u"de-DE"_qs }, true, false);
    for (const QString &text : checkedWords) {
        const TextWord *word = wordRead(recognition, text);
        ASSERT_NE(word, nullptr) << qPrintable(text);
        // The line's baseline, where the word starts on it, taken into the photo.
        const qsizetype line = lineOf(text);
        const QPointF start(40 + double(receiptLines[line].indexOf(text)) * 0.6 * 28, 120 + double(line) * 80);
        const QPointF inPhoto = photo.flatToPhoto.map(start);
        EXPECT_NEAR(word->box.minX() * photo.gray.width(), inPhoto.x(), 12) << qPrintable(text);
        EXPECT_NEAR(word->box.maxY() * photo.gray.height(), inPhoto.y(), 12) << qPrintable(text);
    }
}

TEST(PagePreparationTest, RectangularPaperIsNotWarped)
{
    // A flat scan, straight or lying askew, keeps its pixels: the turn serves paper lying askew.
    for (const double degrees : { 0.0, 2.5, -1.2 }) {
        const QImage gray = scannedReceipt(degrees).image.convertToFormat(QImage::Format_Grayscale8);
        const PreparedPage prepared = preparePage(gray);
        EXPECT_FALSE(prepared.perspectiveCorrected) << degrees;
        EXPECT_TRUE(prepared.warpedToPaper.isIdentity()) << degrees;
    }
    // The receipt photographed square on, on the table, is cut as it stands.
    const FlatReceipt flat = flatReceipt();
    const SlantedPhoto square
        = slantedPhoto(flat, { QPointF(350, 250), QPointF(1050, 250), QPointF(1050, 1750), QPointF(350, 1750) });
    const PreparedPage prepared = preparePage(square.gray);
    EXPECT_FALSE(prepared.perspectiveCorrected);
    EXPECT_GE(prepared.paper.left(), 350);
    EXPECT_LE(prepared.paper.left(), 360);
    EXPECT_LE(prepared.paper.right(), 1049);
    EXPECT_GE(prepared.paper.right(), 1040);
}

TEST(PagePreparationTest, PaperWhoseSideIsNotFoundIsNotWarped)
{
    const FlatReceipt flat = flatReceipt();
    // The paper runs off the photo's bottom: that side has no edge to fit, and no corner is guessed.
    const SlantedPhoto cut
        = slantedPhoto(flat, { QPointF(460, 600), QPointF(1055, 620), QPointF(1070, 2120), QPointF(360, 2100) });
    EXPECT_FALSE(preparePage(cut.gray).perspectiveCorrected);
    // A torn bottom edge, jagged, is no straight side either.
    SlantedPhoto torn
        = slantedPhoto(flat, { QPointF(460, 240), QPointF(1055, 260), QPointF(1070, 1760), QPointF(360, 1740) });
    for (int x = 300; x < 1100; ++x) {
        const int tooth = 1600 + std::abs((x % 60) - 30) * 3;
        for (int y = tooth; y < 1800; ++y)
            torn.gray.scanLine(y)[x] = 80;
    }
    EXPECT_FALSE(preparePage(torn.gray).perspectiveCorrected);
}

TEST(PagePreparationTest, PrintAtTheCornersOfAReceiptLyingAskewIsKept)
{
    // Cut just inside its edges where they run upright, paper lying 3° askew lost the first letters of the
    // lines at its top and bottom, where its left edge leans furthest in.
    const Drawn drawn = scannedReceipt(3, 12, 170);
    const Recognition recognition = recognize(drawn.image, { u"de-DE"_qs }, true, false);
    for (const QString &text : { u"Getränkemarkt"_qs, u"Rückgeld"_qs, u"Datum"_qs }) {
        const TextWord *word = wordRead(recognition, text);
        ASSERT_NE(word, nullptr) << qPrintable(text);
        const QPointF start = drawn.lineStarts[lineOf(text)];
        EXPECT_NEAR(word->box.minX() * drawn.image.width(), start.x(), 30) << qPrintable(text);
    }
}

TEST(PagePreparationTest, RecognisedWordsOfASkewedReceiptOnABackgroundStandWhereTheyWereDrawn)
{
    const Drawn drawn = scannedReceipt(2.5);
    const Recognition recognition = recognize(drawn.image, { u"de-DE"_qs }, true, false);
    for (const QString &text : checkedWords) {
        const TextWord *word = wordRead(recognition, text);
        ASSERT_NE(word, nullptr) << qPrintable(text);
        // The drawn line's baseline start lies at the word's lower edge, give or take a line's height.
        const QPointF start = drawn.lineStarts[lineOf(text)];
        EXPECT_NEAR(word->box.maxY() * drawn.image.height(), start.y(), 30) << qPrintable(text);
        EXPECT_GT(word->box.minX() * drawn.image.width(), 1100) << qPrintable(text);
        EXPECT_LT(word->box.maxX() * drawn.image.width(), 1800) << qPrintable(text);
    }
}

TEST(PagePreparationTest, MeasuresThePrintsCharacterHeight)
{
    // DejaVu Sans Mono's capitals and digits stand 0.73 of the font size, its small letters 0.55.
    struct Case
    {
        double fontSize;
        double least;
        double most;
    };
    for (const Case &c : { Case { 20, 10, 15 }, Case { 30, 16, 23 }, Case { 60, 32, 45 } }) {
        const PreparedPage page = preparePage(printedPage(c.fontSize).image.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_GE(page.textHeight, c.least) << c.fontSize;
        EXPECT_LE(page.textHeight, c.most) << c.fontSize;
    }
    QImage blank(600, 900, QImage::Format_Grayscale8);
    blank.fill(240);
    EXPECT_EQ(preparePage(blank).textHeight, 0);
}

// Blobs of a character's size stand in lines of print only beside two others: pairs alone are grain, wherever on the
// page they lie, the corner included, and of each row of three only the middle one counts.
TEST(PagePreparationTest, OnlyBlobsBesideTwoOthersCountAsPrintInLines)
{
    struct Case
    {
        const char *what;
        QPoint firstRow;
        int perRow;
        int inLines;
    };
    for (const Case &c : { Case { "pairs at the page's corner", { 6, 6 }, 2, 0 },
             Case { "pairs amid the page", { 300, 300 }, 2, 0 }, Case { "rows of three at the corner", { 6, 6 }, 3, 10 } }) {
        QImage page(800, 1100, QImage::Format_Grayscale8);
        page.fill(255);
        QPainter painter(&page);
        for (int row = 0; row < 10; ++row) {
            for (int i = 0; i < c.perRow; ++i)
                painter.fillRect(QRect(c.firstRow + QPoint(i * 15, row * 40), QSize(8, 12)), Qt::black);
        }
        painter.end();
        const PreparedPage prepared = preparePage(page);
        EXPECT_EQ(prepared.printedCharacters.blobs, 10 * c.perRow) << c.what;
        EXPECT_EQ(prepared.printedCharacters.inLines, c.inLines) << c.what;
    }
}

TEST(PagePreparationTest, TallPrintReadReducedStandsWhereItWasDrawn)
{
    // Print this tall is read from a reduced page; its words must still come back in the source's places.
    const Drawn drawn = printedPage(60);
    ASSERT_GT(preparePage(drawn.image.convertToFormat(QImage::Format_Grayscale8)).textHeight, 30);
    const Recognition recognition = recognize(drawn.image, { u"de-DE"_qs }, true, false);
    for (const QString &text : checkedWords) {
        const TextWord *word = wordRead(recognition, text);
        ASSERT_NE(word, nullptr) << qPrintable(text);
        const qsizetype line = lineOf(text);
        const QPointF start = drawn.lineStarts[line];
        // A monospaced character is 0.6 of the font size wide.
        const double column = double(receiptLines[line].indexOf(text)) * 0.6 * 60 + start.x();
        EXPECT_NEAR(word->box.maxY() * drawn.image.height(), start.y(), 20) << qPrintable(text);
        EXPECT_NEAR(word->box.minX() * drawn.image.width(), column, 20) << qPrintable(text);
        EXPECT_NEAR(word->box.width * drawn.image.width(), double(text.size()) * 0.6 * 60, 30) << qPrintable(text);
    }
}

TEST(PagePreparationTest, AReceiptThatAWhiteLidOutshinesIsReadFromTheWholeScan)
{
    // The lid, whiter than the greyish receipt running the scan's length, falls apart into its two sides, and the
    // paper search takes the left one, which holds the lid's scratches alone.
    const QImage scan = madeReceiptOnWhiteLid(7);
    const QRect found = findPaper(scan.convertToFormat(QImage::Format_Grayscale8));
    ASSERT_LT(found.right(), 780) << "the search no longer takes the lid for the paper";
    // Print lies more densely beside that piece than on it: its frame is doubted, and where the print lies is read
    // first: the receipt's print, from 780 across to 1725 at most, the lid's scratches on either side left out.
    const std::optional<QRect> print = preparePage(scan.convertToFormat(QImage::Format_Grayscale8)).printElsewhere;
    ASSERT_TRUE(print);
    EXPECT_GE(print->left(), 700);
    EXPECT_LE(print->left(), 850);
    EXPECT_GE(print->right(), 1300);
    EXPECT_LE(print->right(), 1800);
    const Recognition recognition = recognize(scan, { u"de-DE"_qs }, true, false);
    QStringList words;
    for (const TextWord &word : recognition.words)
        words.append(word.text);
    for (const QString &expected : { u"Frischmarkt"_qs, u"SUMME"_qs, u"12,34"_qs, u"14.03.2024"_qs })
        EXPECT_TRUE(words.contains(expected)) << qPrintable(expected) << ": " << qPrintable(words.join(u' '));
    EXPECT_LT(recognition.paper.width, 0.9) << "the paper read is where the print lies";
}

TEST(PagePreparationTest, ALegiblePageThePageAnalysisReadsNothingOfIsReadAgainOtherwise)
{
    // The receipt on a ribbed white lid: made ready, the page is the whole scan and plainly legible.
    const QImage scan = madeReceiptOnRibbedLid(5);
    const PreparedPage page = preparePage(scan.convertToFormat(QImage::Format_Grayscale8));
    ASSERT_EQ(page.paper, scan.rect()) << "no paper stands out on the lid";
    ASSERT_GE(page.printedCharacters.inLines, 100) << "the print promises a receipt's worth of characters";
    // The engine's own page analysis, reading the page made ready, reads next to nothing of the receipt: it takes the
    // ribs and the lines of print between them for a picture.
    tesseract::TessBaseAPI api;
    ASSERT_EQ(api.Init(nullptr, "deu", tesseract::OEM_LSTM_ONLY), 0);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(page.image.constBits(), page.image.width(), page.image.height(), 1, int(page.image.bytesPerLine()));
    api.SetSourceResolution(300);
    const std::unique_ptr<char[]> analysed(api.GetUTF8Text());
    const QString analysedText = QString::fromUtf8(analysed.get());
    for (const QString &word : { u"SUMME"_qs, u"12,34"_qs, u"Kassel"_qs })
        ASSERT_FALSE(analysedText.contains(word)) << "the page analysis reads the receipt now: " << qPrintable(analysedText);
    api.End();
    // Read short of its print, the same page is read again segmented otherwise, and the receipt is read.
    const Recognition recognition = recognize(scan, { u"de-DE"_qs }, true, false);
    QStringList words;
    for (const TextWord &word : recognition.words)
        words.append(word.text);
    for (const QString &expected : { u"Frischmarkt"_qs, u"Kassel"_qs, u"SUMME"_qs, u"12,34"_qs, u"20,00"_qs, u"14.03.2024"_qs })
        EXPECT_TRUE(words.contains(expected)) << qPrintable(expected) << ": " << qPrintable(words.join(u' '));
}

TEST(PagePreparationTest, APhotoOfNothingGivesNoWords)
{
    // Fine grain and coarse noise: made ready, the fine grain shows no print shaped like characters and is glanced
    // at as it came; the coarse noise passes for print of a small type and is read in full. Neither keeps a word.
    for (const auto &[spread, seed] : { std::pair { 20, 11u }, std::pair { 128, 13u } }) {
        const QImage photo = madeNoisePhoto(seed, 128, spread, QSize(1500, 2000));
        const Recognition recognition = recognize(photo, { u"de-DE"_qs }, true, false);
        QStringList words;
        for (const TextWord &word : recognition.words)
            words.append(word.text);
        EXPECT_TRUE(words.isEmpty()) << spread << ": " << qPrintable(words.join(u' '));
    }
}
