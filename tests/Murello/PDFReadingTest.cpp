// Reading whole PDFs: the page choice, scanned pages recognised or kept, QR codes of the first and last
// pages, and the pipeline with its second pass over recognised words.
#include "Murello/Murello.h"
#include "Murello/PDFDocument.h"
#include "Murello/PDFPageInspector.h"
#include "Murello/PDFTextReader.h"

#include "MurelloTestSupport.h"
#include "TestDocumentsSupport.h"

#include <QBuffer>
#include <QPainter>

#include <qrencode.h>

#include <gtest/gtest.h>

using namespace Murello;
using namespace TestDocuments;

namespace {

// Builds small PDFs and images, sends them through the reader and checks which pages, words, codes
// and values come out. Pages with a text layer come from textPDF; scanPDF turns such a page into a
// picture, so its words can be had by recognition alone. The context decides whether recognition
// may run and on how many pages. CountingAnalyzer takes the place of the analysis step, so the
// tests can count the passes and look at the layout each one received. The scan tests run the
// external programs img2pdf and qpdf.
MurelloContext context(bool allowsRecognition, int64_t maximumPages = 4)
{
    // Date, country and language are fixed, so what a test reads does not depend on the day or the
    // machine it runs on.
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs }, allowsRecognition, maximumPages, false);
}

// Page indexes start at 0 but the printed number at 1: page index 12 shows "Seite 13". The last
// page read therefore holds the page count as a word, which the page choice test looks for.
QList<PlacedText> pageLines(int pageCount)
{
    QList<PlacedText> texts;
    for (int page = 0; page < pageCount; ++page)
        texts.append({ u"Seite %1 der Rechnung 2024-0815"_qs.arg(page + 1), 60, 100, 14, page });
    return texts;
}

QList<int64_t> pageIndexes(const ExtractedText &text)
{
    QList<int64_t> indexes;
    for (const TextPage &page : text.pages)
        indexes.append(page.index);
    return indexes;
}

QStringList wordTexts(const TextPage &page)
{
    QStringList texts;
    for (const TextWord &word : page.words)
        texts.append(word.text);
    return texts;
}

// Draws one pixel per module inside a white margin of four modules, then enlarges it eightfold. A
// symbol of 21 modules gives 29 pixels, then 232. The default scaling of QImage does not smooth,
// so the module edges stay sharp for the detector.
QImage qrCode(const QByteArray &payload)
{
    QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_M);
    QImage image(code->width + 8, code->width + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each byte says whether the module is dark; the other bits carry
            // the encoder's own notes and have to be masked out.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
        }
    }
    // The symbol belongs to the caller and is released once its last module has been copied.
    QRcode_free(code);
    return image.scaled(image.width() * 8, image.height() * 8);
}

// A picture of printed words, as a logo or a pasted scan holds them.
QImage wordsPicture(const QString &text)
{
    const auto document = PDFDocument::open(textPDF({ { text, 20, 60, 40 } }, 1, 400, 100));
    return *document->renderPage(0, 1200);
}

// Renders a page of text to a PNG and wraps that in an A4 PDF, so the result has a picture of the
// words and no text layer. The name becomes part of both file names; calls whose files are needed
// side by side pass different names.
QByteArray scanPDF(const QString &name)
{
    const QImage page = *PDFDocument::open(
        textPDF({ { u"Rechnung Nummer 4711"_qs, 60, 100, 20 }, { u"Gesamtbetrag 100,00 EUR"_qs, 60, 200, 20 } }))
                             ->renderPage(0, 1700);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    const QString image = writeTemporary(name + u".png"_qs, png);
    // Written empty to obtain a path, which img2pdf then fills.
    const QString pdf = writeTemporary(name + u".pdf"_qs, {});
    run(u"img2pdf"_qs, { u"--pagesize"_qs, u"A4"_qs, u"-o"_qs, pdf, image });
    return readFile(pdf);
}

// Counts its calls and finds an invoice number when a segment shows "4711", a seller when one shows "GmbH".
struct CountingAnalyzer
{
    int calls = 0;
    QList<TextLayout> layouts;
    // Left out of the second reading to see which one is returned.
    bool forgetSellerLater = false;

