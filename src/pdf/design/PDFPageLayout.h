// The geometry of a document page: the A4 page, margins, header and footer zones, where content
// begins and ends, where the info block and the logo go.
#pragma once

#include "pdf/design/PDFRect.h"
#include "pdf/settings/DesignSettings.h"

#include <optional>

struct PDFLetterhead;

// Points for fields without a unit; fields ending in MM are millimetres measured from the top edge.
struct PDFPageLayout
{
    enum class LogoAlignment { leading, center, trailing };

    static constexpr double a4Width = 595.28;
    static constexpr double a4Height = 841.89;
    // The conversion every document uses (not 72 / 25.4, so positions stay where they always were).
    static constexpr double pointsPerMM = 2.83465;

    double pageWidth = a4Width;
    double pageHeight = a4Height;
    double marginTop = 50;
    double marginBottom = 30;
    double marginLeft = 50;
    double marginRight = 50;
    double headerZoneHeight = 180;
    double footerZoneHeight = 65;
    double contentTopMM = 93;
    std::optional<double> contentBottomMM;
    double infoBlockTopMM = 45;
    bool infoBlockRightAligned = false;
    double continuationTopInset = 20;
    std::optional<double> continuationTopMM;
    bool repeatsFirstPageHead = false;
    std::optional<double> repeatedHeadBottomY;
    std::optional<PDFRect> logoFrame;
    LogoAlignment logoAlignment = LogoAlignment::trailing;
    bool accuratePageBreaks = true;

    // The layout of a design; `reservesQRBillZone` for a company in Switzerland, whose documents end
    // with a Swiss QR bill.
    static PDFPageLayout make(const DesignSettings& design, bool reservesQRBillZone);
    // The logo frame of a logo size and position (its top edge 50 pt below the page's top edge).
    static PDFRect logoFrameFor(DesignSettings::LogoSize size, DesignSettings::LogoPosition position);
    // True for the design documents had before designs existed: it keeps the old page breaks.
    static bool isLegacyDesign(const DesignSettings& design);

    // With a letterhead that has a continuation page: continuation pages start at the design's own
    // top, else 4 mm below the detected head when that lies lower than the usual top; kept from
    // 15 mm down to 60 mm above the bottom zone (200 mm at most). Otherwise nothing changes.
    void applyLetterheadContinuation(const std::optional<PDFLetterhead>& letterhead, const DesignSettings& design);
    // Where continuation pages begin when the design sets no top: 4 mm below the detected head of
    // the continuation page, when that lies lower than the usual 70 points; none otherwise.
    static std::optional<double> automaticContinuationTopMM(const PDFLetterhead& letterhead);

    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
    // The lowest baseline body content may reach.
    double contentBottomY() const;
    // Where content resumes on a continuation page.
    double continuationContentTop() const;

    bool operator==(const PDFPageLayout&) const = default;
};
