// How a widget declares its font as a text style (headline, body, caption …): the font follows the
// application text size in every open window at once.
#pragma once

#include "ui/views/ScaledFont.h"

#include <functional>

class QWidget;

class AppScaledFontModifier
{
public:
    // Gives the widget the style's font at the current text size and keeps it in step with every change.
    static void apply(QWidget* widget, const FontSpec& font);
    // The text style a widget declared here; none for a widget without one or with a fixed size.
    static std::optional<FontSpec> declaredFont(const QWidget* widget);

    // The one mechanism behind both font declarations: the widget takes the font built for the
    // current factor now and at every change of the text size. A later declaration replaces an
    // earlier one.
    using FontForFactor = std::function<QFont(double factor)>;
    static void declare(QWidget* widget, FontForFactor font, std::optional<FontSpec> style = std::nullopt);
};
