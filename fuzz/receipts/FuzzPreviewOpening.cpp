// Fuzzes the opening of outside bytes for the PDF preview: the page tree's check, the opener helper,
// poppler's opening and the lookup of every page within the preview's limit, then the first and the
// last page drawn small within theirs. An opening that passes its limit must say so, never answer
// with pages it did not look up.
#include "receipts/opening/PDFPageDrawing.h"
#include "receipts/opening/PDFPreviewOpening.h"

#include "store/process/DrawingDeadline.h"

#include <poppler-qt6.h>

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PDFPreviewOpening::Result result = PDFPreviewOpening::open(bytes);
    const auto* opened = std::get_if<PDFPreviewOpening::Opened>(&result);
    if (!opened)
        return 0;
    if (!opened->document || opened->pages.size() != opened->document->numPages() || opened->pages.isEmpty())
        std::abort();
    for (const int index : { 0, int(opened->pages.size()) - 1 }) {
        const QVariant deadline = DrawingDeadline::startingNow(PDFPageDrawing::processorMilliseconds);
        if (const std::unique_ptr<Poppler::Page> page = opened->document->page(index))
            (void)PDFPageDrawing::drawWithinLimit(*page, 18, deadline);
    }
    return 0;
}
