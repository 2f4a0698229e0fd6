// The page layout an invoice PDF is drawn with: the design's layout, the Swiss QR-bill zone for a
// company in Switzerland, and where continuation pages begin under a letterhead that has a page of
// its own for them.
#pragma once

#include "pdf/design/PDFPageLayout.h"
#include "pdf/settings/DesignSettings.h"

#include <QString>

#include <optional>

namespace InvoicePageLayout {

// `letterheadHasContinuationPage`: a letterhead is in use and its PDF has a second page;
// `continuationHeaderBottomMM`: where the letterhead's own head ends on that page, when known.
PDFPageLayout make(const DesignSettings& design, const QString& companyCountry, bool letterheadHasContinuationPage,
    std::optional<double> continuationHeaderBottomMM);

} // namespace InvoicePageLayout