    // The returned step holds a pointer to this analyzer, so the analyzer must outlive the steps
    // and stay where it is. The other steps remain the standard ones.
    AnalysisSteps steps()
    {
        AnalysisSteps result = AnalysisSteps::standard();
        result.analyze = [this](const TextLayout &layout, const QList<ReceiptPaymentCode> &, const MurelloContext &,
                             ReceiptTextSource source, int64_t pageCount) {
            // Counted before the segments are looked at, so calls is already 2 while the second
            // reading is made and forgetSellerLater takes effect there.
            ++calls;
            layouts.append(layout);
            ReceiptReading reading(source, pageCount);
            for (const TextSegment &segment : layout.segments) {
                if (segment.text.contains(u"4711"_qs))
                    reading.invoiceNumber = ReceiptValue<QString> { u"4711"_qs, 0.9, {} };
                if (segment.text.contains(u"GmbH"_qs) && !(forgetSellerLater && calls > 1))
                    reading.sellerName = ReceiptValue<QString> { segment.text, 0.9, {} };
            }
            return reading;
        };
        return result;
    }
};

} // namespace

TEST(PDFReadingTest, LongDocumentsReadTheirFirstEightAndLastFourPages)
{
    // Up to twelve pages are read in full. From thirteen on the middle is left out: 13 pages lose
    // index 8 alone, 30 pages lose 8 to 25.
    const struct
    {
        int count;
        QList<int> pages;
    } cases[] = {
        { 12, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { 13, { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12 } },
        { 30, { 0, 1, 2, 3, 4, 5, 6, 7, 26, 27, 28, 29 } },
        { 1, { 0 } },
        { 0, {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(pagesToRead(c.count), c.pages) << c.count;
    for (int count : { 12, 13, 30 }) {
        const auto read = readPDF(textPDF(pageLines(count), count), context(false));
        ASSERT_TRUE(read.has_value());
        // The count is that of the whole document, not of the pages read: 30 here, though twelve
        // pages were.
        EXPECT_EQ(read->pageCount, count);
        QList<int64_t> expected;
        for (int page : pagesToRead(count))
            expected.append(page);
        EXPECT_EQ(pageIndexes(*read), expected);
        // Each page's own words came with it.
        EXPECT_TRUE(wordTexts(read->pages.last()).contains(QString::number(count)));
    }
}

TEST(PDFReadingTest, ScansAndInvisibleTextLayersAreRecognisedTextPagesAreNot)
{
    const QByteArray scan = scanPDF(u"scan"_qs);
    const auto scanDocument = PDFDocument::open(scan);
    EXPECT_TRUE(needsRecognition(scanDocument->pageWords(0), PDFPageInspector(scan).inspect(0)));
    EXPECT_GT(PDFPageInspector(scan).inspect(0).largestImagePixels, 600000);

    // Text mode 3 draws nothing, so the words can be extracted from the page but are not seen on
    // it, as in a scanner's searchable PDF.
    const QByteArray underText = handBuiltPDF(
        "q 595 0 0 842 0 0 cm /Im1 Do Q BT /F1 12 Tf 3 Tr 60 700 Td (Rechnung Nummer 4711) Tj ET", 2480, 3508);
    const auto hiddenWords = PDFDocument::open(underText)->pageWords(0);
    // The hidden words count as usable, yet the page still needs recognition: good words alone do
    // not settle the matter, the inspector's findings count as well.
    EXPECT_TRUE(isUsableText(hiddenWords));
    EXPECT_TRUE(needsRecognition(hiddenWords, PDFPageInspector(underText).inspect(0)));

    const QByteArray text = textPDF(pageLines(1));
    EXPECT_FALSE(needsRecognition(PDFDocument::open(text)->pageWords(0), PDFPageInspector(text).inspect(0)));

    // Without recognition the scanner's invisible words are kept, and a bare scan gives no page.
    const auto kept = readPDF(underText, context(false));
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->pages.size(), 1);
    EXPECT_EQ(kept->pages[0].source, ReceiptTextSource::pdfText);
    EXPECT_EQ(wordTexts(kept->pages[0]), (QStringList { u"Rechnung"_qs, u"Nummer"_qs, u"4711"_qs }));
    const auto bare = readPDF(scan, context(false));
    ASSERT_TRUE(bare.has_value());
    // A read that found no words still succeeds and reports its page count, which tells a bare
    // scan from data that could not be opened.
    EXPECT_TRUE(bare->pages.isEmpty());
    EXPECT_EQ(bare->pageCount, 1);
}

TEST(PDFReadingTest, AScanFinerThanTheSetLengthIsRenderedAtItsOwnResolution)
{
    // A4 is 842 points long; a scan under 600,000 pixels is a picture on the page, not a scan of it.
    const auto findings = [](int64_t pixels, double dotsPerInch) {
        PDFPageInspector::Findings found;
        found.largestImagePixels = pixels;
        found.largestImageDotsPerInch = dotsPerInch;
        return found;
    };
    // A page has 72 points to the inch, so 842 points at 300 dpi make 842 / 72 * 300 = 3508
    // pixels, more than the usual 2600, and 2600 becomes the second length. At 600 dpi the 7016
    // pixels are held to 4096. At 200 dpi the 2339 pixels fall short of 2600, so the usual pair
    // stays. The small picture has 500,000 pixels, under the limit, so its 900 dpi do not count.
    const struct
    {
        const char *what;
        double longerSide;
        PDFPageInspector::Findings findings;
        QList<int> lengths;
    } cases[] = {
        { "an A4 flatbed scan at 300 dpi", 842, findings(2480 * 3508, 300), { 3508, 2600 } },
        { "at 600 dpi, no longer than an image file is read", 842, findings(4960 * 7016, 600), { 4096, 2600 } },
        { "at 200 dpi", 842, findings(1654 * 2339, 200), { 2600, 2300 } },
        // A scanner's page as long as the receipt: 1896 pixels long at 300 dpi.
        { "a receipt's own page", 455, findings(900 * 1896, 300), { 2600, 2300 } },
        { "a small picture drawn large", 842, findings(500 * 1000, 900), { 2600, 2300 } },
        { "no image", 842, findings(0, 0), { 2600, 2300 } },
        { "a page of no size", 0, findings(2480 * 3508, 300), { 2600, 2300 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(recognitionLengths(c.longerSide, c.findings), c.lengths) << c.what;
}

TEST(PDFReadingTest, RecognisesScannedPagesUpToTheLimit)
{
    // Two scans are joined into one file and the context allows one recognised page. The second
    // page then gives no entry at all, while pageCount still says 2.
    const QString first = writeTemporary(u"first.pdf"_qs, scanPDF(u"scan1"_qs));
    const QString second = writeTemporary(u"second.pdf"_qs, scanPDF(u"scan2"_qs));
    const QString both = writeTemporary(u"both.pdf"_qs, {});
    run(u"qpdf"_qs, { u"--empty"_qs, u"--pages"_qs, first, second, u"--"_qs, both });
    const auto read = readPDF(readFile(both), context(true, 1));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pageCount, 2);
    ASSERT_EQ(read->pages.size(), 1);
    EXPECT_EQ(read->pages[0].index, 0);
    EXPECT_EQ(read->pages[0].source, ReceiptTextSource::ocr);
    EXPECT_TRUE(wordTexts(read->pages[0]).contains(u"Gesamtbetrag"_qs))
        << wordTexts(read->pages[0]).join(u' ').toStdString();
    EXPECT_NEAR(read->pages[0].aspectRatio, 841.89 / 595.28, 0.01);
}

TEST(PDFReadingTest, QRCodesComeFromTheFirstThreePagesAndTheLast)
{
    // Five pages, so that index 3 lies between the first three and the last and its code must be
    // left out. Each payload names its own page, which shows that a code is reported with the page
    // it was drawn on.
    QList<PlacedImage> images;
    for (int page = 0; page < 5; ++page)
        images.append(
            { qrCode(QByteArray("BCD\n002\n1\nSCT\n\nSeite ") + QByteArray::number(page)), 400, 650, 150, 150, page });
    const auto read = readPDF(textPDF(pageLines(5), 5, 595.28, 841.89, images), context(false));
    ASSERT_TRUE(read.has_value());
    QList<int64_t> pages;
    for (const DetectedCode &code : read->codes) {
        pages.append(code.page);
        EXPECT_TRUE(code.payload.endsWith(u"Seite "_qs + QString::number(code.page)));
        // The symbol lies inside the placed picture, within its white margin.
        EXPECT_GT(code.box.minX(), 400 / 595.28);
        EXPECT_LT(code.box.maxX(), 550 / 595.28);
        EXPECT_GT(code.box.minY(), 650 / 841.89);
        EXPECT_LT(code.box.maxY(), 800 / 841.89);
        // The 22 bytes of the payload need a symbol of 25 modules, 33 with the margins. Of the 150
        // points placed, the symbol takes about 114 and each margin about 18.
        EXPECT_GT(code.box.width, 100 / 595.28);
    }
    EXPECT_EQ(pages, (QList<int64_t> { 0, 1, 2, 4 }));
}

TEST(ReaderTest, TellsPDFsByTheirMarkerWithinTheFirstKilobyte)
{
    // The marker is five bytes long and has to end within the first 1024: from offset 1019 it just
    // fits, from 1020 its last byte falls outside.
    QByteArray at1019(1019, 'x');
    at1019 += "%PDF-";
    EXPECT_TRUE(isPDF(at1019));
    QByteArray at1020(1020, 'x');
    at1020 += "%PDF-";
    EXPECT_FALSE(isPDF(at1020));
    EXPECT_FALSE(isPDF(QByteArray()));
    EXPECT_FALSE(read(QByteArray(), context(true)).has_value());
    EXPECT_FALSE(read(at1020, context(true)).has_value());
}

TEST(ReaderTest, SourcesOfTheReading)
{
    const auto pages = [](QList<ReceiptTextSource> sources) {
        QList<TextPage> result;
        for (ReceiptTextSource source : sources)
            result.append(TextPage { result.size(), {}, source, 1.4 });
        return result;
    };
    using S = ReceiptTextSource;
    // One recognised page among text pages is enough to make the reading mixed; a document without
    // pages counts as PDF text.
    EXPECT_EQ(readingSource(pages({ S::pdfText, S::pdfText, S::ocr, S::pdfText, S::ocr })), S::mixed);
    EXPECT_EQ(readingSource(pages({ S::ocr, S::ocr })), S::ocr);
    EXPECT_EQ(readingSource(pages({})), S::pdfText);
}

TEST(ReaderTest, PaymentCodePayloadsSplitIntoLines)
{
    QList<QStringList> seen;
    AnalysisSteps steps = AnalysisSteps::standard();
    // This parser accepts whatever it is given, so the entries in seen show which payloads
    // paymentCodes lets through to it. The lower-case "bcd", the "SPC" code and the empty payload
    // do not get here.
    steps.parseEPC = [&seen](const QStringList &lines) {
        seen.append(lines);
        ReceiptPaymentCode code(ReceiptPaymentCodeKind::epc);
        code.message = lines.value(5);
        // A page no code lies on, so the check of the evidence below shows that paymentCodes puts
        // the detected page and box in its place.
        code.evidence = { ReceiptEvidence { 9, {} } };
        return std::optional<ReceiptPaymentCode>(code);
    };
    const Rect box { 0.6, 0.7, 0.2, 0.15 };
    const QList<DetectedCode> codes { { u" BCD \r\n002\r\n1\r\nSCT\r\n\r\nErster"_qs, 0, box },
        { u"bcd\nkleingeschrieben"_qs, 0, box }, { u"BCD\r002\r1\rSCT\r\rZweiter"_qs, 1, box },
        { u"SPC\n0200"_qs, 1, box }, { QString(), 1, box } };
    const QList<ReceiptPaymentCode> parsed = paymentCodes(codes, steps);
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0].message, u"Erster"_qs);
    EXPECT_EQ(parsed[1].message, u"Zweiter"_qs);
    EXPECT_EQ(parsed[1].evidence, (QList<ReceiptEvidence> { { 1, box } }));
    ASSERT_EQ(seen.size(), 2);
    // A carriage return with its line feed is one break, and the empty fifth line is kept. Were it
    // dropped, "Erster" would move from index 5 to 4 and the message would be lost, since the
    // fields go by position.
    EXPECT_EQ(seen[0].size(), 6);
    EXPECT_EQ(seen[0][4], QString());
    // The standard steps make the first code the reading's.
    const ReceiptReading reading = analyzeLayout({}, 2, codes, context(false), steps);
    ASSERT_TRUE(reading.paymentCode.has_value());
    EXPECT_EQ(reading.paymentCode->message, u"Erster"_qs);
    EXPECT_EQ(reading.source, ReceiptTextSource::pdfText);
    EXPECT_EQ(reading.pageCount, 2);
}

TEST(ReaderTest, ImagesWithoutRecognitionGiveNothing)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture holds a payment code, yet without recognition even that does not lead to a
    // reading.
    qrCode("BCD\n002\n1\nSCT\n\nMuster").save(&buffer, "PNG");
    EXPECT_FALSE(read(png, context(false)).has_value());
}

TEST(ReaderTest, CompleteTextLayerIsReadOnce)
{
    CountingAnalyzer analyzer;
    AnalysisSteps steps = analyzer.steps();
    // Copied before the step is replaced; the new function wraps this one, which does the
    // counting.
    const auto inner = steps.analyze;
    // Everything the second pass asks for is found at once.
    steps.analyze = [inner](const TextLayout &layout, const QList<ReceiptPaymentCode> &codes, const MurelloContext &c,
                        ReceiptTextSource source, int64_t count) {
        ReceiptReading reading = inner(layout, codes, c, source, count);
        reading.amounts = ReceiptAmounts {};
        reading.invoiceDate = ReceiptValue<ReceiptDay> { { 2024, 3, 5 }, 0.9, {} };
        reading.sellerName = ReceiptValue<QString> { u"Muster"_qs, 0.9, {} };
        reading.invoiceNumber = ReceiptValue<QString> { u"1"_qs, 0.9, {} };
        return reading;
    };
    const auto reading = read(textPDF(pageLines(1)), context(true), steps);
    ASSERT_TRUE(reading.has_value());
    // Recognition is allowed here, so the single call comes from the values being complete and not
    // from the context.
    EXPECT_EQ(analyzer.calls, 1);
}

TEST(ReaderTest, SecondPassAddsRecognisedWordsTheTextLayerLacks)
{
    // The invoice number stands only in a picture; the text layer holds the seller's name.
    const QByteArray pdf = textPDF({ { u"Muster GmbH"_qs, 60, 80, 16 }, { u"Rechnung"_qs, 60, 140, 16 } }, 1, 595.28,
        841.89, { { wordsPicture(u"Nr. 4711"_qs), 300, 300, 200, 50, 0 } });
    CountingAnalyzer analyzer;
    const auto reading = read(pdf, context(true), analyzer.steps());
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(analyzer.calls, 2);
    ASSERT_TRUE(reading->invoiceNumber.has_value());
    // Words added by the second pass do not change the source: the page still counts as a text
    // page.
    EXPECT_EQ(reading->source, ReceiptTextSource::pdfText);
    // The text-layer words stay first and once: the recognised copies of them were dropped.
    const TextPage &page = analyzer.layouts.last().pages.first();
    EXPECT_EQ(page.words.first().text, u"Muster"_qs);
    EXPECT_EQ(
        std::count_if(page.words.cbegin(), page.words.cend(), [](const TextWord &w) { return w.text == u"Rechnung"; }),
        1);
    const auto added
        = std::find_if(page.words.cbegin(), page.words.cend(), [](const TextWord &w) { return w.text == u"4711"; });
    ASSERT_NE(added, page.words.cend());
    EXPECT_TRUE(added->group.has_value());
    EXPECT_NEAR(added->box.midY(), 325 / 841.89, 0.02);

    // Without recognition there is no second pass.
    CountingAnalyzer once;
    EXPECT_FALSE(read(pdf, context(false), once.steps())->invoiceNumber.has_value());
    EXPECT_EQ(once.calls, 1);
}

TEST(ReaderTest, SecondReadingWithFewerKeyValuesKeepsTheFirst)
{
    const QByteArray pdf = textPDF({ { u"Muster GmbH"_qs, 60, 80, 16 }, { u"Rechnung"_qs, 60, 140, 16 } });
    CountingAnalyzer analyzer;
    // The first reading has the seller and no invoice number, which calls for a second pass; that
    // one then finds neither. Two calls with the seller still there show that the second reading
    // was made and turned down.
    analyzer.forgetSellerLater = true;
    const auto reading = read(pdf, context(true), analyzer.steps());
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(analyzer.calls, 2);
    ASSERT_TRUE(reading->sellerName.has_value());
    EXPECT_EQ(reading->sellerName->value, u"Muster GmbH"_qs);
}

TEST(ReaderTest, AddsRecognisedWordsOnlyWhereNoTextLayerWordIs)
{
    // Two text pages around a recognised one: only the text pages are recognised, and only uncovered
    // words are added.
    QList<TextPage> pages { TextPage { 0, {}, ReceiptTextSource::pdfText, 1.414 },
        TextPage { 1, {}, ReceiptTextSource::ocr, 1.414 }, TextPage { 2, {}, ReceiptTextSource::pdfText, 1.414 } };
    const QByteArray pdf = textPDF({ { u"Erste Seite"_qs, 60, 100, 20, 0 }, { u"Zweite Seite"_qs, 60, 100, 20, 1 },
                                       { u"Dritte Seite"_qs, 60, 100, 20, 2 } },
        3);
    const auto document = PDFDocument::open(pdf);
    pages[0].words = document->pageWords(0);
    // Page 2 keeps only its first word in the text layer; "Seite" lies 0.01 or more to its right.
    pages[2].words = document->pageWords(2).mid(0, 1);
    // Changes the pages in place. The PDF does print "Zweite Seite" on the middle page, so its
    // word list staying empty shows that a page already marked as recognised is passed over.
    addRecognizedText(pages, pdf, context(true));
    EXPECT_EQ(wordTexts(pages[0]), (QStringList { u"Erste"_qs, u"Seite"_qs }));
    EXPECT_TRUE(pages[1].words.isEmpty());
    EXPECT_EQ(wordTexts(pages[2]), (QStringList { u"Dritte"_qs, u"Seite"_qs }));
    EXPECT_EQ(pages[2].source, ReceiptTextSource::pdfText);
}
