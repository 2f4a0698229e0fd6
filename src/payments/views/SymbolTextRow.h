// A symbol beside a wrapping text in one colour: the warnings, notices and headings of the payment views.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QColor>
#include <QString>

class QWidget;
class StyledLabel;

namespace SymbolTextRow {

// The row takes ownership of the label, which wraps and grows downwards with its text.
QWidget* make(const QString& symbol, StyledLabel* label, const QColor& color, const FontSpec& symbolFont);

// Lets a word-wrapping label take the height of all its lines.
void wrapFully(StyledLabel* label);

} // namespace SymbolTextRow
