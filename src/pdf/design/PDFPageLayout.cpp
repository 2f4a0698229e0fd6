// The geometry of a document page.
#include "pdf/design/PDFPageLayout.h"

#include "pdf/design/PDFLetterhead.h"

#include <algorithm>

namespace {

// Turns a design into the measurements a page is drawn with. make() starts from the defaults of
// the struct and overrides what the design changes, and applyLetterheadContinuation() then moves
// the start of continuation pages, reading the bottom zone that make() has set, so it has to run
// second. contentBottomY() and continuationContentTop() convert the outcome into y coordinates
// that grow upwards from the bottom edge. Settings in millimetres are clamped on the way in, so
// that a letterhead cannot squeeze the body off the page.
double footerZoneHeightFor(DesignSettings::FooterTextSize size)
{
    switch (size) {
    case DesignSettings::FooterTextSize::standard:
        return 65;
    case DesignSettings::FooterTextSize::medium:
        return 71;
    case DesignSettings::FooterTextSize::large:
        return 77;
    }
    return 65;
}

} // namespace

// One differing setting is enough to leave the old layout. A new setting that affects the layout
// needs a test here too, or make() returns early and ignores it.
bool PDFPageLayout::isLegacyDesign(const DesignSettings& d)
{
    using D = DesignSettings;
    return d.templateKind == D::Template::classic && d.fontFamily == D::FontFamily::helveticaNeue
        && d.logoPosition == D::LogoPosition::right && d.logoSize == D::LogoSize::m
        && d.footerTextSize == D::FooterTextSize::standard && d.documentTextSize == D::DocumentTextSize::standard
        && d.tableColumns.isDefault() && d.infoBlockAlignment == D::InfoBlockAlignment::din && !d.letterhead.enabled
        && !d.repeatHeaderOnContinuationPages;
}

PDFRect PDFPageLayout::logoFrameFor(DesignSettings::LogoSize size, DesignSettings::LogoPosition position)
{
    double width = 150;
    double height = 60;
    switch (size) {
    case DesignSettings::LogoSize::s:
        width = 100;
        height = 40;
        break;
    case DesignSettings::LogoSize::m:
        width = 150;
        height = 60;
        break;
    // 80 pt would reach into the info block at 45 mm: the frame ends 8 pt above it.
    case DesignSettings::LogoSize::l:
        width = 200;
        // 45 mm × 2.83465 is 127.55925 pt; less the 50 pt above the frame and the 8 pt gap,
        // 69.55925 pt remain.
        height = 69.55925;
        break;
    }
    double x = a4Width - 50 - width;
    if (position == DesignSettings::LogoPosition::left)
        x = 50;
    else if (position == DesignSettings::LogoPosition::center)
        x = (a4Width - width) * 0.5;
    // y is the lower edge, so the height is subtracted as well: size m on the right gives x =
    // 395.28 and y = 731.89.
    return PDFRect { x, a4Height - 50 - height, width, height };
}

PDFPageLayout PDFPageLayout::make(const DesignSettings& design, bool reservesQRBillZone)
{
    PDFPageLayout layout;
    if (isLegacyDesign(design)) {
        // The struct defaults to true, so the old page breaks have to be asked for; the other
        // defaults already are the old layout.
        layout.accuratePageBreaks = false;
        return layout;
    }
    layout.accuratePageBreaks = true;
    layout.infoBlockRightAligned = design.infoBlockAlignment == DesignSettings::InfoBlockAlignment::right;
    layout.footerZoneHeight = footerZoneHeightFor(design.footerTextSize);
    layout.repeatsFirstPageHead = design.repeatHeaderOnContinuationPages;

    const DesignSettings::Letterhead& head = design.letterhead;
    if (head.enabled) {
        const double top = std::min(200.0, std::max(93.0, head.contentTopMM));
        double minimumBottom = 10;
        // The QR bill zone takes precedence over the 15 mm kept for page numbers when the
        // letterhead hides the footer.
        if (reservesQRBillZone)
            minimumBottom = 105;
        else if (head.hideFooter && head.showPageNumbers)
            minimumBottom = 15;
        layout.contentTopMM = top;
        layout.infoBlockTopMM = top;
        // Measured from the bottom edge. With a QR bill a setting of 20 becomes 105, and 130 is
        // cut to 120.
        layout.contentBottomMM = std::min(120.0, std::max(head.contentBottomMM, minimumBottom));
    }

    // For the default logo, right and m, logoFrame stays empty.
    if (design.logoPosition != DesignSettings::LogoPosition::right || design.logoSize != DesignSettings::LogoSize::m) {
        layout.logoFrame = logoFrameFor(design.logoSize, design.logoPosition);
        switch (design.logoPosition) {
        case DesignSettings::LogoPosition::left:
            layout.logoAlignment = LogoAlignment::leading;
            break;
        case DesignSettings::LogoPosition::center:
            layout.logoAlignment = LogoAlignment::center;
            break;
        case DesignSettings::LogoPosition::right:
            layout.logoAlignment = LogoAlignment::trailing;
            break;
        }
    }
    return layout;
}

double PDFPageLayout::contentBottomY() const
{
    // Without a letterhead and with the standard footer this is 30 + 65 = 95 pt.
    return contentBottomMM ? *contentBottomMM * pointsPerMM : marginBottom + footerZoneHeight;
}

double PDFPageLayout::continuationContentTop() const
{
    // A repeated head wins over the letterhead's top, and its value is already a y coordinate in
    // points.
    if (repeatedHeadBottomY)
        return *repeatedHeadBottomY;
    if (!continuationTopMM)
        return pageHeight - marginTop - continuationTopInset;
    return pageHeight - *continuationTopMM * pointsPerMM;
}

void PDFPageLayout::applyLetterheadContinuation(
    const std::optional<PDFLetterhead>& letterhead, const DesignSettings& design)
{
    if (!letterhead || !letterhead->continuationPage)
        return;
    const std::optional<double> candidate
        = design.letterhead.continuationTopMM ? design.letterhead.continuationTopMM : automaticContinuationTopMM(*letterhead);
    if (!candidate)
        return;
    const double bottomZone = contentBottomMM ? *contentBottomMM * pointsPerMM : footerZoneHeight + marginBottom;
    // In millimetres from the top: with a bottom zone of 105 mm it is about 297 - 60 - 105 = 132,
    // so a candidate of 150 ends up at 132.
    const double highestTop = pageHeight / pointsPerMM - 60 - bottomZone / pointsPerMM;
    continuationTopMM = std::min(std::max(*candidate, 15.0), std::max(15.0, std::min(highestTop, 200.0)));
}

std::optional<double> PDFPageLayout::automaticContinuationTopMM(const PDFLetterhead& letterhead)
{
    // 70 pt, where continuation pages start without a letterhead, in millimetres.
    constexpr double defaultTopMM = 70 / pointsPerMM;
    if (!letterhead.continuationPage || !letterhead.continuationHeaderBottomMM)
        return std::nullopt;
    // The usual top is about 24.7 mm: a head ending at 22 mm gives 26, while one ending at 20 mm
    // gives 24 and so none.
    const double candidate = *letterhead.continuationHeaderBottomMM + 4;
    if (candidate > defaultTopMM)
        return candidate;
    return std::nullopt;
}
