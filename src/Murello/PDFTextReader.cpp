// The page choice, the page classification and the render sizes of PDF reading.
#include "Murello/PDFTextReader.h"

#include "Murello/PDFDocument.h"
#include "Murello/TextRecognizer.h"

#include <QSet>

#include <algorithm>

namespace Murello {

namespace {

const QList<int> pageRecognitionSizes { 2600, 2300 };
constexpr int codeScanSize = 2400;
// A page that shows a scan or a photo is read at the resolution its image was made at, as an image file
// is, and at most as long: rendered at a set length, a receipt scanned onto a large page comes out smaller
// than it was scanned and its small print loses the detail the recogniser needs. An image this large
// at least is taken for a scan.
constexpr int64_t leastScanPixels = 600000;
constexpr int longestScanLength = 4096;

QImage blackAndWhite(const QImage &image)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return gray;
}

double aspectRatioOf(const PDFDocument &document, int index)
{
    const QSizeF size = document.displayedSize(index);
    return size.width() > 0 ? size.height() / size.width() : 1.0;
}

// The page's longer side in points of 1/72 inch, 0 when unknown.
double longerSideOf(const PDFDocument &document, int index)
{
    const QSizeF size = document.displayedSize(index);
    return size.width() > 0 && size.height() > 0 ? std::max(size.width(), size.height()) : 0;
}

// A page's recognition, at the lengths a scan on it asks for when its findings are known.
std::optional<Recognition> recognizePage(const PDFDocument &document, int index, const MurelloContext &context,
    const Deadline &deadline, const PDFPageInspector::Findings *findings = nullptr)
{
    const double longerSide = longerSideOf(document, index);
    const QList<int> lengths = findings ? recognitionLengths(longerSide, *findings) : pageRecognitionSizes;
    const bool atScanResolution = lengths != pageRecognitionSizes;
    const bool lineArt = atScanResolution && findings && findings->largestImageIsLineArt;
    return recognizeAtSizes(
        [&](int size) {
            std::optional<QImage> image = document.renderPage(index, size, deadline);
            // Rendered at its own resolution, a black-and-white scan comes out smoothed where its pixels meet
            // the page's grid; taken back to black and white it is the scan again, whose lid the paper is
            // told from by its specks.
            if (image && lineArt && size == lengths.first())
                image = blackAndWhite(*image);
            // A scan's rendering states its resolution on the page, which the recognition reads the
            // print's size by.
            if (image && atScanResolution) {
                const int dotsPerMeter = int(std::lround(size / longerSide * 72 / 0.0254));
                image->setDotsPerMeterX(dotsPerMeter);
                image->setDotsPerMeterY(dotsPerMeter);
            }
            return image;
        },
        lengths, context.recognitionLanguages, context.usesLanguageCorrection, deadline);
}

} // namespace

QList<int> recognitionLengths(double longerSide, const PDFPageInspector::Findings &findings)
{
    if (findings.largestImagePixels < leastScanPixels || !(findings.largestImageDotsPerInch > 0) || !(longerSide > 0))
        return pageRecognitionSizes;
    const double scanLength = std::min(longerSide / 72 * findings.largestImageDotsPerInch, double(longestScanLength));
    if (!(scanLength > pageRecognitionSizes.first()))
        return pageRecognitionSizes;
    return { int(std::lround(scanLength)), pageRecognitionSizes.first() };
}

QList<int> pagesToRead(int pageCount)
{
    QList<int> pages;
    if (pageCount < 13) {
        for (int i = 0; i < pageCount; ++i)
            pages.append(i);
        return pages;
    }
    for (int i = 0; i < 8; ++i)
        pages.append(i);
    for (int i = pageCount - 4; i < pageCount; ++i)
        pages.append(i);
    return pages;
}

bool needsRecognition(const QList<TextWord> &words, const PDFPageInspector::Findings &findings)
{
    return !isUsableText(words) || findings.isScannedPage();
}

std::optional<ExtractedText> readPDF(const QByteArray &pdf, const MurelloContext &context, const Deadline &deadline)
{
    const std::unique_ptr<PDFDocument> document = PDFDocument::open(pdf);
    if (!document)
        return std::nullopt;
    const PDFPageInspector inspector(pdf);
    if (!inspector.isOpen())
        return std::nullopt;
    ExtractedText result;
    result.pageCount = document->pageCount();
    if (result.pageCount <= 0)
        return std::nullopt;
    int64_t recognized = 0;
    for (int index : pagesToRead(int(result.pageCount))) {
        if (deadline.hasPassed())
            break;
        const double aspectRatio = aspectRatioOf(*document, index);
        const QList<TextWord> words = document->pageWords(index, deadline);
        const PDFPageInspector::Findings findings = inspector.inspect(index, deadline);
        if (!needsRecognition(words, findings)) {
            result.pages.append(TextPage { index, words, ReceiptTextSource::pdfText, aspectRatio });
            if (index <= 2 || index == result.pageCount - 1) {
                if (const auto image = document->renderPage(index, codeScanSize, deadline)) {
                    for (const FoundCode &code : recognize(*image, {}, false, false, deadline).codes)
                        result.codes.append(DetectedCode { code.payload, index, code.box });
                }
            }
            continue;
        }
        if (context.allowsTextRecognition && recognized < context.maximumRecognizedPages) {
            if (const auto recognition = recognizePage(*document, index, context, deadline, &findings)) {
                result.pages.append(
                    TextPage { index, recognition->words, ReceiptTextSource::ocr, aspectRatio, recognition->quarterTurns,
                        recognition->paper });
                for (const FoundCode &code : recognition->codes)
                    result.codes.append(DetectedCode { code.payload, index, code.box });
                ++recognized;
                continue;
            }
        }
        if (!words.isEmpty())
            result.pages.append(TextPage { index, words, ReceiptTextSource::pdfText, aspectRatio });
    }
    return result;
}

void addRecognizedText(
    QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context, const Deadline &deadline)
{
    const std::unique_ptr<PDFDocument> document = PDFDocument::open(pdf);
    if (!document)
        return;
    QList<int64_t> textPages;
    for (const TextPage &page : pages) {
        if (page.source == ReceiptTextSource::pdfText)
            textPages.append(page.index);
    }
    if (textPages.isEmpty())
        return;
    QList<int64_t> chosen { textPages.first() };
    if (textPages.size() >= 2)
        chosen.append(textPages.last());
    for (int64_t index : chosen) {
        if (index < 0 || index >= document->pageCount() || deadline.hasPassed())
            continue;
        const auto recognition = recognizePage(*document, int(index), context, deadline);
        if (!recognition)
            continue;
        const auto page
            = std::find_if(pages.begin(), pages.end(), [index](const TextPage &p) { return p.index == index; });
        if (page == pages.end())
            continue;
        QList<Rect> covered;
        for (const TextWord &word : page->words)
            covered.append(word.box.outset(0.002, 0.002));
        for (const TextWord &word : recognition->words) {
            const bool isCovered = std::any_of(
                covered.cbegin(), covered.cend(), [&word](const Rect &box) { return box.intersects(word.box); });
            if (!isCovered)
                page->words.append(word);
        }
    }
}

} // namespace Murello
