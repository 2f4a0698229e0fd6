// Fuzzes the PDF path: opening, the text layer with its boxes, page inspection, rendering for QR codes and
// the layout of what was read. Recognition is left out: it is slow and sees only rendered pixels.
#include "Murello/PDFDocument.h"
#include "Murello/PDFPageInspector.h"
#include "Murello/PDFTextReader.h"
#include "Murello/TextLayout.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Murello::MurelloContext context({}, {}, {}, {}, QDateTime(), QCalendar(), std::nullopt, {}, false, 0, false);
    const auto read = Murello::readPDF(bytes, context, Murello::Deadline::in(std::chrono::seconds(5)));
    if (read) {
        const Murello::TextLayout layout = Murello::TextLayout::build(read->pages);
        for (const Murello::TextSegment &segment : layout.segments) {
            layout.segmentsRight(segment);
            layout.segmentsBelow(segment, 2);
        }
    }
    const Murello::PDFPageInspector inspector(bytes);
    for (int page = 0; page < std::min(inspector.pageCount(), 3); ++page)
        inspector.inspect(page, Murello::Deadline::in(std::chrono::seconds(2)));
    return 0;
}
