// The package's entry: the bytes of one receipt file in, one reading out. Runs synchronously on the
// caller's thread and keeps nothing between calls. The rules the analysis weighs by stand in ReceiptRules.h.
#pragma once

#include "Murello/ExtractedText.h"
#include "Murello/IsolatedReader.h"
#include "Murello/MurelloContext.h"
#include "Murello/ReceiptPaymentCode.h"
#include "Murello/ReceiptReading.h"
#include "Murello/ReceiptRules.h"
#include "Murello/TextLayout.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace Murello {

// The analyses that turn a layout into a reading. The standard steps run each field's analyzer over one page view; the
// payment-code parsers are built apart from the reading pipeline and read no code until a caller hands them in.
struct AnalysisSteps
{
    using Analyzer = std::function<ReceiptReading(const TextLayout &layout, const QList<ReceiptPaymentCode> &codes,
        const MurelloContext &context, ReceiptTextSource source, int64_t pageCount)>;
    // Gets the payload's lines; nothing when the payload is no valid code of its kind.
    using CodeParser = std::function<std::optional<ReceiptPaymentCode>(const QStringList &lines)>;

    Analyzer analyze;
    CodeParser parseEPC;
    CodeParser parseSwissQRBill;

    static AnalysisSteps standard();
};

// Where the text of a file is extracted: in the reader helper process (the default, for files from outside)
// or in the calling process (for files the program made itself, and for tests of the pipeline).
struct TextExtraction
{
    std::function<std::optional<ExtractedText>(const QByteArray &data, const MurelloContext &context)> extract;
    std::function<QList<TextPage>(const QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context)>
        complete;

    static TextExtraction isolated(const ReaderLimits &limits = ReaderLimits());
    static TextExtraction inProcess();
};

// A PDF when "%PDF-" starts within the first 1024 bytes; anything else is taken for an image.
bool isPDF(const QByteArray &data);

// Nothing when no text could be obtained from the file. A PDF whose text-layer reading lacks the total,
// the invoice date, the seller name or the invoice number is read once more with recognised words added;
// that second reading is kept unless it found fewer of those four values than the first.
std::optional<ReceiptReading> read(const QByteArray &data, const MurelloContext &context,
    const AnalysisSteps &steps = AnalysisSteps::standard(),
    const TextExtraction &extraction = TextExtraction::isolated());

// The reading of pages already extracted: layout, payment codes, the pages' common source, analysis.
ReceiptReading analyzeLayout(const QList<TextPage> &pages, int64_t pageCount, const QList<DetectedCode> &codes,
    const MurelloContext &context, const AnalysisSteps &steps = AnalysisSteps::standard());

// The payment codes of the detected barcodes, in barcode order, each with the barcode's place as evidence.
QList<ReceiptPaymentCode> paymentCodes(const QList<DetectedCode> &codes, const AnalysisSteps &steps);

// pdfText or ocr when all pages share it, mixed when both occur, pdfText for no pages.
ReceiptTextSource readingSource(const QList<TextPage> &pages);

} // namespace Murello
