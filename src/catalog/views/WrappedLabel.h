// The text helpers the unit screens share: texts of the string tables and labels that wrap.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QColor>
#include <QString>

class StyledLabel;

namespace WrappedLabel {

// The text of a key (or German text) in the interface language.
QString localized(const char* key);
// A label in a text style and colour that breaks into lines at the available width.
StyledLabel* make(const QString& text, const FontSpec& font, const QColor& color);

} // namespace WrappedLabel
