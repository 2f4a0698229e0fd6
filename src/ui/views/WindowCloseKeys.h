// The keys that close a secondary window (the settings window, a sheet): Escape and Strg+W close it
// as its close button does, so that whatever guards the close (unsaved input) asks first.
#pragma once

class QWidget;

namespace WindowCloseKeys {

// Escape and Strg+W close `window`.
void install(QWidget& window);
// Only Strg+W: for a dialog, whose Escape already rejects it.
void installCloseOnly(QWidget& window);

} // namespace WindowCloseKeys
