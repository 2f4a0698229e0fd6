// What text extraction gives the pipeline: the pages read, the document's page count and the barcodes found.
#pragma once

#include "Murello/MurelloContext.h"
#include "Murello/TextPage.h"

#include <QList>

#include <cstdint>

namespace Murello {

struct ExtractedText
{
    // Ascending page order; pages that gave nothing are left out.
    QList<TextPage> pages;
    // All pages of the document, not only those read (1 for an image).
    int64_t pageCount = 0;
    // In the order found, page by page.
    QList<DetectedCode> codes;
};

} // namespace Murello
