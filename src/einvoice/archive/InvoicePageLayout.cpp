// The page layout of invoice PDFs.
#include "einvoice/archive/InvoicePageLayout.h"

#include <algorithm>

namespace InvoicePageLayout {

// Starts from the design's layout and moves the top of continuation pages to clear a letterhead's
// second page. A top set in the design wins over the measured head, which counts only if its end
// plus 4 mm lies below 70 points (about 24.7 mm): a head ending at 20 mm changes nothing, one at
// 30 mm gives 34 mm.
PDFPageLayout make(const DesignSettings& design, const QString& companyCountry, bool letterheadHasContinuationPage,
    std::optional<double> continuationHeaderBottomMM)
{
    PDFPageLayout layout = PDFPageLayout::make(design, companyCountry.toUpper() == QLatin1String("CH"));
    if (!letterheadHasContinuationPage)
        return layout;
    // 70 points: a letterhead head that ends higher up leaves the layout's own continuation top.
    constexpr double minimumHeadBottomMM = 70 / PDFPageLayout::pointsPerMM;
    double candidate = 0;
    if (design.letterhead.continuationTopMM) {
        candidate = *design.letterhead.continuationTopMM;
    } else if (continuationHeaderBottomMM && *continuationHeaderBottomMM + 4 > minimumHeadBottomMM) {
        candidate = *continuationHeaderBottomMM + 4;
    } else {
        return layout;
    }
    const double reservedBottom = layout.contentBottomMM ? *layout.contentBottomMM * PDFPageLayout::pointsPerMM
                                                         : layout.marginBottom + layout.footerZoneHeight;
    // Keeps at least 60 mm for content above the reserved bottom, unless the 15 mm floor below
    // takes over. On a 297 mm page with 50 mm reserved the limit is 187 mm, so a candidate of 190
    // becomes 187 and one of 10 becomes 15.
    const double limit = std::min(200.0,
        layout.pageHeight / PDFPageLayout::pointsPerMM - 60 - reservedBottom / PDFPageLayout::pointsPerMM);
    layout.continuationTopMM = std::min(std::max(limit, 15.0), std::max(candidate, 15.0));
    return layout;
}

} // namespace InvoicePageLayout
