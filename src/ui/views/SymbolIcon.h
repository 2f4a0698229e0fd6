// The one icon table of the application: each symbol name of the design ("doc.on.doc",
// "checkmark" …) maps to a freedesktop theme icon and to a glyph drawn in the text colour when
// the theme has no such icon or a control needs the symbol tinted.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace SymbolIcon {

// The freedesktop icon name of a symbol; empty for a symbol the table does not know.
QString themeName(const QString& symbol);
// The glyph that stands for the symbol when it is drawn as text.
QString glyph(const QString& symbol);
// The theme icon, or the glyph drawn in the given colour when the theme has none.
QIcon icon(const QString& symbol, const QColor& color);
// Draws the symbol's glyph centred in the rectangle, in the font and colour given.
void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color);

} // namespace SymbolIcon
