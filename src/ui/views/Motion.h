// The shared motion of the controls: the desktop's reduce-motion preference, the transitions that
// follow it (reveal, symbol replacement, rolling numbers) and spoken confirmations.
#pragma once

#include "ui/views/SpringAnimation.h"

#include <QString>

class QWidget;

namespace Motion {

// Whether the desktop asks for less motion: GTK's "gtk-enable-animations=false" or KDE's animation
// speed 0 in the user's settings, read once; an explicit choice (tests, a setting) replaces it.
bool reduceMotion();
void setReduceMotion(bool reduce);

// Lets a card appear: faded in, and moved in from its top edge unless motion is reduced.
void reveal(QWidget* widget);

// How far a changed value has moved from the old text to the new one (0 to 1), and how each is
// drawn: cross-faded in place with reduced motion, else rolled up (a larger value) or down.
struct RollFrame
{
    double oldOpacity;
    double newOpacity;
    // Vertical offsets as fractions of the line height.
    double oldOffset;
    double newOffset;
};
RollFrame numericRollFrame(double progress, int direction, bool reduceMotion);

// How a symbol that changes is redrawn as it goes from the old symbol to the new one (0 to 1):
// cross-faded in place with reduced motion, else the old one also shrinks away while the new one
// grows in to its full size.
struct SymbolReplaceFrame
{
    double oldOpacity;
    double newOpacity;
    double oldScale;
    double newScale;
};
SymbolReplaceFrame symbolReplaceFrame(double progress, bool reduceMotion);
// The spring a replaced symbol moves with.
SpringAnimation symbolReplaceSpring();

// Reads a finished action out to assistive technologies about 0.6 s later, also when the window
// that asked closes meanwhile.
void postAccessibilityAnnouncement(const QString& message);
// The last announcement posted, for the tests.
QString lastAnnouncement();

} // namespace Motion
