// Frees the large indexes and snapshots of a screen that goes on a background thread.
#include "store/BackgroundRelease.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace BackgroundRelease {

void post(std::function<void()> release)
{
    // Never destroyed; the releases under way end before the application does, so that none frees
    // while the process takes down what it is made of.
    static QThreadPool* const releases = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("releases"));
        pool->setMaxThreadCount(1);
        qAddPostRoutine([] { releases->waitForDone(); });
        return pool;
    }();
    // At the priority of the interface thread: freeing takes the allocator's locks, which the
    // interface thread wants too, and a lowered thread preempted while it holds one would keep it
    // waiting far longer than the freeing saves.
    releases->start([release = std::move(release)]() mutable {
        release();
        // The values go with the function, here and not where the pool drops its task.
        release = nullptr;
    });
}

} // namespace BackgroundRelease
