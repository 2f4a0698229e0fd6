// Keeping a window on its screen: a sheet, an alert or a secondary window opens inside the available
// area of the screen it belongs to, no larger than that area (nor smaller than its minimum), its
// frame with the desktop's decoration counted.
#pragma once

#include <QRect>

class QWidget;

namespace ScreenFit {

// The available area of the screen of the window's owner; of its own screen without an owner, of
// the primary screen without either. Empty without any screen.
QRect availableArea(const QWidget& window);
// Shrinks the window to the area, down to its minimum; the decoration counts once it is known.
void fitSize(QWidget& window, const QRect& area);
// Moves the window's frame inside the area; where the frame is larger than the area, the content
// alone stays inside, and where even that is larger, the frame starts at the area's start, so that
// the title bar stays within reach.
void placeInside(QWidget& window, const QRect& area);
// Both, in the window's own area; for a window that is shown.
void keepInside(QWidget& window);

} // namespace ScreenFit
