// The shared colours of the controls, derived from the application palette so that they follow
// the light and dark appearance.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace DesignTokens {

// The semantic colours the controls build on.
QColor primary();
QColor secondary();
QColor tertiary();
QColor quaternary();
QColor accent();
QColor orange();
QColor red();
QColor blue();
// The further named tints of rows, badges and actions, the same shade wherever a name is used.
QColor gray();
QColor green();
QColor purple();
QColor teal();
QColor indigo();
QColor brown();
QColor mint();
// The bright green of done and ready marks, the darker green of active and received, the deeper
// purple of the recurring screens, and the turquoise, cyan, pink and yellow of single marks.
QColor brightGreen();
QColor darkGreen();
QColor deepPurple();
QColor turquoise();
QColor cyan();
QColor pink();
QColor yellow();

// Black at the given alpha (0 … 255): the shadows under cards, sheets and handles.
QColor shadow(int alpha);
// White at the given alpha: the shine on filled buttons and selected chips.
QColor whiteOverlay(int alpha);
// The near-white fill of floating notes (the saved toast, the saved indicator).
QColor floatingFill(int alpha);

// The colour with its opacity multiplied by the given factor.
QColor withOpacity(const QColor& color, double opacity);
// Linear blend from a to b, t from 0 to 1, for animated state changes.
QColor blend(const QColor& a, const QColor& b, double t);

// The 1-point border of fields, dropdowns, chips and unselected cards.
QColor border();
// Fill and border of a selected option card.
QColor selectedFill();
QColor selectedBorder();
// Blue to blue at 80 %, from the top-leading to the bottom-trailing corner of the rectangle.
QLinearGradient accentGradient(const QRectF& rect);

// The contrast of text in the first colour on the second after WCAG 2, from 1 (none) to 21; a
// translucent text colour counts as drawn over the background, which is taken as opaque.
double contrastRatio(const QColor& text, const QColor& background);
// The colour's own hue, darkened on a light background (lightened on a dark one) just enough for
// text to reach the ratio there; the colour itself, made opaque, where it reaches it already. A
// translucent colour is taken as drawn over the background.
// 4.5 : 1 is the least for text of body size (WCAG AA).
QColor readableOn(const QColor& color, const QColor& background, double ratio = 4.5);

} // namespace DesignTokens
