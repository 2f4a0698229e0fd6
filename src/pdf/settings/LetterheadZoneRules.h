// The limits and rounding of the letterhead zones: where content may begin on the first and on the
// continuation pages and how much room it leaves at the bottom. Every writer of these values (the
// zone editor, the letterhead card's normalisation) goes through these rules.
#pragma once

#include "pdf/settings/DesignSettings.h"

#include <QString>

#include <optional>

namespace LetterheadZoneRules {

// Millimetres on the A4 page of 210 × 297 mm.
constexpr double pageHeightMM = 297;
// The zones leave at least 60 mm of the page's height for content: 297 − 60.
constexpr double zoneSumLimitMM = 237;
// 3 mm below the lower edge of the address window (45 + 45 mm).
constexpr double firstPageMinimumTopMM = 93;
constexpr double continuationMinimumTopMM = 15;
constexpr double highestTopMM = 200;
constexpr double defaultBottomMM = 33.5;
constexpr double highestBottomMM = 120;
// The height of the Swiss QR bill at the foot of the page.
constexpr double swissBottomMM = 105;
constexpr double hiddenFooterWithPageNumbersBottomMM = 15;
constexpr double hiddenFooterBottomMM = 10;
// Shown for continuation pages while neither a stored nor an automatic top exists.
constexpr double standardContinuationTopMM = 25;

enum class Page { first, continuation };

// A top rounded to whole millimetres, then kept between the page's minimum and
// min(200, 237 − bottom) (never below that minimum).
double clampedTopMM(double valueMM, double bottomMM, Page page);

struct ClampedBottom
{
    double valueMM;
    double lowerLimitMM;
};
// A bottom rounded to half millimetres (halves away from zero), then kept between its lower limit
// (105 for a Swiss company; with the footer hidden 15 with page numbers and 10 without; else 33.5)
// and min(120, 237 − reference top), never below the lower limit.
ClampedBottom clampedBottomMM(double valueMM, double topMM, bool isSwiss, bool hideFooter, bool showPageNumbers);

// The top the bottom rule leaves room for: the larger of the stored first-page and continuation
// tops (an automatic continuation top does not count).
double referenceTopMM(const DesignSettings::Letterhead& letterhead);

// The stored zones brought within the rules: the first-page top against the bottom, the stored
// continuation top against the bottom, then the bottom against the new reference top.
DesignSettings::Letterhead normalized(DesignSettings::Letterhead letterhead, bool isSwiss);

// The top shown for continuation pages: the stored one, else the automatic one rounded to whole
// millimetres, else 25 mm.
double effectiveContinuationTopMM(
    const std::optional<double>& storedTopMM, const std::optional<double>& automaticTopMM);

// "93 mm" for a whole value, "33,5 mm" otherwise: a decimal comma, as the German interface writes it.
QString mmText(double valueMM);

} // namespace LetterheadZoneRules
