// The scheduling priority of the threads that do the program's background work.
#pragma once

namespace BackgroundPriority {

// How many steps of nice a background thread runs below the thread that started it. On a busy
// machine the interface thread shares the processors with the program's own background threads;
// at ten steps it gets about nine tenths of a processor that one of them also wants, while the
// background work still has every processor that is otherwise idle. Qt's thread priorities other
// than idle do nothing on Linux, and the idle class would starve the work on a loaded machine.
inline constexpr int niceSteps = 10;

// Lowers the calling thread to the background priority; later calls on the same thread do nothing.
// A thread that may not be lowered (a sandbox refusing setpriority) runs on at its priority.
void lowerCurrentThread();

// The nice value of the calling thread.
int currentNice();

} // namespace BackgroundPriority
