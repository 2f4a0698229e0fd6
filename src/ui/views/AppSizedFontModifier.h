// How a widget declares a font of a fixed point size: the size is relative to a text style and
// grows with the application text size, in every open window at once.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QFont>

class QWidget;

class AppSizedFontModifier
{
public:
    enum class Design { Default, Serif, Rounded, Monospaced };

    // The font of the declaration at a factor; the current factor when none is given.
    static QFont font(double size, TextStyle relativeTo, QFont::Weight weight = QFont::Normal,
        Design design = Design::Default, std::optional<double> factor = std::nullopt);
    // Gives the widget the font and keeps it in step with every change of the text size.
    static void apply(QWidget* widget, double size, TextStyle relativeTo, QFont::Weight weight = QFont::Normal,
        Design design = Design::Default);
};
