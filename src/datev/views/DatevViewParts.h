// The small pieces both DATEV screens are drawn from: rules, symbol rows, tinted boxes and the
// centred scrolling column.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QColor>
#include <QString>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class StyledLabel;

namespace DatevViewParts {

// A thin horizontal rule.
QWidget* divider();
// A symbol in a column of fixed width and a wrapped text beside it, top-aligned. The text is shown
// as given.
QWidget* symbolRow(const QString& symbol, const QColor& symbolColor, const FontSpec& symbolFont, const QString& text,
    const QColor& textColor, const FontSpec& textFont, int spacing, int symbolColumn = 0);
// The content on a rounded rectangle filled with the colour at the opacity, padded.
QWidget* tintedBox(QWidget* content, const QColor& color, double opacity, int padding);
// A frameless scroll area around a centred column of at most the width; `column` is the layout to
// fill. The padding follows the width: 16 below 500 points, else 24.
QScrollArea* scrollingColumn(QVBoxLayout*& column, int maximumWidth, int spacing);
// A wrapped label in the style and colour.
StyledLabel* wrappedLabel(const QString& text, const FontSpec& font, const QColor& color);

} // namespace DatevViewParts
