// Runs the event loop one pass at a time, for work that does one slice per pass: a test stops it
// between two of its slices.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

namespace TestSupport {

// Each pass waits for the next event; until the condition holds or `most` passes went.
inline void turnUntil(const std::function<bool()>& condition, int most = 100000)
{
    for (int pass = 0; pass < most && !condition(); ++pass)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace TestSupport
