// Real till receipts scanned at 300 dpi (softmatic/vision-data, 2D/Receipts, CC-BY-4.0; see fixtures/receipts)
// read from the image file through recognition and analysis, where the recognition of the image is what is
// tested (the fields the analysis gives from the words read are the receipt cases of fixtures/cases): one lying
// uncropped on the scanner's background, a day under a barcode read again from its line of digits, a
// bookshop's receipt printed to the paper's very edge, a hardware store's whose day a digit misread changed and
// a supermarket's whose name line under its advertising the page reading misread by a letter;
// cropped receipts laid back on a scanner's lid askew, sideways or upside down, as users lay them; scans with a
// shadow across them; and receipts saved as PDFs: an A4 scan as scanner software writes it, and photos placed
// on a page of white; scans in black and white, as a TIFF and as a PDF; two of the uncropped scans reduced
// to 200 and 150 dpi, as a scanner set to those resolutions writes them, and a cropped one at 600 dpi; and a
// receipt saved as a PNG with its paper cut away, transparent.
#include "Murello/ImageTextReader.h"
#include "Murello/Murello.h"
#include "Murello/PDFTextReader.h"
#include "Murello/PagePreparation.h"

#include "MurelloTestSupport.h"
#include "ScannerLid.h"
#include "TestDocumentsSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace Murello;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(MURELLO_FIXTURES_DIR "/receipts/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The image turned by the angle about its corner, in an image just large enough for it, the corners brought in
// filled with the background.
QImage turnedOn(const QImage &image, double degrees, const QColor &background)
{
    const QTransform turn = QTransform().rotate(degrees);
    const QRect bounds = turn.mapRect(QRectF(image.rect())).toAlignedRect();
    QImage turned(bounds.size(), QImage::Format_RGB32);
    turned.fill(background);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-bounds.topLeft());
    painter.setTransform(turn, true);
    painter.drawImage(QPoint(0, 0), image);
    return turned;
}

MurelloContext photoContext()
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2020, 6, 1), QTime(12, 0)), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs, u"en-US"_qs, u"fr-FR"_qs }, true, 4, false);
}

ReceiptReading readPhoto(const char *name)
{
    const MurelloContext context = photoContext();
    const std::optional<ExtractedText> text = readImage(fixture(name), context);
    if (!text)
        return ReceiptReading(ReceiptTextSource::ocr, 1);
    return analyzeLayout(text->pages, text->pageCount, text->codes, context);
}

// The image as a scanner's or a phone's software writes it.
QByteArray savedAs(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

ReceiptReading readImageBytes(const QByteArray &bytes)
{
    const MurelloContext context = photoContext();
    const std::optional<ExtractedText> text = readImage(bytes, context);
    if (!text)
        return ReceiptReading(ReceiptTextSource::ocr, 1);
    return analyzeLayout(text->pages, text->pageCount, text->codes, context);
}

// The receipt's photo on a page of white, A4 at 300 dpi, its top left corner at the point.
QImage onPageOfWhite(const QImage &receipt, QPoint topLeft)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(topLeft, receipt);
    return page;
}

// The reading gives the receipt's total and its day.
void expectTotalAndDay(const ReceiptReading &reading, const char *gross, ReceiptDay day)
{
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec(gross));
    ASSERT_TRUE(reading.invoiceDate.has_value());
    EXPECT_EQ(reading.invoiceDate->value, day);
}

} // namespace

TEST(ReceiptPhotoTest, AReceiptOnTheScannerBackgroundGivesItsTotalAndTaxLine)
{
    // Read as a whole, the black and grey lid beside the paper left a tenth of the words and no total.
    const ReceiptReading reading = readPhoto("lidl_02032020_02_00716_B.jpg");
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("7.16"));
    EXPECT_EQ(reading.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.07"), dec("6.69"), dec("0.47") } }));
    EXPECT_TRUE(reading.amounts->isConsistent);
}

