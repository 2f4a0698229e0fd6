// The qpdf side of page inspection: opens a PDF and counts, per page, the text shown visibly and invisibly
// and the largest image drawn, with the resolution it is drawn at. Its header holds no C++20 so that qpdf's
// headers compile with every compiler.
#pragma once

#include "Murello/Deadline.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace Murello {

class QpdfContentScan
{
public:
    struct Counts
    {
        int64_t visibleTextOperations = 0;
        int64_t invisibleTextOperations = 0;
        int64_t largestImagePixels = 0;
        // The resolution that image is drawn at, in pixels per inch of the page (the lower of its two
        // directions); 0 when unknown.
        double largestImageDotsPerInch = 0;
        // Whether that image is black and white, one bit a pixel (a mask or a line-art scan).
        bool largestImageIsLineArt = false;
    };

    explicit QpdfContentScan(const QByteArray &pdf);
    ~QpdfContentScan();
    QpdfContentScan(const QpdfContentScan &) = delete;
    QpdfContentScan &operator=(const QpdfContentScan &) = delete;

    bool isOpen() const;
    int pageCount() const;
    // All 0 for a missing page; what was counted before a damaged operator or the deadline stays counted.
    Counts scan(int pageIndex, const Deadline &deadline) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Murello
