// Fonts of a fixed point size, scaled with the application text size.
#include "ui/views/AppSizedFontModifier.h"

#include "ui/AppFontScale.h"
#include "ui/views/AppScaledFontModifier.h"

#include <QGuiApplication>

QFont AppSizedFontModifier::font(
    double size, TextStyle relativeTo, QFont::Weight weight, Design design, std::optional<double> factor)
{
    QFont result = design == Design::Monospaced ? ScaledFont::monospacedFace() : QGuiApplication::font();
    if (design == Design::Serif) {
        result.setFamilies({});
        result.setStyleHint(QFont::Serif);
        result.setFamily(QStringLiteral("serif"));
    }
    // No rounded face ships with the desktop; the rounded design keeps the interface's own family.
    result.setPointSizeF(ScaledFont::scaledMetric(size, relativeTo) * factor.value_or(AppFontScale::shared().factor()));
    result.setWeight(weight);
    return result;
}

void AppSizedFontModifier::apply(
    QWidget* widget, double size, TextStyle relativeTo, QFont::Weight weight, Design design)
{
    AppScaledFontModifier::declare(
        widget, [=](double factor) { return font(size, relativeTo, weight, design, factor); });
}