TEST(ReceiptPhotoTest, AScanAtTwiceTheUsualResolutionGivesWhatItGivesAt300Dpi)
{
    // Read at twice the resolution the reading is set for, the head's band gave "Baumarkt" alone for the shop's
    // name.
    const QImage receipt = QImage::fromData(fixture("toom_06042020_01_04999.jpg"));
    ASSERT_FALSE(receipt.isNull());
    QImage fine = receipt.scaled(receipt.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fine.setDotsPerMeterX(23622);
    fine.setDotsPerMeterY(23622);
    const ReceiptReading reading = readImageBytes(savedAs(fine, "JPEG"));
    expectTotalAndDay(reading, "49.99", ReceiptDay { 2020, 4, 6 });
    ASSERT_TRUE(reading.sellerName.has_value());
    EXPECT_EQ(reading.sellerName->value, u"toom Baumarkt GmbH"_qs);
}

TEST(ReceiptPhotoTest, AReceiptSavedWithItsPaperCutAwayIsReadOnWhite)
{
    // Only the print opaque, the paper transparent, as a receipt cut out of its photo or a shop's digital receipt
    // comes as a PNG. Behind the transparency a program may leave black as well as white: read without its
    // cover, the print lay on black and nothing was read, or on white without its shades of grey, and its day
    // was lost.
    const QImage receipt = QImage::fromData(fixture("lidl_02032020_02_00716.jpg")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(receipt.isNull());
    for (const int behind : { 0, 255 }) {
        QImage cut(receipt.size(), QImage::Format_ARGB32);
        for (int y = 0; y < receipt.height(); ++y) {
            const uchar *gray = receipt.constScanLine(y);
            auto *pixel = reinterpret_cast<QRgb *>(cut.scanLine(y));
            for (int x = 0; x < receipt.width(); ++x)
                pixel[x] = gray[x] > 200 ? qRgba(behind, behind, behind, 0) : qRgba(0, 0, 0, 255 - gray[x]);
        }
        // Scanned at 300 dpi, as the file says.
        cut.setDotsPerMeterX(11811);
        cut.setDotsPerMeterY(11811);
        SCOPED_TRACE(behind);
        expectTotalAndDay(readImageBytes(savedAs(cut, "PNG")), "7.16", ReceiptDay { 2020, 3, 2 });
    }
}

TEST(ReceiptPhotoTest, AReceiptPhotographedOnATableUnderALampIsFoundToItsEnds)
{
    // A phone photo of a till receipt on a dark wooden table, lit from above: the paper is brightest in its
    // middle and a good deal dimmer at its ends, which fits no evening of the light across it. Only the bright
    // middle was taken for the paper, and neither the shop's name at its head nor its day at its foot was read.
    // With the lamp beyond the receipt's head as well, its foot lies in about a third of the middle's light, and
    // the foot with the day was cut off.
    const QImage receipt = QImage::fromData(fixture("aldi_02032020_19_02423.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(receipt.isNull());
    // Light falling off from the head to the foot by nothing, and by 45 %.
    for (const double falloff : { 0.0, 0.45 }) {
        SCOPED_TRACE(falloff);
        const int height = receipt.height() * 115 / 100;
        QImage table(3 * receipt.width(), height, QImage::Format_RGB32);
        table.fill(QColor(0x3a, 0x2a, 0x1e));
        {
            QPainter painter(&table);
            // The wood's grain, in streaks along the table.
            QRandomGenerator grain(7);
            for (int i = 0; i < 600; ++i) {
                const int x = int(grain.bounded(table.width()));
                const int shade = int(grain.bounded(40));
                painter.setPen(QPen(QColor(0x20 + shade, 0x16 + shade * 2 / 3, 0x0e + shade / 2), 1 + grain.bounded(3)));
                painter.drawLine(x, 0, x + int(grain.bounded(60)) - 30, table.height());
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(table.width() / 2.0, table.height() / 2.0);
            painter.rotate(2);
            painter.drawImage(QPointF(-receipt.width() / 2.0, -receipt.height() / 2.0), receipt);
        }
        // The lamp's light, falling off from the middle of the picture to about half at its corners.
        const double reach = std::max(table.width(), table.height()) / 2.0;
        const QImage photo = litFromAbove(underLight(table, [reach](int x, int y, int width, int height) {
            return 1 - 0.53 * std::min(1.0, std::hypot(x - width / 2.0, y - height / 2.0) / reach);
        }), falloff);
        // The paper found from end to end, within a few millimetres.
        const QRect paper = findPaper(photo.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_GT(paper.height(), 0.95 * receipt.height());
        EXPECT_LT(paper.width(), 1.3 * receipt.width());
        // A phone states no resolution of its own.
        const ReceiptReading reading = readImageBytes(savedAs(photo, "JPEG"));
        expectTotalAndDay(reading, "24.23", ReceiptDay { 2020, 3, 2 });
        ASSERT_TRUE(reading.sellerName.has_value());
        EXPECT_TRUE(reading.sellerName->value.toUpper().startsWith(u"ALDI"_qs)) << reading.sellerName->value.toStdString();
    }
}

TEST(ReceiptPhotoTest, AScanLaidSidewaysIsNotGrownIntoTheLidBeyondThePapersEnd)
{
    // The bookshop's receipt scanned lying sideways: beyond its foot the lid is a light grey, far lighter than the
    // background, and it runs to the image's edge. Taken for the paper's dim end, it stood on the page, and the
    // reading gave nothing.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("thalia_06052020_01_04990.jpg")));
    const QImage sideways = scan.transformed(QTransform().rotate(90));
    const QRect paper = findPaper(sideways.convertToFormat(QImage::Format_Grayscale8));
    EXPECT_GT(paper.left(), 0.05 * sideways.width());
    QImage saved = sideways;
    saved.setDotsPerMeterX(11811);
    saved.setDotsPerMeterY(11811);
    expectTotalAndDay(readImageBytes(savedAs(saved, "JPEG")), "49.90", ReceiptDay { 2020, 5, 6 });
}

TEST(ReceiptPhotoTest, TheReadingOfAScanSaysWhereOnItThePaperLies)
{
    // A short till roll in the upper left of an A4 scan: its head and foot are those of the paper, which the
    // reading hands on with the words that stand on it.
    const std::optional<ExtractedText> text = readImage(fixture("lidl_02032020_02_00716_B.jpg"), photoContext());
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->pages.size(), 1);
    const TextPage &page = text->pages.first();
    EXPECT_LT(page.paper.height, 0.4);
    EXPECT_LT(page.paper.width, 0.5);
    ASSERT_FALSE(page.words.isEmpty());
    for (const TextWord &word : page.words) {
        EXPECT_GE(word.box.midY(), page.paper.minY()) << word.text.toStdString();
        EXPECT_LE(word.box.midY(), page.paper.maxY()) << word.text.toStdString();
    }
}

TEST(ReceiptPhotoTest, ABarCodeIsReadAsNoTextAndTheLinesAboveItStay)
{
    // The bookshop's receipt closes with a bar code 14 mm tall under its tax numbers. Read as text, its bars
    // gave two lines of scraps ("I ELILINHUN IHR NMINITN"), the dearest lines of the receipt to read.
    const std::optional<ExtractedText> text = readImage(fixture("thalia_06052020_01_04990.jpg"), photoContext());
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->pages.size(), 1);
    const TextPage &page = text->pages.first();
    // Where the bars lie on the scan, as measured on it: from 2689 to 2854 of its 3508 rows.
    const double barsTop = 2689.0 / 3508;
    const double barsBottom = 2854.0 / 3508;
    QStringList onBars;
    bool taxNumberRead = false;
    for (const TextWord &word : page.words) {
        if (word.box.midY() > barsTop && word.box.midY() < barsBottom)
            onBars.append(word.text);
        taxNumberRead |= word.text.contains(u"321/5800/0031"_qs);
    }
    EXPECT_TRUE(onBars.isEmpty()) << onBars.join(u' ').toStdString();
    EXPECT_TRUE(taxNumberRead);
    const ReceiptReading reading = analyzeLayout(text->pages, text->pageCount, text->codes, photoContext());
    expectTotalAndDay(reading, "49.90", ReceiptDay { 2020, 5, 6 });
}

TEST(ReceiptPhotoTest, ADayUnderABarcodeIsReadAgainFromItsLineOfDigits)
{
    // The barcode's bars reach down into the line of the till's number, day and time, and the page reading
    // kept only "15:59" of it: no date at all.
    const ReceiptReading reading = readPhoto("lidl_02032020_02_00716_B.jpg");
    ASSERT_TRUE(reading.invoiceDate.has_value());
    EXPECT_EQ(reading.invoiceDate->value, (ReceiptDay { 2020, 3, 2 }));
}

TEST(ReceiptPhotoTest, AScanSavedAsAPDFIsReadAtItsOwnResolution)
{
    // Scanner software saves an A4 scan as a PDF page with the image drawn over it at the scan's 300 dpi.
    // Rendered at the set 2600 pixels for its recognition, the print came out smaller than it was scanned,
    // and the till's line of digits gave the day a year off (2021-03-02).
    const QImage scan = QImage::fromData(fixture("lidl_02032020_02_00716_B.jpg"));
    ASSERT_FALSE(scan.isNull());
    const QByteArray pdf = TestDocuments::imagePDF(scan, scan.width() * 72.0 / 300, scan.height() * 72.0 / 300);
    const MurelloContext context = photoContext();
    const std::optional<ExtractedText> text = readPDF(pdf, context);
    ASSERT_TRUE(text.has_value());
    const ReceiptReading reading = analyzeLayout(text->pages, text->pageCount, text->codes, context);
    ASSERT_TRUE(reading.invoiceDate.has_value());
    EXPECT_EQ(reading.invoiceDate->value, (ReceiptDay { 2020, 3, 2 }));
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("7.16"));
}

TEST(ReceiptPhotoTest, AReceiptOnAPageOfWhiteIsReadAsTheStripItIs)
{
    // A receipt's photo printed to a PDF or pasted onto a page lies on white, with no scanner's background
    // to find it on: read with the page analysis, its prices became columns of their own.
    const struct
    {
        const char *name;
        const char *gross;
    } cases[] = { { "aldi_02032020_19_02423.jpg", "24.23" }, { "apotheke_23042020_01_01990.jpg", "19.90" } };
    for (const auto &c : cases) {
        const QImage receipt = QImage::fromData(fixture(c.name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(receipt.isNull());
        const QImage page = onPageOfWhite(receipt, QPoint(900, 300));
        const MurelloContext context = photoContext();
        const std::optional<ExtractedText> text = readPDF(TestDocuments::imagePDF(page), context);
        ASSERT_TRUE(text.has_value());
        const ReceiptReading reading = analyzeLayout(text->pages, text->pageCount, text->codes, context);
        EXPECT_TRUE(reading.amounts && reading.amounts->gross == dec(c.gross) && reading.amounts->isConsistent) << c.name;
    }
}

namespace {

// The scan as an office scanner's black-and-white mode writes it: one bit a pixel, black below 55 % grey, so
// that the scanner's grey lid comes out as white strewn with specks.
QImage lineArt(const QImage &scan)
{
    QImage gray = scan.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] = line[x] < 140 ? 0 : 255;
    }
    return gray.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace

TEST(ReceiptPhotoTest, ABlackAndWhiteScanFindsItsPaperOnTheSpeckledLid)
{
    // The specks of the lid are no darker on average than paper with print, so the paper was not found: the
    // whole page went to the recogniser, which read the specks as lines of scraps and lost the total.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("toom_02052020_01_01999.jpg")));
    const QByteArray tiff = savedAs(lineArt(scan), "TIFF");
    ASSERT_FALSE(tiff.isEmpty()) << "Qt's TIFF plugin is missing";
    const ReceiptReading fromTIFF = readImageBytes(tiff);
    ASSERT_TRUE(fromTIFF.amounts.has_value());
    EXPECT_EQ(fromTIFF.amounts->gross, dec("19.99"));
    ASSERT_TRUE(fromTIFF.sellerName.has_value());
    EXPECT_EQ(fromTIFF.sellerName->value, u"toom Baumarkt GmbH"_qs);
    // Under the word for the date, the day's last dot is lost in black and white: "02.05 2020".
    ASSERT_TRUE(fromTIFF.invoiceDate.has_value());
    EXPECT_EQ(fromTIFF.invoiceDate->value, (ReceiptDay { 2020, 5, 2 }));

    // Saved as a PDF, the scan is drawn as a one-bit image, which its rendering smooths; the seller stood
    // nowhere among the scraps.
    QImage bookshop;
    ASSERT_TRUE(bookshop.loadFromData(fixture("thalia_06052020_01_04990.jpg")));
    const QString image = TestDocuments::writeTemporary(u"line-art.tif"_qs, savedAs(lineArt(bookshop), "TIFF"));
    const QString pdf = TestDocuments::writeTemporary(u"line-art.pdf"_qs, {});
    TestDocuments::run(u"img2pdf"_qs, { u"-o"_qs, pdf, image });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const MurelloContext context = photoContext();
    const std::optional<ExtractedText> text = readPDF(file.readAll(), context);
    ASSERT_TRUE(text.has_value());
    const ReceiptReading fromPDF = analyzeLayout(text->pages, text->pageCount, text->codes, context);
    ASSERT_TRUE(fromPDF.amounts.has_value());
    EXPECT_EQ(fromPDF.amounts->gross, dec("49.90"));
    ASSERT_TRUE(fromPDF.sellerName.has_value());
    EXPECT_TRUE(fromPDF.sellerName->value.contains(u"Thalia"_qs)) << qPrintable(fromPDF.sellerName->value);
}

TEST(ReceiptPhotoTest, ADarkBandAlongTheEdgeOfAScanOnAWhiteLidIsNoPartOfThePage)
{
    // Where the lid let no light onto the glass's edge, a black band 5 mm wide runs down the scan's left side.
    // Read with it, the receipt's print no longer stood in a column of its own, and the page analysis gave
    // neither its total nor its day.
    const QImage receipt = QImage::fromData(fixture("apotheke_23042020_01_01990.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(receipt.isNull());
    QImage scan = onPageOfWhite(receipt, QPoint(900, 250));
    QPainter(&scan).fillRect(QRect(0, 0, 60, scan.height()), Qt::black);
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    expectTotalAndDay(readImageBytes(savedAs(scan, "JPEG")), "19.90", ReceiptDay { 2020, 4, 23 });
}

TEST(ReceiptPhotoTest, ABlackAndWhiteScanAtAnOfficeScannersCoarserResolutionIsCutAtThePapersSide)
{
    // At 200 dpi the lid comes out of black and white whiter than at 300, strewn with specks of which a few
    // dozen clump as large as characters. The board beside the paper was taken for print and kept on the page,
    // and its specks were read as scraps before every line: neither the total nor the seller came out.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("marktkauf_06052020_13_02008.jpg")));
    const QRect atFull = findPaper(lineArt(scan).convertToFormat(QImage::Format_Grayscale8));
    EXPECT_LT(atFull.width(), 0.4 * scan.width());
    const QImage coarse
        = scan.scaled(scan.width() * 2 / 3, scan.height() * 2 / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect paper = findPaper(lineArt(coarse).convertToFormat(QImage::Format_Grayscale8));
    // The paper's sides where the scan at 300 dpi has them, within 2 mm (16 pixels at 200 dpi).
    EXPECT_NEAR(paper.left(), atFull.left() * 2.0 / 3, 16);
    EXPECT_NEAR(paper.right(), atFull.right() * 2.0 / 3, 16);
}

TEST(ReceiptPhotoTest, PrintAtThePapersEdgeKeepsItsFirstLetters)
{
    // Uncropped on the scanner's lid, the paper was cropped a safe distance inside its edge as the reduced search
    // found it, and the first letter of every line printed at the edge was lost ("3etrag", "Jatum", "fermina").
    const std::optional<ExtractedText> text = readImage(fixture("thalia_06052020_01_04990.jpg"), photoContext());
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->pages.size(), 1);
    QStringList read;
    for (const TextWord &word : text->pages.first().words)
        read.append(word.text.trimmed());
    for (const QString &word : { u"Terminalnummer"_qs, u"Datum"_qs, u"Uhrzeit"_qs, u"Transaktions-Nr."_qs,
             u"Betrag"_qs, u"Karte"_qs, u"Vertragsnummer"_qs, u"EC-Karte"_qs })
        EXPECT_TRUE(read.contains(word)) << qPrintable(word);
}

// Lines the page reading gets wrong are read again alone, and what the readings agree on is taken.
TEST(ReceiptPhotoTest, ALineReadAgainAloneGivesWhatThePaperPrints)
{
    struct Case
    {
        const char *what;
        const char *file;
        std::optional<std::string> seller;
        std::optional<ReceiptDay> day;
        const char *gross;
    };
    const QList<Case> cases {
        // Uncropped on the scanner's lid, under lines of advertising.
        { "the page reading gave \"Marktkaut Lehr\", which read alone the line gives as printed",
            "marktkauf_06052020_13_02008.jpg", "Marktkauf Lehr", ReceiptDay { 2020, 5, 6 }, "20.08" },
        { "the same scan at 200 dpi, as a scanner set to it writes it: the name line enlarged by half gave "
          "\"Marktkaut\" as the page reading did, and the two outvoted the reading at the page's size",
            "marktkauf_06052020_13_02008-200dpi.jpg", "Marktkauf Lehr", std::nullopt, "20.08" },
        { "the page reading gave \"02.06.2020\" for the printed \"02.05.2020\", a valid day, so it was taken as "
          "read",
            "toom_02052020_01_01999.jpg", std::nullopt, ReceiptDay { 2020, 5, 2 }, "19.99" },
        // The logo and the day's line were read again with the smoothing set for 300 dpi, over twice as much
        // paper: the logo's diamond came out a "+" ("L+DL") in the first two views, which settled it, and the
        // readings of the day's line agreed on none.
        { "the uncropped Lidl scan at 150 dpi is smoothed as much on paper as one at 300 dpi",
            "lidl_02032020_02_00716_B-150dpi.jpg", "LIDL", ReceiptDay { 2020, 3, 2 }, "7.16" },
    };
    for (const Case &c : cases) {
        const ReceiptReading reading = readPhoto(c.file);
        if (c.seller) {
            ASSERT_TRUE(reading.sellerName.has_value()) << c.what;
            EXPECT_EQ(reading.sellerName->value.toStdString(), *c.seller) << c.what;
        }
        if (c.day) {
            ASSERT_TRUE(reading.invoiceDate.has_value()) << c.what;
            EXPECT_EQ(reading.invoiceDate->value, *c.day) << c.what;
        }
        ASSERT_TRUE(reading.amounts.has_value()) << c.what;
        EXPECT_EQ(reading.amounts->gross, dec(c.gross)) << c.what;
    }
}

TEST(ReceiptPhotoTest, AReceiptLaidAskewOnTheScannerGivesWhatItGivesCropped)
{
    // Laid 2.4° askew on the lid, the paper was cut inside its upright edges, which took the first letters at its
    // corners, and the amounts at the right of each line stood a line lower than their labels: the total, the
    // day and the shop were all lost.
    QImage photo;
    ASSERT_TRUE(photo.loadFromData(fixture("marktkauf_28022020_12_03198.jpg")));
    const ReceiptReading reading
        = readImageBytes(savedAs(laidOnScannerLid(photo, 2.4, QPointF(1396, 28), 652, 16), "JPEG"));
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("31.98"));
    EXPECT_TRUE(reading.amounts->isConsistent);
    ASSERT_TRUE(reading.invoiceDate.has_value());
    EXPECT_EQ(reading.invoiceDate->value, (ReceiptDay { 2020, 2, 28 }));
    ASSERT_TRUE(reading.sellerName.has_value());
    EXPECT_EQ(reading.sellerName->value, u"Marktkauf Lehr"_qs);
}

TEST(ReceiptPhotoTest, AShortReceiptStatingItsResolutionInItsExifDataIsReadAsAStrip)
{
    // The cropped scan states its 300 dpi in its EXIF data alone. Taken for a page of unknown size, it was read
    // with the page analysis, which ran the barcode into the lines under it: the shop's VAT ID and the time of
    // day were lost, and the gross column of the tax table.
    const ReceiptReading reading = readPhoto("lidl_02032020_02_00716.jpg");
    ASSERT_TRUE(reading.sellerVATID.has_value());
    EXPECT_EQ(reading.sellerVATID->value, u"DE814689550"_qs);
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("7.16"));
    EXPECT_EQ(reading.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.07"), dec("6.69"), dec("0.47") } }));
    EXPECT_TRUE(reading.amounts->isConsistent);
}

TEST(ReceiptPhotoTest, AShortReceiptScannedAskewAndCroppedIsLevelledAndReadAsAStrip)
{
    // A short receipt laid 3° askew, cropped by the scanner's software with wedges of white at its corners,
    // at the 300 dpi the file states. Its lines gave the skew search too little confidence, so it stayed
    // askew; and its turned box no longer stood half as tall again as wide, so the page analysis read it and
    // lost the column of prices: neither the total nor the day was found.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("lidl_02032020_02_00716_B.jpg")));
    const QImage receipt = scan.copy(findPaper(scan.convertToFormat(QImage::Format_Grayscale8))).convertToFormat(QImage::Format_RGB32);
    ASSERT_LT(receipt.width(), 1000);
    for (const double degrees : { 3.0, -3.0 }) {
        QImage askew = turnedOn(receipt, degrees, Qt::white);
        askew.setDotsPerMeterX(11811);
        askew.setDotsPerMeterY(11811);
        EXPECT_NEAR(preparePage(askew.convertToFormat(QImage::Format_Grayscale8)).skewDegrees, -degrees, 0.5) << degrees;
        const ReceiptReading reading = readImageBytes(savedAs(askew, "JPEG"));
        ASSERT_TRUE(reading.amounts.has_value()) << degrees;
        EXPECT_EQ(reading.amounts->gross, dec("7.16")) << degrees;
        ASSERT_TRUE(reading.invoiceDate.has_value()) << degrees;
        EXPECT_EQ(reading.invoiceDate->value, (ReceiptDay { 2020, 3, 2 })) << degrees;
    }
}

TEST(ReceiptPhotoTest, AFadedReceiptOnAWhiteLidIsLevelledByItsPrint)
{
    // Thermal print fades to a light grey over the months. On a white lid no paper edge stands the receipt
    // upright, so its print must: but thresholded in the middle of the grey, the faded strokes fell apart into
    // specks, no character was found, and the receipt was read 1.5° askew with no skew found and no print
    // height measured.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("toom_02052020_01_01999.jpg")));
    QImage receipt = scan.copy(findPaper(scan.convertToFormat(QImage::Format_Grayscale8))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_LT(receipt.width(), 1000);
    // The receipt lies a little askew on the scan already.
    const PreparedPage freshPage = preparePage(receipt);
    const double fresh = freshPage.textHeight;
    ASSERT_GT(fresh, 0);
    for (int y = 0; y < receipt.height(); ++y) {
        uchar *line = receipt.scanLine(y);
        for (int x = 0; x < receipt.width(); ++x)
            line[x] = uchar(255 - (255 - line[x]) * 35 / 100);
    }
    for (const double degrees : { 1.5, -1.5 }) {
        const QImage askew = turnedOn(receipt.convertToFormat(QImage::Format_RGB32), degrees, QColor(241, 241, 241));
        const PreparedPage prepared = preparePage(askew.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_NEAR(prepared.paperTurnDegrees + prepared.skewDegrees, freshPage.skewDegrees - degrees, 0.3) << degrees;
        EXPECT_NEAR(prepared.textHeight, fresh, 0.2 * fresh) << degrees;
    }
}

TEST(ReceiptPhotoTest, AScanLitFromAboveAndLyingAskewIsCutToItsPaper)
{
    // A receipt photographed lying 10° askew on the scanner's background, the light falling off to 54 % towards
    // the image's foot. The paper was found and stood upright, but its edges were then looked for by the white
    // of the paper's lit end, which its darker sides do not reach: the page kept the grey card beside the paper,
    // 1,200 pixels wide for a receipt of 905.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("mediamarkt_14052020_03900.jpg")));
    const int paperWidth = findPaper(scan.convertToFormat(QImage::Format_Grayscale8)).width();
    const QImage askew = turnedOn(scan.convertToFormat(QImage::Format_RGB32), 10, QColor(28, 28, 28));
    const PreparedPage prepared = preparePage(litFromAbove(askew, 0.46));
    EXPECT_NEAR(prepared.paperTurnDegrees + prepared.skewDegrees, -10, 0.5);
    EXPECT_NEAR(prepared.image.width(), paperWidth, 30);
}

TEST(ReceiptPhotoTest, AReceiptLaidAskewAcrossTheCardUnderItIsCutToItsOwnPaper)
{
    // The electronics store's long receipt laid back on the scanner by hand: turned 3° and moved onto the grey card
    // that lies beside it on the bed. Grown into the card's even grey, the page took in a strip of the card, whose
    // grain was read before every line, and the shop's name was lost.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("mediamarkt_14052020_03900.jpg")));
    const QRect receipt = findPaper(scan.convertToFormat(QImage::Format_Grayscale8));
    ASSERT_GT(receipt.left(), scan.width() / 2);
    const QImage paper = scan.copy(receipt).convertToFormat(QImage::Format_RGB32);
    QImage laid = scan.convertToFormat(QImage::Format_RGB32);
    constexpr double degrees = -3;
    const QPointF centre = QRectF(receipt).center() - QPointF(200, 0);
    {
        QPainter painter(&laid);
        painter.fillRect(receipt, QColor(44, 42, 47));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(centre);
        painter.rotate(degrees);
        painter.drawImage(QPointF(-paper.width() / 2.0, -paper.height() / 2.0), paper);
    }
    // The turned receipt spans its width and the rise of its length across.
    const double radians = std::abs(degrees) * M_PI / 180;
    const double across = paper.width() * std::cos(radians) + paper.height() * std::sin(radians);
    const QRect found = findPaper(laid.convertToFormat(QImage::Format_Grayscale8));
    EXPECT_GT(found.left(), centre.x() - across / 2 - 40);
    EXPECT_LT(found.width(), across + 60);
}

TEST(ReceiptPhotoTest, AShadowAcrossTheHeadOfAReceiptKeepsItsShopDateAndTotal)
{
    // A hand's shadow across the upper part of the scan, its light 62 %: the paper was found only where the
    // light reached, from the shadow's edge down, and the shop's name above it was cut away; of the hardware
    // store's receipt, its total as well.
    for (const auto &[name, seller, gross] : { std::tuple { "toom_02052020_01_01999.jpg", u"toom Baumarkt GmbH"_qs, "19.99" },
             std::tuple { "thalia_06052020_01_04990.jpg", u"Thalia"_qs, "49.90" } }) {
        SCOPED_TRACE(name);
        QImage scan;
        ASSERT_TRUE(scan.loadFromData(fixture(name)));
        const ReceiptReading reading = readImageBytes(savedAs(shadedAcross(scan, 0.62, 120), "JPG"));
        // The shop's name as its logo prints it or as the line over its address does ("Thalia Bücher").
        ASSERT_TRUE(reading.sellerName.has_value());
        EXPECT_TRUE(reading.sellerName->value.startsWith(seller)) << reading.sellerName->value.toStdString();
        ASSERT_TRUE(reading.amounts.has_value());
        EXPECT_EQ(reading.amounts->gross, dec(gross));
        ASSERT_TRUE(reading.invoiceDate.has_value());
    }
}

TEST(ReceiptPhotoTest, AShadowAlongTheReceiptKeepsItsPrices)
{
    // A shadow over the right part of the scan, its light 62 %, its edge running down the receipt left of its
    // prices: the paper was cut where the light fell, and the total went with the prices. The electronics
    // shop's receipt runs off the scan at its head and its foot, so that no end of it shows where it lies.
    for (const auto &[name, gross, taxLine] :
        { std::tuple { "toom_02052020_01_01999.jpg", "19.99", ReceiptTaxLine { dec("0.19"), dec("16.80"), dec("3.19") } },
            std::tuple { "mediamarkt_14052020_03900.jpg", "39.00", ReceiptTaxLine { dec("0.19"), dec("32.77"), dec("6.23") } } }) {
        SCOPED_TRACE(name);
        QImage scan;
        ASSERT_TRUE(scan.loadFromData(fixture(name)));
        const ReceiptReading reading = readImageBytes(savedAs(shadedRightOf(scan, 0.82, 0.62, 120), "JPG"));
        ASSERT_TRUE(reading.amounts.has_value());
        EXPECT_EQ(reading.amounts->gross, dec(gross));
        EXPECT_EQ(reading.amounts->taxLines, QList<ReceiptTaxLine> { taxLine });
    }
}

TEST(ReceiptPhotoTest, AReceiptInLessLightThanTheBoardBesideItIsReadNotTheBoard)
{
    // Lit from the left, the light falling off to 60 % towards the receipt at the right: the grey board beside
    // it was the brightest part of the scan and was taken for the paper. Bare of print, it gave no word and kept
    // the recogniser busy for most of a minute.
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("toom_02052020_01_01999.jpg")));
    expectTotalAndDay(readImageBytes(savedAs(litFromTheLeft(scan, 0.4), "JPG")), "19.99", ReceiptDay { 2020, 5, 2 });
}

TEST(ReceiptPhotoTest, AReceiptHardlyLighterThanTheBoardBesideItIsCutAtItsOwnSide)
{
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(fixture("thalia_06052020_01_04990.jpg")));
    const QRect paper = findPaper(scan.convertToFormat(QImage::Format_Grayscale8));
    const struct
    {
        const char *what;
        QImage copy;
    } cases[] = {
        // The light falling off to 60 % towards the receipt: the board and the receipt were found as one paper,
        // 1,440 pixels wide for a receipt of 900, whose print the board's grain kept the recogniser on for a
        // quarter of a minute.
        { "lit from the left", litFromTheLeft(scan, 0.4) },
        // The paper's white dimmed to 22 grey levels above the board: its side stepped by less than the cut
        // asked for, and the board beside it was read as well, for three times the time; cut away, it left a
        // sliver of 2 mm, its grey within the contrast the paper's edges were found by.
        { "faded", flattened(scan, 0.5, 80) },
    };
    for (const auto &c : cases) {
        const QRect found = findPaper(c.copy);
        EXPECT_NEAR(found.left(), paper.left(), 10) << c.what;
        EXPECT_NEAR(found.width(), paper.width(), 10) << c.what;
        const ReceiptReading reading = readImageBytes(savedAs(c.copy, "JPG"));
        ASSERT_TRUE(reading.amounts.has_value()) << c.what;
        EXPECT_EQ(reading.amounts->gross, dec("49.90")) << c.what;
        ASSERT_TRUE(reading.sellerName.has_value()) << c.what;
        EXPECT_TRUE(reading.sellerName->value.startsWith(u"Thalia"_qs)) << c.what << ": " << reading.sellerName->value.toStdString();
    }
}

TEST(ReceiptPhotoTest, AReceiptLaidSidewaysOrUpsideDownReadsAsUpright)
{
    // Upside down, the models read scraps and nothing was found; sideways, the lines were read down the page,
    // and no total could be found across them.
    QImage photo;
    ASSERT_TRUE(photo.loadFromData(fixture("aldi_02032020_19_02423.jpg")));
    const ReceiptReading upright = readImageBytes(savedAs(photo, "PNG"));
    ASSERT_TRUE(upright.amounts.has_value());
    ASSERT_FALSE(upright.amounts->evidence.isEmpty());
    for (const int quarters : { 1, 2, 3 }) {
        const ReceiptReading turned = readImageBytes(savedAs(photo.transformed(QTransform().rotate(90 * quarters)), "PNG"));
        ASSERT_TRUE(turned.amounts.has_value()) << quarters;
        EXPECT_EQ(turned.amounts->gross, dec("24.23")) << quarters;
        EXPECT_EQ(turned.amounts->taxLines, upright.amounts->taxLines) << quarters;
        ASSERT_TRUE(turned.invoiceDate.has_value()) << quarters;
        EXPECT_EQ(turned.invoiceDate->value, (ReceiptDay { 2020, 3, 2 })) << quarters;
        ASSERT_TRUE(turned.sellerName.has_value()) << quarters;
        // The brand of its head or the company's name at its foot, as the turned head reads.
        EXPECT_TRUE(turned.sellerName->value.toUpper().startsWith(u"ALDI"_qs))
            << quarters << ": " << turned.sellerName->value.toStdString();
        // The total is shown where it stands on the turned photo.
        ASSERT_FALSE(turned.amounts->evidence.isEmpty()) << quarters;
        const Rect expected = upright.amounts->evidence.first().box.turnedClockwise(quarters);
        const Rect shown = turned.amounts->evidence.first().box;
        EXPECT_NEAR(shown.midX(), expected.midX(), 0.02) << quarters;
        EXPECT_NEAR(shown.midY(), expected.midY(), 0.02) << quarters;
    }
}

TEST(ReceiptPhotoTest, PrintUpsideDownOrSidewaysIsStoodUprightByTheShapesOfItsLetters)
{
    // Read as it lies, such print came out as scraps, and the page was read a second time turned: a reading
    // two to three times as long as the upright one.
    for (const char *name : { "marktkauf_28022020_12_03198.jpg", "roller_26092016_02_05996.jpg" }) {
        QImage photo;
        ASSERT_TRUE(photo.loadFromData(fixture(name))) << name;
        const PreparedPage page = preparePage(photo.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_EQ(uprightTurnsByLetters(page.image), 0) << name;
        for (const int quarters : { 1, 2, 3 })
            EXPECT_EQ(uprightTurnsByLetters(page.turnedClockwise(quarters).image), 4 - quarters) << name << " " << quarters;
    }
    // A receipt in capitals and digits tells up from down too little by its letters: it is left as it lies, and
    // the reading turns it (see above). It is never turned the wrong way.
    QImage capitals;
    ASSERT_TRUE(capitals.loadFromData(fixture("aldi_02032020_19_02423.jpg")));
    const PreparedPage page = preparePage(capitals.convertToFormat(QImage::Format_Grayscale8));
    for (const int quarters : { 0, 1, 2, 3 }) {
        const int turns = uprightTurnsByLetters(page.turnedClockwise(quarters).image);
        EXPECT_TRUE(turns == 0 || turns == (4 - quarters) % 4) << quarters << " gave " << turns;
    }
}

TEST(ReceiptPhotoTest, AReceiptStoodUprightBeforeItIsReadShowsItsTotalWhereItStandsOnThePhoto)
{
    QImage photo;
    ASSERT_TRUE(photo.loadFromData(fixture("marktkauf_28022020_12_03198.jpg")));
    const ReceiptReading upright = readImageBytes(savedAs(photo, "PNG"));
    const ReceiptReading turned = readImageBytes(savedAs(photo.transformed(QTransform().rotate(180)), "PNG"));
    ASSERT_TRUE(upright.amounts.has_value());
    ASSERT_TRUE(turned.amounts.has_value());
    EXPECT_EQ(turned.amounts->gross, dec("31.98"));
    EXPECT_EQ(turned.amounts->taxLines, upright.amounts->taxLines);
    // Its lines are laid out upright: the shop's name stands at the top, the day under the total.
    ASSERT_TRUE(turned.sellerName.has_value());
    EXPECT_EQ(turned.sellerName->value, u"Marktkauf Lehr"_qs);
    ASSERT_TRUE(turned.invoiceDate.has_value());
    EXPECT_EQ(turned.invoiceDate->value, (ReceiptDay { 2020, 2, 28 }));
    ASSERT_FALSE(upright.amounts->evidence.isEmpty());
    ASSERT_FALSE(turned.amounts->evidence.isEmpty());
    const Rect expected = upright.amounts->evidence.first().box.turnedClockwise(2);
    EXPECT_NEAR(turned.amounts->evidence.first().box.midX(), expected.midX(), 0.02);
    EXPECT_NEAR(turned.amounts->evidence.first().box.midY(), expected.midY(), 0.02);
}
