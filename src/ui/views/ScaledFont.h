// The text styles (headline, body, caption …) with an optional weight and digit form, and the
// fonts they stand for, sized by the platform's base size times the application's text-size factor.
// Widgets declare their fonts through AppScaledFontModifier and AppSizedFontModifier.
#pragma once

#include <QFont>

#include <optional>

enum class TextStyle {
    LargeTitle,
    Title,
    Title2,
    Title3,
    Headline,
    Subheadline,
    Body,
    Callout,
    Footnote,
    Caption,
    Caption2
};

struct FontSpec
{
    FontSpec(TextStyle style = TextStyle::Body, std::optional<QFont::Weight> weight = std::nullopt,
        bool monospacedDigit = false, bool monospaced = false)
        : style(style)
        , weight(weight)
        , monospacedDigit(monospacedDigit)
        , monospaced(monospaced)
    { }

    TextStyle style;
    // Absent: the weight of the plain style (semibold for the headline, regular otherwise).
    std::optional<QFont::Weight> weight;
    bool monospacedDigit;
    bool monospaced;
};

namespace ScaledFont {

// The point size a style has at the standard text size.
double preferredPointSize(TextStyle style);
// The font of a declaration at a factor; the current factor when none is given.
QFont font(const FontSpec& spec, std::optional<double> factor = std::nullopt);
// A point size of the design given relative to a style, adjusted as the desktop's text size adjusts
// that style (the size at the standard text size).
double scaledMetric(double size, TextStyle relativeTo);
// The face monospaced values are drawn in: the desktop's fixed font where its digits and letters
// really take one advance, else the first installed face whose do. Qt's fixed-pitch flag is no
// guide: it follows fontconfig's spacing, which a monospaced face with a few wide symbols (Noto Sans
// Mono) does not set, while a face named as monospace may fall back to a proportional one.
QFont monospacedFace();

} // namespace ScaledFont
