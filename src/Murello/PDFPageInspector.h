// Tells scanned PDF pages from pages with a real text layer: counts visible and invisible text operations
// and the largest image a page draws, by scanning its content stream with qpdf.
#pragma once

#include "Murello/Deadline.h"
#include "Murello/TextPage.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>

namespace Murello {

class PDFPageInspector
{
public:
    struct Findings
    {
        // Text shown while the render mode was anything but 3.
        int64_t visibleTextOperations = 0;
        // Text shown in render mode 3 (neither filled nor stroked), as scanners lay over their images.
        int64_t invisibleTextOperations = 0;
        // The largest Width × Height of the image XObjects the page draws itself; saturates.
        int64_t largestImagePixels = 0;
        // The resolution that image is drawn at, in pixels per inch of the page; 0 when unknown.
        double largestImageDotsPerInch = 0;
        // Whether that image is black and white, one bit a pixel (a mask or a line-art scan).
        bool largestImageIsLineArt = false;

        bool isScannedPage() const;
        friend bool operator==(const Findings &, const Findings &) = default;
    };

    // Opens the document from its bytes (with the empty password when it is encrypted).
    explicit PDFPageInspector(const QByteArray &pdf);
    ~PDFPageInspector();
    PDFPageInspector(const PDFPageInspector &) = delete;
    PDFPageInspector &operator=(const PDFPageInspector &) = delete;

    bool isOpen() const;
    int pageCount() const;
    // All counts 0 for a page that is missing or cannot be scanned; what was counted before a damaged
    // operator or the deadline stays counted.
    Findings inspect(int pageIndex, const Deadline &deadline = Deadline()) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Whether a page's extracted words are text at all rather than mostly replacement and private-use characters.
bool isUsableText(const QList<TextWord> &words);

} // namespace Murello
