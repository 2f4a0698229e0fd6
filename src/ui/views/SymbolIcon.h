// The one icon table of the application: each symbol name of the design ("doc.on.doc",
// "checkmark" …) maps to a freedesktop icon name, drawn from the desktop's icon theme or, where the
// desktop has none, from the Adwaita theme the set-up installs.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace SymbolIcon {

// The theme the application falls back to when the desktop's theme lacks an icon or no desktop
// names a theme at all (a bare X server, the offscreen platform).
inline constexpr char fallbackThemeName[] = "Adwaita";

// Names the desktop's theme (the freedesktop base theme when the platform names none), the
// fallback theme and the folders of the XDG data directories the themes live in. Call once after
// the application object exists and before the first icon is drawn.
void installIconTheme();

// The freedesktop icon name of a symbol, or the resource path (":/icons/…") of one of our own
// symbolic icons; empty for a symbol the table does not know.
QString themeName(const QString& symbol);
// Every symbol the table knows.
QStringList symbols();

// The theme icon as the theme draws it; a null icon for an unknown symbol or a missing icon. The
// euro sign's symbols ("eurosign.circle") draw the franc sign while the active company keeps francs.
QIcon icon(const QString& symbol);
// The theme icon recoloured in one colour, as symbols are drawn in the controls' text colours.
QIcon icon(const QString& symbol, const QColor& color);
// The same, drawn in a second colour where a view shows the icon selected (a highlighted row).
QIcon icon(const QString& symbol, const QColor& color, const QColor& selectedColor);
// The recoloured icon as a square pixmap of the given edge in device-independent pixels.
QPixmap pixmap(const QString& symbol, int edge, const QColor& color, double devicePixelRatio = 1.0);

// The edge of the square a symbol takes beside text of the given font.
int edge(const QFont& font);
// Draws the symbol centred in the rectangle at the edge of the font, recoloured, optionally turned
// about its centre.
void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color,
    double rotationDegrees = 0);

} // namespace SymbolIcon
