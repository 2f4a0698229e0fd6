// The order of the reading: file type, text source, layout and analysis, and the second pass.
#include "Murello/Murello.h"

#include "Murello/ImageTextReader.h"
#include "Murello/PDFTextReader.h"
#include "Murello/ReceiptAnalysis.h"

#include <QSet>

namespace Murello {

namespace {

QStringList payloadLines(const QString &payload)
{
    QString text = payload;
    // The pair goes first: were the lone carriage returns replaced before it, each "\r\n" would
    // become two line ends with an empty line between them.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    // Splitting an empty text would give one empty line; the empty list lets paymentCodes pass
    // over the code. Empty lines inside a payload are kept, so the later lines hold their
    // positions for the parsers.
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

bool needsSecondPass(const ReceiptReading &reading)
{
    return !reading.amounts || !reading.invoiceDate || !reading.sellerName || !reading.invoiceNumber;
}

} // namespace

AnalysisSteps AnalysisSteps::standard()
{
    AnalysisSteps steps;
    steps.analyze = [](const TextLayout &layout, const QList<ReceiptPaymentCode> &codes,
                        const MurelloContext &context, ReceiptTextSource source, int64_t pageCount) {
        return analyzeReceipt(ReceiptPage(layout, codes, context), source, pageCount);
    };
    // Each parser serves one kind of payload. Where a caller leaves one empty, paymentCodes skips
    // the codes of that kind.
    steps.parseEPC = &ReceiptPaymentCode::parseEPC;
    steps.parseSwissQRBill = &ReceiptPaymentCode::parseSwissQRBill;
    return steps;
}

TextExtraction TextExtraction::isolated(const ReaderLimits &limits)
{
    TextExtraction extraction;
    // The limits are captured by value, since the functions are called after the argument may be
    // gone.
    extraction.extract = [limits](const QByteArray &data, const MurelloContext &context) {
        return extractInHelper(data, context, limits);
    };
    extraction.complete = [limits](const QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context) {
        return completeInHelper(pages, pdf, context, limits);
    };
    return extraction;
}

TextExtraction TextExtraction::inProcess()
{
    TextExtraction extraction;
    extraction.extract = [](const QByteArray &data, const MurelloContext &context) {
        return isPDF(data) ? readPDF(data, context) : readImage(data, context);
    };
    extraction.complete = [](const QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context) {
        // The recognised words are added in place, so they go into a copy and the caller's pages
        // stay as they were.
        QList<TextPage> completed = pages;
        addRecognizedText(completed, pdf, context);
        return completed;
    };
    return extraction;
}

bool isPDF(const QByteArray &data)
{
    // The whole marker must lie within the first 1024 bytes, so the last offset at which it can
    // start is 1019.
    return data.left(1024).contains("%PDF-");
}

ReceiptTextSource readingSource(const QList<TextPage> &pages)
{
    // The set keeps each source once: nine pages of pdfText and one of ocr leave two entries,
    // which makes the reading mixed. A sole entry is returned as it is.
    QSet<ReceiptTextSource> sources;
    for (const TextPage &page : pages)
        sources.insert(page.source);
    if (sources.size() >= 2)
        return ReceiptTextSource::mixed;
    return sources.isEmpty() ? ReceiptTextSource::pdfText : *sources.cbegin();
}

QList<ReceiptPaymentCode> paymentCodes(const QList<DetectedCode> &codes, const AnalysisSteps &steps)
{
    QList<ReceiptPaymentCode> result;
    for (const DetectedCode &code : codes) {
        const QStringList lines = payloadLines(code.payload);
        if (lines.isEmpty())
            continue;
        // Trimming serves this comparison alone; the parser gets the first line untrimmed. The
        // comparison is case-sensitive, and another kind leaves nothing parsed and is skipped.
        const QString kind = lines.first().trimmed();
        std::optional<ReceiptPaymentCode> parsed;
        if (kind == u"BCD" && steps.parseEPC)
            parsed = steps.parseEPC(lines);
        else if (kind == u"SPC" && steps.parseSwissQRBill)
            parsed = steps.parseSwissQRBill(lines);
        if (!parsed)
            continue;
        // The parsers see only lines of text, so the barcode's page and box are put in here, in
        // place of any evidence the parser set.
        parsed->evidence = { ReceiptEvidence { code.page, code.box } };
        result.append(*parsed);
    }
    return result;
}

ReceiptReading analyzeLayout(const QList<TextPage> &pages, int64_t pageCount, const QList<DetectedCode> &codes,
    const MurelloContext &context, const AnalysisSteps &steps)
{
    const TextLayout layout = TextLayout::build(pages);
    const QList<ReceiptPaymentCode> parsedCodes = paymentCodes(codes, steps);
    const ReceiptTextSource source = readingSource(pages);
    // Without an analyzer the reading is made from the source and the page count alone.
    if (!steps.analyze)
        return ReceiptReading(source, pageCount);
    return steps.analyze(layout, parsedCodes, context, source, pageCount);
}

std::optional<ReceiptReading> read(
    const QByteArray &data, const MurelloContext &context, const AnalysisSteps &steps, const TextExtraction &extraction)
{
    // The file type decides the extraction inside extract(); an image file without recognition gives nothing.
    if (!isPDF(data) && !context.allowsTextRecognition)
        return std::nullopt;
    std::optional<ExtractedText> extracted = extraction.extract(data, context);
    if (!extracted)
        return std::nullopt;
    ReceiptReading first = analyzeLayout(extracted->pages, extracted->pageCount, extracted->codes, context, steps);
    // One page with a text layer is enough, even when the others were recognised.
    const bool hasTextPage = std::any_of(extracted->pages.cbegin(), extracted->pages.cend(),
        [](const TextPage &page) { return page.source == ReceiptTextSource::pdfText; });
    // The second pass needs all of these: recognition allowed, a PDF, a page with a text layer,
    // and at least one key value missing. Otherwise the first reading stands.
    if (!context.allowsTextRecognition || !isPDF(data) || !hasTextPage || !needsSecondPass(first))
        return first;
    const QList<TextPage> pages = extraction.complete(extracted->pages, data, context);
    // This is a new analysis of the completed pages, not a merge, with the page count and barcodes
    // of the first extraction. On a tie it wins: if the first found total and date and the second
    // seller and number, the second is returned.
    ReceiptReading second = analyzeLayout(pages, extracted->pageCount, extracted->codes, context, steps);
    // A second reading that found fewer of the key values would lose what the text layer gave.
    if (second.keyValueCount() < first.keyValueCount())
        return first;
    return second;
}

} // namespace Murello
