// A figure in a column of fixed width: the column keeps its width whatever the figure says, and a
// figure wider than the column is drawn smaller, whole, instead of being cut ("1.234,567" never
// reads "..234,567", "CHF 4’850.50" never pushes the field beside it).
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace FigureFit {

// The smallest share of the font's size a figure is drawn at; a text wider still is drawn at it.
inline constexpr double smallestScale = 0.6;

// The font, at most `base` and at least `smallest` of its size, in which `text` fits into `width`
// pixels.
QFont fitting(const QFont& base, const QString& text, int width, double smallest = smallestScale);
// Gives the widget (a label or a line edit showing a figure) the fitting font for its room.
void fit(QWidget& widget, const QFont& base, const QString& text, int width);

} // namespace FigureFit
