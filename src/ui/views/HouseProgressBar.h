// The house's progress bar: a thin rounded track with the accent colour filling it, the same for
// work of known length and for a busy bar.
#pragma once

class QProgressBar;

namespace HouseProgressBar {

// Gives the bar the house look and its thin height; its range and value stay the caller's.
void style(QProgressBar* bar);
// A busy bar for work of unknown length: the same track with a short stretch of the accent colour
// running along it.
void busy(QProgressBar* bar);

} // namespace HouseProgressBar
