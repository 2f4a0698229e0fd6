// The shared colours of the controls.
#include "ui/views/DesignTokens.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace DesignTokens {

namespace {
// Supplies colours of two kinds: shades computed from the application palette and fixed RGB
// values. Nothing is cached, so a palette change shows the next time a caller asks for a colour.
// The border and selection shades are built from the basic ones through withOpacity. contrastRatio
// and readableOn compare luminances and use blend to lay a translucent colour over its background
// first.
QPalette palette()
{
    return QGuiApplication::palette();
}
} // namespace

QColor withOpacity(const QColor& color, double opacity)
{
    QColor result = color;
    // Multiplies the alpha already there instead of replacing it: with an opaque text colour,
    // secondary has 0.5 and border, at 0.12 of that, 0.06.
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}

QColor blend(const QColor& a, const QColor& b, double t)
{
    // t is not clamped, so callers keep it within 0 to 1. A channel going from 0.2 to 0.6 is 0.3
    // at t = 0.25.
    const auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
    QColor result;
    result.setRgbF(
        mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
    return result;
}

// The label colours step down in opacity from the text colour, as the design asks.
QColor primary()
{
    return withOpacity(palette().color(QPalette::WindowText), 0.85);
}

QColor secondary()
{
    return withOpacity(palette().color(QPalette::WindowText), 0.5);
}

QColor tertiary()
{
    return withOpacity(palette().color(QPalette::WindowText), 0.26);
}

QColor quaternary()
{
    return withOpacity(palette().color(QPalette::WindowText), 0.1);
}

QColor accent()
{
    return palette().color(QPalette::Highlight);
}

// This and the named tints below do not read the palette, so they are the same in light and dark
// appearance.
QColor orange()
{
    return QColor(255, 149, 0);
}

QColor red()
{
    return QColor(255, 59, 48);
}

QColor blue()
{
    return QColor(0, 122, 255);
}

QColor gray()
{
    return QColor(0x8E, 0x8E, 0x93);
}

QColor green()
{
    return QColor(0x34, 0xA8, 0x53);
}

QColor purple()
{
    return QColor(0xAF, 0x52, 0xDE);
}

QColor teal()
{
    return QColor(0x30, 0xB0, 0xC7);
}

QColor indigo()
{
    return QColor(0x58, 0x56, 0xD6);
}

QColor brown()
{
    return QColor(0xA2, 0x84, 0x5E);
}

QColor mint()
{
    return QColor(0x00, 0xB8, 0xA0);
}

QColor brightGreen()
{
    return QColor(0x34, 0xC7, 0x59);
}

QColor darkGreen()
{
    return QColor(0x2E, 0xA0, 0x4F);
}

QColor deepPurple()
{
    return QColor(0x8E, 0x4E, 0xC6);
}

QColor turquoise()
{
    return QColor(0x00, 0xC7, 0xBE);
}

QColor cyan()
{
    return QColor(0x32, 0xAD, 0xE6);
}

QColor pink()
{
    return QColor(0xFF, 0x2D, 0x55);
}

QColor yellow()
{
    return QColor(0xFF, 0xCC, 0x00);
}

QColor shadow(int alpha)
{
    return QColor(0, 0, 0, alpha);
}

QColor whiteOverlay(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

QColor floatingFill(int alpha)
{
    return QColor(250, 250, 250, alpha);
}

QColor border()
{
    return withOpacity(secondary(), 0.12);
}

QColor selectedFill()
{
    return withOpacity(accent(), 0.08);
}

QColor selectedBorder()
{
    return withOpacity(accent(), 0.25);
}

QLinearGradient accentGradient(const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, blue());
    gradient.setColorAt(1, withOpacity(blue(), 0.8));
    return gradient;
}

namespace {
double relativeLuminance(const QColor& color)
{
    // Undoes the sRGB curve, since the weights below apply to linear light: a channel of 0.5
    // counts as about 0.21. The weights add up to 1, so white gives 1 and black 0.
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}
} // namespace

double contrastRatio(const QColor& text, const QColor& background)
{
    QColor opaqueText = text;
    opaqueText.setAlphaF(1);
    const double first = relativeLuminance(blend(background, opaqueText, text.alphaF()));
    const double second = relativeLuminance(background);
    // Taking the lighter one as numerator makes the order irrelevant: black on white and white on
    // black both give 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& color, const QColor& background, double ratio)
{
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    // A translucent colour starts from the shade it is drawn in there; made opaque as it stands,
    // half-transparent grey would turn black.
    QColor opaque = color;
    opaque.setAlphaF(1);
    QColor result = blend(background, opaque, color.alphaF());
    result.setAlphaF(1);
    // A grey comes back with hue -1, which setHslF accepts, so it stays grey while the lightness
    // moves.
    result.getHslF(&hue, &saturation, &lightness);
    // At a luminance of 0.18 black and white contrast about equally, 0.23 / 0.05 and 1.05 / 0.23
    // both being near 4.6, so this is where the better direction changes.
    const bool darken = relativeLuminance(background) > 0.18;
    // A 1/255 step of lightness at a time: the nearest shade that reads, not the strongest one.
    while (contrastRatio(result, background) < ratio && (darken ? lightness > 0 : lightness < 1)) {
        // The clamp lets the lightness reach exactly 0 or 1, which ends the loop with black or
        // white when the ratio cannot be met.
        lightness = std::clamp(lightness + (darken ? -1.0f : 1.0f) / 255.0f, 0.0f, 1.0f);
        result.setHslF(hue, saturation, lightness);
    }
    return result;
}

} // namespace DesignTokens
