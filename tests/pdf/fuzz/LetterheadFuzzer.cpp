// libFuzzer entry for the letterhead: any bytes as a stored letterhead PDF, both pages rasterised and
// the head of the continuation page looked for, as every document builder asks for them. Each page
// may take the rasteriser's whole drawing time, so two pages fill most of the time an input may take.
#include "pdf/design/LetterheadRasterizer.h"

#include <QGuiApplication>

#include <poppler-qt6.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Poppler's drawing wants a GUI application; there is no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A damaged file's complaints are no finding; they would only drown the fuzzer's own lines.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) { }, QVariant());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<PDFLetterhead> letterhead = LetterheadRasterizer::shared().letterhead(bytes)) {
        // The pages are always the raster's size, whatever the page said.
        if (letterhead->firstPage.width() != LetterheadRasterizer::rasterWidth
            || letterhead->firstPage.height() != LetterheadRasterizer::rasterHeight)
            std::abort();
    }
    return 0;
}
