// The document flow: begins the PDF, draws the first-page head, places the blocks one below the other
// in their fixed order with a fit test before each, breaks pages, puts the Swiss QR bill or the
// footer on the last page and returns the bytes. A document of several pages that prints page
// numbers is drawn a second time with the page count known.
#pragma once

#include "pdf/render/PDFDocumentBody.h"

#include "store/Result.h"

#include <QByteArray>

class PDFTemplateRenderer;

class PDFDocumentFlow
{
public:
    PDFDocumentFlow() = delete;

    // The bill takes the bottom 105 mm of its page and 20 pt above them.
    static constexpr double qrBillHeightMM = 105;
    static constexpr double qrBillGap = 20;
    // Below 80 pt of room a block always moves to the next page.
    static constexpr double minimumRoom = 80;
    // The first-page head repeats only with at least 40 mm left below it.
    static constexpr double repeatedHeadMinimumRoom = 113.386;

    // The renderer may be used again afterwards; its page-count override is cleared on return.
    static Result<QByteArray> drawBody(PDFTemplateRenderer& renderer, const PDFDocumentBody& body);

private:
    class Pass;
};
