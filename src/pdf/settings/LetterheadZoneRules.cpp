// The letterhead zone rules.
#include "pdf/settings/LetterheadZoneRules.h"

#include <algorithm>
#include <cmath>

namespace LetterheadZoneRules {

// Rounds the letterhead's top and bottom zones and keeps them within limits that depend on each
// other. The two clamp functions each bound one side against the other side's current value, and
// normalized runs them in the order the dependency needs. Nothing is stored here: each function
// works on its arguments alone.
double clampedTopMM(double valueMM, double bottomMM, Page page)
{
    const double lower = page == Page::first ? firstPageMinimumTopMM : continuationMinimumTopMM;
    // With a bottom of 33.5 the limit is min(200, 203.5) = 200, with 105 it is 132. The outer max
    // keeps the limits from crossing: a bottom of 150 leaves 87, so a first page gets 93.
    const double upper = std::max(lower, std::min(highestTopMM, zoneSumLimitMM - bottomMM));
    // std::round rounds halves away from zero.
    return std::min(std::max(std::round(valueMM), lower), upper);
}

ClampedBottom clampedBottomMM(double valueMM, double topMM, bool isSwiss, bool hideFooter, bool showPageNumbers)
{
    double lower = defaultBottomMM;
    if (isSwiss)
        lower = swissBottomMM;
    else if (hideFooter)
        lower = showPageNumbers ? hiddenFooterWithPageNumbersBottomMM : hiddenFooterBottomMM;
    const double upper = std::max(lower, std::min(highestBottomMM, zoneSumLimitMM - topMM));
    // Doubling turns half millimetres into whole steps: 33.3 becomes 66.6, then 67, then 33.5.
    const double rounded = std::round(valueMM * 2) / 2;
    return { std::min(std::max(rounded, lower), upper), lower };
}

double referenceTopMM(const DesignSettings::Letterhead& letterhead)
{
    return std::max(letterhead.contentTopMM, letterhead.continuationTopMM.value_or(0));
}

DesignSettings::Letterhead normalized(DesignSettings::Letterhead letterhead, bool isSwiss)
{
    // Both tops are measured against the incoming bottom, because the bottom is then bounded by
    // the tops as already corrected.
    letterhead.contentTopMM = clampedTopMM(letterhead.contentTopMM, letterhead.contentBottomMM, Page::first);
    if (letterhead.continuationTopMM)
        letterhead.continuationTopMM
            = clampedTopMM(*letterhead.continuationTopMM, letterhead.contentBottomMM, Page::continuation);
    letterhead.contentBottomMM = clampedBottomMM(letterhead.contentBottomMM, referenceTopMM(letterhead), isSwiss,
        letterhead.hideFooter, letterhead.showPageNumbers)
                                     .valueMM;
    return letterhead;
}

double effectiveContinuationTopMM(
    const std::optional<double>& storedTopMM, const std::optional<double>& automaticTopMM)
{
    if (storedTopMM)
        return *storedTopMM;
    if (automaticTopMM)
        return std::round(*automaticTopMM);
    return standardContinuationTopMM;
}

// The whole-number test sees the unrounded value, so 33.96 prints as "34,0 mm" and not "34 mm".
QString mmText(double valueMM)
{
    // The interface is German: a decimal comma, whatever the session's locale.
    const QString number = valueMM == std::floor(valueMM)
        ? QString::number(qint64(valueMM))
        : QString::number(valueMM, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QStringLiteral(" mm");
}

} // namespace LetterheadZoneRules
